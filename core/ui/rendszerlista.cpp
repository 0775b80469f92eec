/*
 * Turns title clicks, typed characters and the change keys into calls on the member's
 * GenerateQuery and ModositActExecute. Sorting and refreshing both end in frissites, which
 * re-reads the rows and then puts the cursor back by ID. RendezoMezo and Irany are shared by
 * sorting and searching, so a search runs in the column the list is sorted by. The frame itself
 * calls neither KezdoAllapot nor OszlopokBetoltese; the member has to.
 */
#include "core/ui/rendszerlista.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "core/common.h"
#include "core/racskereses.h"
#include "platform/widgets/registergrid.h"

namespace {
const QString kKeresesTipp = QStringLiteral("(A kereséshez kezdjen el gépelni a táblázat kívánt oszlopában!)");
}

// RendezoMezo is declared before b_ and so is initialised first: it has to come from the parameter
// b, as b_ is not yet built at that point.
TRendszerListaAblak::TRendszerListaAblak(const QString& objectName, const Beallitasok& b, QWidget* parent)
    : TAblak(objectName, parent), RendezoMezo(b.rendezoMezo), b_(b) {
  KeresesLabel = new QLabel(kKeresesTipp, Tartalom());
  KeresesLabel->setObjectName(QStringLiteral("KeresesLabel"));
  KeresoMezo = new QLineEdit(Tartalom());
  KeresoMezo->setObjectName(QStringLiteral("KeresoMezo"));
  // Zero must not reach setMaxLength, which would then let no text into the box.
  if (b.keresoHossz > 0) KeresoMezo->setMaxLength(b.keresoHossz);
  wwDBGrid1 = new RegisterGrid(Tartalom());
  wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
  auto* kl = new QHBoxLayout;
  kl->addWidget(KeresoMezo);
  kl->addWidget(KeresesLabel, 1);
  TartalomLayout()->addLayout(kl);
  TartalomLayout()->addWidget(wwDBGrid1, 1);
  connect(wwDBGrid1, &QTableView::doubleClicked, this, [this] { ModositActExecute(); });
  connect(wwDBGrid1, &RegisterGrid::cimKattintas, this, [this](const QString& m) { wwDBGrid1TitleButtonClick(m); });
  connect(wwDBGrid1, &RegisterGrid::oszlopValtozas, this, [this] { RacsOszlopokMent(*wwDBGrid1, b_.racsNev); });
  // textEdited reports only the user's own typing, not setText, so code that fills the box has to
  // call Keres itself.
  connect(KeresoMezo, &QLineEdit::textEdited, this, [this](const QString& t) { wwDBGrid1->Keres(RendezoMezo, t); });
  wwDBGrid1->installEventFilter(this);
  KeresoMezo->installEventFilter(this);
}

void TRendszerListaAblak::KezdoAllapot() {
  KeresesLabel->setText(kKeresesTipp);
  RendezoMezo = b_.rendezoMezo;
  Irany = QStringLiteral("ASC");
}

void TRendszerListaAblak::OszlopokBetoltese() { RacsOszlopokBetolt(*wwDBGrid1, b_.racsNev); }

int TRendszerListaAblak::AktualisID() const { return wwDBGrid1->AktualisErtek(QStringLiteral("ID")).toInt(); }

void TRendszerListaAblak::frissites(int azonosito) {
  // Read before the query, because re-reading the rows can lose the current cell.
  const QString oszlop = wwDBGrid1->AktualisMezo();
  GenerateQuery();
  if (!wwDBGrid1->Pozicional(QStringLiteral("ID"), azonosito) && !b_.elsoSorOszlop.isEmpty() && wwDBGrid1->SorokSzama() > 0)
    wwDBGrid1->setCurrentIndex(wwDBGrid1->Modell()->index(0, wwDBGrid1->MezoOszlop(b_.elsoSorOszlop)));
  // Runs after the first-row fallback too, so elsoSorOszlop decides the column only when no column
  // was current before.
  if (!oszlop.isEmpty() && wwDBGrid1->currentIndex().isValid())
    wwDBGrid1->setCurrentIndex(wwDBGrid1->Modell()->index(wwDBGrid1->currentIndex().row(), wwDBGrid1->MezoOszlop(oszlop)));
  wwDBGrid1->setFocus();
}

void TRendszerListaAblak::FrissitActExecute() { frissites(AktualisID()); }

void TRendszerListaAblak::wwDBGrid1TitleButtonClick(const QString& mezo) {
  // The ID is taken while the old rows are still in the grid.
  const int id = AktualisID();
  RendezesValtas(mezo, RendezoMezo, Irany);
  frissites(id);
}

void TRendszerListaAblak::KeresoMezoEnter() {
  if (KeresesKezdete(*wwDBGrid1, *KeresoMezo, *KeresesLabel, RendezoMezo, Irany)) frissites(AktualisID());
}

void TRendszerListaAblak::KeresoMezoExit() { KeresesVege(*wwDBGrid1, *KeresoMezo, *KeresesLabel, kKeresesTipp); }

// Judges the first character only. The narrow set compares in upper case, so "ő" passes as "Ő"
// while "ä" fails; space (32) and "~" are refused as well.
bool TRendszerListaAblak::keresoKarakter(const QString& t) const {
  if (t.isEmpty()) return false;
  if (!b_.szukKeresoKarakterek) return t[0].isPrint();
  const QChar c = t[0].toUpper();
  const bool ascii = c.unicode() > 32 && c.unicode() < 127 && c != '~';
  return ascii || QStringLiteral("ÁÉÍÓŐÖÚŰÜ").contains(c);
}

bool TRendszerListaAblak::eventFilter(QObject* o, QEvent* e) {
  if (e->type() != QEvent::KeyPress) return TAblak::eventFilter(o, e);
  auto* k = static_cast<QKeyEvent*>(e);
  if (o == wwDBGrid1) {
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      ModositActExecute();
      return true;
    }
    // The key is consumed on an empty list too. Without a current cell the column is -1, which
    // qMax turns into 0.
    if (b_.homeEnd && (k->key() == Qt::Key_Home || k->key() == Qt::Key_End)) {
      const int n = wwDBGrid1->SorokSzama();
      if (n > 0)
        wwDBGrid1->setCurrentIndex(wwDBGrid1->Modell()->index(k->key() == Qt::Key_Home ? 0 : n - 1,
                                                              qMax(0, wwDBGrid1->currentIndex().column())));
      return true;
    }
    const QString t = k->text();
    // Ctrl and Alt combinations are passed on, so that shortcuts do not start a search.
    if (!(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && keresoKarakter(t)) {
      // Has to precede setFocus: it may call frissites, which gives the focus back to the grid.
      KeresoMezoEnter();
      KeresoMezo->setFocus();
      KeresoMezo->setText(t);
      wwDBGrid1->Keres(RendezoMezo, t);
      return true;
    }
  } else if (o == KeresoMezo) {
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Escape) {
      KeresoMezoExit();
      return true;  // Esc in the search box does not close the window
    }
  }
  return TAblak::eventFilter(o, e);
}
