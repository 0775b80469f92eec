/*
 * Lets the user edit one stored e-mail template, or the sender's signature, in a modal window.
 * EmailSablonSzerkeszt sets the mode and the ids before the window opens; FormShow loads the text
 * by them, and RendbenActExecute has EllenorzesOK check it before storing it. The row's buildno,
 * read at loading, stays in buildNo_ and guards the save against changes others made in the
 * meantime. A signature is not read from or written to the database here: it travels in and out
 * through Alairas.
 */
#include "reports/emailsablonszerk.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>

#include "core/common.h"
#include "core/dmunit.h"
#include "core/memoszerkeszt.h"
#include "core/rtfeszkoztar.h"
#include "platform/rtf/rtf.h"
#include "reports/emailfiok.h"
#include "reports/emailhtml.h"

namespace {
const QString kMentesHiba =
    QStringLiteral("Az adatok mentése során hiba lépett fel, így az adatok nem lettek elmentve!");
}  // namespace

TEmailSablonSzerkForm::TEmailSablonSzerkForm(QWidget* parent) : TAblak(QStringLiteral("EmailSablonSzerkForm"), parent) {
  Cim(QStringLiteral("Sablon szerkesztése"));
  FejlecKep(QStringLiteral("BigModosit"));
  SugoTemakor(QStringLiteral("emailsablonok.htm"));
  AblakElrendezes(Elrendezes::Meret);

  auto* urlap = new QFormLayout;
  DBMegnevezes = new QLineEdit(Tartalom());
  DBMegnevezes->setObjectName(QStringLiteral("DBMegnevezes"));
  DBMegnevezes->setMaxLength(50);
  LabelMegnevezes = new QLabel(QStringLiteral("Sablon &neve:"), Tartalom());
  LabelMegnevezes->setBuddy(DBMegnevezes);
  urlap->addRow(LabelMegnevezes, DBMegnevezes);
  DBTargy = new QLineEdit(Tartalom());
  DBTargy->setObjectName(QStringLiteral("DBTargy"));
  DBTargy->setMaxLength(255);
  LabelTargy = new QLabel(QStringLiteral("Levél &tárgya:"), Tartalom());
  LabelTargy->setBuddy(DBTargy);
  urlap->addRow(LabelTargy, DBTargy);
  TartalomLayout()->addLayout(urlap);

  DBRichEdit1 = new QTextEdit(Tartalom());
  DBRichEdit1->setObjectName(QStringLiteral("DBRichEdit1"));
  Eszkoztar = new TRtfEszkoztar(DBRichEdit1, this, false, TRtfEszkoztar::LevelMeretek(), Tartalom());
  TartalomLayout()->addWidget(Eszkoztar);
  TartalomLayout()->addWidget(DBRichEdit1, 1);

  MakroMenu = new QMenu(this);
  MakroMenu->setObjectName(QStringLiteral("MakroMenu"));
  QAction* cim = MakroMenu->addAction(QStringLiteral("Makró beillesztése:"));
  QFont vastag = cim->font();
  vastag.setBold(true);
  cim->setFont(vastag);
  // Disabled, so the entry works as the menu's heading and can't be chosen.
  cim->setEnabled(false);
  for (const auto& [felirat, makro] : MakroLista()) {
    // The macro is copied to a plain variable and captured by value, because the lambda runs long
    // after this loop has ended.
    const QString m = makro;
    connect(MakroMenu->addAction(felirat), &QAction::triggered, this, [this, m] { MakroBeillesztes(m); });
  }
  for (QWidget* w : {static_cast<QWidget*>(DBTargy), static_cast<QWidget*>(DBRichEdit1)}) {
    // The macro menu takes the place of the fields' built-in copy and paste menu.
    w->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(w, &QWidget::customContextMenuRequested, this, [this, w](const QPoint& p) { makroMenu(w, p); });
  }
  DBRichEdit1->installEventFilter(this);
  DBTargy->installEventFilter(this);
  connect(DBRichEdit1, &QTextEdit::textChanged, this, [this] { reports::LinkFelismerese(DBRichEdit1); });

  OkBtn = Gomb(QStringLiteral("OkBtn"), QStringLiteral("&Rendben [F10]"), QKeySequence(Qt::Key_F10),
               QStringLiteral("Rendben"));
  MegseBtn = Gomb(QStringLiteral("MegseBtn"), QStringLiteral("Mégse [Esc]"), QKeySequence(), QStringLiteral("Megse"));
  MegerositoGomb(OkBtn);
  connect(OkBtn, &QPushButton::clicked, this, &TEmailSablonSzerkForm::RendbenActExecute);
  connect(MegseBtn, &QPushButton::clicked, this, &QDialog::reject);
  // The sizes are meant for 96 dpi and grow with the screen: at 120 dpi the minimum width is 600 *
  // 120 / 96 = 750. The height is also capped at 600 less the frame, and that cap does not scale.
  const qreal ppi = screen() ? screen()->logicalDotsPerInch() : 96.0;
  // The designed 599 pixels is the whole window: the desktop's title bar comes off it.
  setMinimumSize(qRound(600 * ppi / 96.0), qMin(600 - kAblakKeretMagassag, qRound(599 * ppi / 96.0)));
  resize(760, minimumHeight());
}

