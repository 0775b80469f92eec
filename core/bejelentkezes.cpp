/*
 * Runs both steps of signing in with one dialog: Mod decides whether the name and password panel
 * or the company list is shown. It has to be set before the dialog opens, since FormShow, the
 * header picture and the OK button all ask cegMod(). The user step puts the user into
 * Munkamenet(), and the company step takes its list and its permission check from that ID, so it
 * must come second. Each step stores its last choice, which FormShow offers again.
 */
#include "core/bejelentkezes.h"

#include <QApplication>
#include <QFormLayout>

#include "core/common.h"
#include "core/dmunit.h"
#include "core/jelszo.h"
#include "core/jogosultsag.h"
#include "core/keptar.h"
#include "core/mainform_state.h"

// Entry is open unless refused: a company is left out only when JOGOSULTSAGOK has a CEG_BELEPES
// row for this user and company, so a user without such rows gets every company.
QString BelephetoCegekSQL(int felhasznaloId) {
  return QStringLiteral("select c.ID,c.CEGNEV from CEGEK c where c.ID not in \r\n") +
         QStringLiteral("(select j.CEGID from JOGOSULTSAGOK j where j.felhasznaloid=") + QString::number(felhasznaloId) +
         QStringLiteral(" and j.LETILTOTTFUNKCIO='CEG_BELEPES') \r\n") + QStringLiteral("order by c.CEGNEV");
}