// Keeps targyban_ at whichever of the two watched fields got the focus last, so a macro still
// finds its target after the menu has been open. Esc in the body closes the window as Mégse does;
// returning true keeps the key from being handled a second time.
bool TEmailSablonSzerkForm::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::FocusIn) targyban_ = (o == DBTargy);
  if (o == DBRichEdit1 && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
    reject();
    return true;
  }
  return TAblak::eventFilter(o, e);
}

// Sets the target from the field the menu was asked for, whichever one had the focus before.
void TEmailSablonSzerkForm::makroMenu(QWidget* mezo, const QPoint& hol) {
  targyban_ = (mezo == DBTargy);
  MakroMenu->popup(mezo->mapToGlobal(hol));
}

// Both branches replace the selected text, if there is some. In the subject the 255 character
// limit cuts off the end of a macro that does not fit.
void TEmailSablonSzerkForm::MakroBeillesztes(const QString& makro) {
  if (targyban_) {
    DBTargy->insert(makro);  // at the caret, the caret after it
  } else {
    DBRichEdit1->textCursor().insertText(makro);
  }
}

// Fills the window in one of three ways: signature from memory, existing template from its row, or
// new template, blank or copied. AlairasMod is tested first, so the ids play no part in signature
// mode.
void TEmailSablonSzerkForm::FormShow() {
  const bool ujSablon = SablonID == 0;
  LabelMegnevezes->setVisible(!AlairasMod);
  DBMegnevezes->setVisible(!AlairasMod);
  LabelTargy->setVisible(!AlairasMod);
  DBTargy->setVisible(!AlairasMod);
  db::Connection& c = DataModule1().MainConnection;
  if (AlairasMod) {
    Cim(QStringLiteral("Aláírás sablon beállítása"));
    // The signature is edited in memory: nothing reaches the company database.
    if (!Alairas.isEmpty()) MezoRtfBetoltes(DBRichEdit1, Alairas);
    else AlapStilusBetoltese(DBRichEdit1);
  } else if (!ujSablon) {
    Cim(QStringLiteral("Sablon módosítása"));
    auto q = c.select(QStringLiteral("select megnevezes, targy, szoveg, buildno from emailsablon where id=?"), {SablonID});
    if (!q || !q->next()) {
      Figyelmeztetes(QStringLiteral("Ezt a sablont egy másik felhasználó törölte a rendszerből!"));
      // The close is queued to the event loop and so happens after this method has returned.
      QTimer::singleShot(1, this, &QDialog::reject);
      return;
    }
    DBMegnevezes->setText(q->value(0).toString());
    DBTargy->setText(q->value(1).toString());
    MezoRtfBetoltes(DBRichEdit1, q->value(2).toString());
    buildNo_ = q->value(3).toInt();
  } else {
    Cim(QStringLiteral("Új sablon rögzítése"));
    // Stays empty when there is nothing to copy. That case and a source row which no longer exists
    // both end in the default style. A copy leaves SablonID at 0, so it is saved as a new row.
    std::optional<QSqlQuery> q;
    if (MasolandoSablonID != 0)
      q = c.select(QStringLiteral("select megnevezes, targy, szoveg from emailsablon where id=?"), {MasolandoSablonID});
    if (q && q->next()) {
      DBMegnevezes->setText(q->value(0).toString());
      DBTargy->setText(q->value(1).toString());
      MezoRtfBetoltes(DBRichEdit1, q->value(2).toString());
    } else {
      AlapStilusBetoltese(DBRichEdit1);
    }
  }
  Eszkoztar->Szinkronizal();
  reports::LinkFelismerese(DBRichEdit1);
  if (AlairasMod) DBRichEdit1->setFocus();
  else DBMegnevezes->setFocus();
}

// Stops at the first failed check, puts the focus on the field concerned and tells the reason. A
// signature has no conditions, so even an empty one passes.
bool TEmailSablonSzerkForm::EllenorzesOK() {
  if (AlairasMod) return true;
  auto hiba = [](QWidget* w, const QString& uzenet) {
    w->setFocus();
    Figyelmeztetes(uzenet);
    return false;
  };
  const QString nev = DBMegnevezes->text().trimmed();
  if (nev.isEmpty()) return hiba(DBMegnevezes, QStringLiteral("Kérem, adja meg a sablon nevét!"));
  if (DBRichEdit1->toPlainText().trimmed().isEmpty())
    return hiba(DBRichEdit1, QStringLiteral("Kérem, adja meg a sablon szövegét!"));
  db::Connection& c = DataModule1().MainConnection;
  bool ok = false;
  // The template's own row is left out of the count, so saving it under an unchanged name is not
  // taken for a duplicate.
  const int azonos =
      c.scalar(QStringLiteral("select count(*) from emailsablon where id<>? and megnevezes=?"), {SablonID, nev}, &ok)
          .toInt();
  if (ok && azonos > 0)
    return hiba(DBMegnevezes, QStringLiteral("Ilyen nevű sablon megnevezés már szerepel a nyilvántartásban!"));
  // Gives the user the exact reason early. If buildNo_ was 3 at loading and another user has saved
  // since, the row holds 4 and the save is refused.
  if (SablonID != 0) {
    const QVariant tarolt = c.scalar(QStringLiteral("select buildno from emailsablon where id=?"), {SablonID}, &ok);
    if (!tarolt.isValid() || tarolt.isNull())
      return hiba(DBMegnevezes, QStringLiteral("Ezt a sablont egy másik felhasználó kitörölte, így a mentés nem lehetséges!"));
    if (buildNo_ < tarolt.toInt())
      return hiba(DBMegnevezes,
                  QStringLiteral("A sablon adatait egy másik felhasználó módosította, így a mentés nem lehetséges!"));
  }
  return true;
}

void TEmailSablonSzerkForm::RendbenActExecute() {
  if (!isEnabled()) return;
  reports::LinkFelismerese(DBRichEdit1);
  // F10 leaves the focus in the field being edited; moving it ends the editing there before the
  // values are read.
  OkBtn->setFocus();
  if (!EllenorzesOK()) return;
  const QString szoveg = platform::rtf::writeRtf(DBRichEdit1->document());
  if (AlairasMod) {
    Alairas = szoveg;
    accept();
    return;
  }
  db::Connection& c = DataModule1().MainConnection;
  const QString nev = DBMegnevezes->text().trimmed();
  const QString targy = DBTargy->text();
  bool ok = false;
  {
    // The inner block ends the transaction object before the warning below waits for the user.
    db::Transaction t(c);
    if (t) {
      if (SablonID == 0) {
        ok = c.exec(QStringLiteral("insert into emailsablon (megnevezes, targy, szoveg, buildno) values (?, ?, ?, 0)"),
                    {nev, targy, szoveg});
      } else {
        // the version guard sits in the write: a row changed meanwhile is not overwritten
        ok = c.execCount(QStringLiteral("update emailsablon set megnevezes=?, targy=?, szoveg=?, buildno=? "
                                        "where id=? and buildno<=?"),
                         {nev, targy, szoveg, buildNo_ + 1, SablonID, buildNo_}) == 1;
      }
      // Commits only after a successful write. An update that matched no row counts as a failure,
      // so the window stays open with the text in it.
      ok = ok && t.commit();
    }
  }
  if (!ok) {
    Figyelmeztetes(kMentesHiba);
    return;
  }
  accept();
}

bool EmailSablonSzerkeszt(QWidget* szulo, int sablonId, int masolandoId, bool alairasMod, QString* alairas) {
  TEmailSablonSzerkForm f(szulo);
  f.AlairasMod = alairasMod;
  // In signature mode the id only tells whether a signature came in; it is not the id of a
  // template.
  f.SablonID = alairasMod ? (alairas && !alairas->isEmpty() ? 1 : 0) : sablonId;
  f.MasolandoSablonID = masolandoId;
  if (alairas) f.Alairas = *alairas;
  const bool ok = f.exec() == QDialog::Accepted;
  // The caller's text changes only on Rendben; after Mégse it is as it was.
  if (ok && alairasMod && alairas) *alairas = f.Alairas;
  return ok;
}