TBejelentkezesForm::TBejelentkezesForm(QWidget* parent) : TAblak(QStringLiteral("BejelentkezesForm"), parent) {
  SugoTemakor(QStringLiteral("fokepernyo.htm#bejelentkezes"));
  JelszoPanel = new QWidget(Tartalom());
  JelszoPanel->setObjectName(QStringLiteral("JelszoPanel"));
  auto* fl = new QFormLayout(JelszoPanel);
  EditLogin = new QLineEdit(JelszoPanel);
  EditLogin->setObjectName(QStringLiteral("EditLogin"));
  EditLogin->setMaxLength(30);
  EditPassword = new QLineEdit(JelszoPanel);
  EditPassword->setObjectName(QStringLiteral("EditPassword"));
  EditPassword->setMaxLength(30);
  EditPassword->setEchoMode(QLineEdit::Password);
  fl->addRow(QStringLiteral("Felhasználónév:"), EditLogin);
  fl->addRow(QStringLiteral("Jelszó:"), EditPassword);
  CegvalPanel = new QWidget(Tartalom());
  CegvalPanel->setObjectName(QStringLiteral("CegvalPanel"));
  auto* cl = new QVBoxLayout(CegvalPanel);
  CegekLista = new QListWidget(CegvalPanel);
  CegekLista->setObjectName(QStringLiteral("CegekLista"));
  cl->addWidget(CegekLista);
  TartalomLayout()->addWidget(JelszoPanel);
  TartalomLayout()->addWidget(CegvalPanel);
  OKBtn = Gomb(QStringLiteral("OKBtn"), QStringLiteral("&Rendben [F10]"), QKeySequence(Qt::Key_F10), QStringLiteral("Rendben"));
  MegseBtn = Gomb(QStringLiteral("MegseBtn"), QStringLiteral("Mégse [Esc]"), QKeySequence(), QStringLiteral("Megse"));
  MegerositoGomb(OKBtn);
  connect(OKBtn, &QPushButton::clicked, this, [this] { RendbenActExecute(); });
  connect(MegseBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(CegekLista, &QListWidget::itemDoubleClicked, this, [this] { CegekListaDblClick(); });
  CegekLista->setSelectionMode(QAbstractItemView::SingleSelection);
}

void TBejelentkezesForm::SzinekBeallitasa() {
  TAblak::SzinekBeallitasa();
  FejlecKep(cegMod() ? QStringLiteral("BigCegek") : QStringLiteral("BigBejelentkezes"));
}

void TBejelentkezesForm::FormShow() {
  JelszoPanel->hide();
  CegvalPanel->hide();
  QString cim;
  if (cegMod()) {
    cim = QStringLiteral("Cég kiválasztása");
    CegvalPanel->show();
    CegekLista->clear();
    const int utolso = RegistryOlvas(1, QStringLiteral("Beállítások"), QStringLiteral("Legutolsó cég"), QStringLiteral("0")).toInt();
    auto q = DataModule1().RendszerConnection.select(BelephetoCegekSQL(Munkamenet().FelhasznaloID));
    while (q && q->next()) {
      auto* item = new QListWidgetItem(q->value(1).toString(), CegekLista);
      item->setData(Qt::UserRole, q->value(0).toInt());
      // 0 means that no company is remembered. A remembered company the user may no longer enter
      // is not in the list, so nothing is selected and OK asks for a choice.
      if (q->value(0).toInt() == utolso && utolso > 0) {
        CegekLista->setCurrentItem(item);
        CegekLista->setFocus();
      }
    }
  } else {
    cim = QStringLiteral("Bejelentkezés");
    JelszoPanel->show();
    EditLogin->setText(RegistryOlvas(1, QStringLiteral("Beállítások"), QStringLiteral("Legutolsó felhasználó"),
                                     QStringLiteral("Rendszergazda")));
    EditPassword->setFocus();
  }
  Cim(cim);
  TartalomhozMeretez(420);
}

void TBejelentkezesForm::CegekListaDblClick() { RendbenActExecute(); }

void TBejelentkezesForm::RendbenActExecute() {
  OKBtn->setFocus();
  TMainFormState& m = Munkamenet();
  if (cegMod()) {
    // The list makes its first row current when it takes the focus without selecting it:
    // only a selected row counts as a choice.
    const QList<QListWidgetItem*> kijelolt = CegekLista->selectedItems();
    const int id = kijelolt.isEmpty() ? 0 : kijelolt.first()->data(Qt::UserRole).toInt();
    if (id <= 0) {
      Figyelmeztetes(QStringLiteral("Kérem, válasszon ki egy céget!"));
      return;
    }
    // Asked again for the chosen company, because the permission may have changed since the list
    // was read; the session takes the company only after this.
    if (!JogosultsagFelhasznalora(QStringLiteral("CEG_BELEPES"), id, m.FelhasznaloID, false)) return;
    m.AktualisCegID = id;
    RegistryIr(1, QStringLiteral("Beállítások"), QStringLiteral("Legutolsó cég"), QString::number(id));
    accept();
    return;
  }
  db::Connection& rc = DataModule1().RendszerConnection;
  auto q = rc.select(QStringLiteral("select ID,LOGINNAME,FULLNAME,PASSWORD from FELHASZNALOK where LOGINNAME=? "
                                    "and LOGINNAME not like '%-DELETED-%'"),
                     {EditLogin->text()});
  bool regi = false;
  // A failed query, an unknown name and a wrong password all fall through to the same warning,
  // which does not tell which of them it was.
  if (q && q->next() && JelszoEgyezik(q->value(3).toString(), EditPassword->text(), &regi)) {
    const int id = q->value(0).toInt();
    // regi reports that the stored password has an older form. The typed password is at hand only
    // now, so the row is rewritten in the present form; if the update fails the login still goes
    // on, and the next one tries again.
    if (regi)
      rc.exec(QStringLiteral("update FELHASZNALOK set PASSWORD=? where ID=?"), {JelszoTarolasiForma(EditPassword->text()), id});
    m.FelhasznaloID = id;
    m.FelhasznaloLoginNev = q->value(1).toString();
    m.FelhasznaloTeljesNev = q->value(2).toString();
    RegistryIr(1, QStringLiteral("Beállítások"), QStringLiteral("Legutolsó felhasználó"), EditLogin->text());
    accept();
    return;
  }
  EditLogin->setFocus();
  Figyelmeztetes(QStringLiteral("A felhasználónév és jelszó páros nem megfelelő!"));
}
