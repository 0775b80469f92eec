/*
 * Lists the user accounts of the system database and edits one of them at a time, in two windows.
 * The list's actions go through the replaceable functions SzerkesztoMegnyitas and JogokMegnyitas;
 * the editor hands back the account's id, with which the list is refreshed. In the editor FormShow
 * loads the row with its version number, then MentesActExecute checks the user's right, calls
 * EllenorzesOK and Adatmentes in that order and finally stores the right to change the password.
 * Account id 1 stands for the administrator throughout, and the login name "Rendszergazda" gets
 * special treatment in both windows.
 */
#include "core/felhasznalok.h"

#include <QApplication>
#include <QFormLayout>
#include <QKeyEvent>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

#include "core/common.h"
#include "core/dmunit.h"
#include "core/jelszo.h"
#include "core/jogosultsag.h"
#include "core/jogosultsagok.h"
#include "core/keptar.h"
#include "core/mainform_state.h"
#include "core/racskereses.h"
#include "core/sqlhelpers.h"
#include "platform/dialogs/dialogservice.h"
#include "platform/widgets/registergrid.h"

namespace {
// The account list is the administrator's: its actions check that themselves too, not only
// the link that opens it.
bool Rendszergazdae() {
  // Account 1 is the administrator. The refusal is shown here, so callers just return on false.
  if (Munkamenet().FelhasznaloID == 1) return true;
  Figyelmeztetes(QStringLiteral("Nincs jogosultsága ehhez a funkcióhoz!"));
  return false;
}

const QString kRacsNev = QStringLiteral("Felhasználói fiókok karbantartása");
}  // namespace

// ---- list -------------------------------------------------------------------------------

TFelhasznalokForm::TFelhasznalokForm(QWidget* parent)
    : TRendszerListaAblak(QStringLiteral("FelhasznalokForm"), {kRacsNev, QStringLiteral("FULLNAME")}, parent) {
  Cim(QStringLiteral("Felhasználói fiókok karbantartása"));
  FejlecKep(QStringLiteral("BigBejelentkezes"));
  SugoTemakor(QStringLiteral("felhasznalok.htm"));
  AblakElrendezes(Elrendezes::Meret);
  wwDBGrid1->Oszlopok({{QStringLiteral("LOGINNAME"), QStringLiteral("Bejelentkezési név"), 30},
                       {QStringLiteral("FULLNAME"), QStringLiteral("Teljes név"), 59}});
  auto* frissit = Gomb(QStringLiteral("FrissitBtn"), QStringLiteral("Frissítés [F5]"), QKeySequence(Qt::Key_F5), QStringLiteral("Frissit"));
  auto* uj = Gomb(QStringLiteral("UjBtn"), QStringLiteral("Új fiók [Ins]"), QKeySequence(Qt::Key_Insert), QStringLiteral("Uj"));
  auto* mod = Gomb(QStringLiteral("ModositBtn"), QStringLiteral("Módosítás [Enter]"), QKeySequence(), QStringLiteral("Modosit"));
  auto* torol = Gomb(QStringLiteral("TorlesBtn"), QStringLiteral("Törlés [Ctrl+Del]"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
                     QStringLiteral("Torles"));
  auto* jogok = Gomb(QStringLiteral("JogokBtn"), QStringLiteral("Jogosultság [Alt+J]"), QKeySequence(Qt::ALT | Qt::Key_J),
                     QStringLiteral("Jogosultsagok"));
  auto* bezar = Gomb(QStringLiteral("BezarBtn"), QStringLiteral("Bezárás [Esc]"));
  connect(frissit, &QPushButton::clicked, this, [this] { FrissitActExecute(); });
  connect(uj, &QPushButton::clicked, this, [this] { UjActExecute(); });
  connect(mod, &QPushButton::clicked, this, [this] { ModositActExecute(); });
  connect(torol, &QPushButton::clicked, this, [this] { TorlesActExecute(); });
  connect(jogok, &QPushButton::clicked, this, [this] { JogokActExecute(); });
  connect(bezar, &QPushButton::clicked, this, &QDialog::reject);
  // The result is the saved account's id, or -1 when the editor was cancelled, which is why
  // callers test for id > 0. For a new account the id is filled in by Adatmentes during exec().
  SzerkesztoMegnyitas = [this](int id) {
    TFelhasznalokModForm f(this);
    f.FelhasznaloID = id;
    return f.exec() == QDialog::Accepted ? f.FelhasznaloID : -1;
  };
  JogokMegnyitas = [this](int id, const QString& nev) {
    TJogosultsagokForm f(this);
    // Both fields are set before exec(), since the window is shown from there.
    f.FelhasznaloID = id;
    f.FelhasznaloNev = nev;
    f.exec();
  };
  resize(700, 500);
}

void TFelhasznalokForm::FormShow() {
  const QScreen* s = screen();
  // The minimum width is 601 pixels at 96 dpi, scaled to the screen and rounded: at 144 dpi it is
  // 601 * 1.5 = 901.5, giving 902. Without a screen 96 dpi is assumed, giving 601.
  setMinimumWidth(int(601.0 * (s ? s->logicalDotsPerInch() : 96.0) / 96.0 + 0.5));
  KezdoAllapot();
  GenerateQuery();
  wwDBGrid1->setFocus();
}

bool TFelhasznalokForm::GenerateQuery() {
  RegisterLekerdezes l;
  l.tabla = QStringLiteral("felhasznalok");
  // Accounts with this mark in their login name stay out of the list; EllenorzesOK refuses the
  // same mark, so an account typed in the editor cannot vanish from the list.
  l.feltetel = QStringLiteral("loginname not like '%-DELETED-%'");
  l.rendezoMezo = RendezoMezo;
  l.csokkeno = Irany == QLatin1String("DESC");
  const bool ok = wwDBGrid1->Lekerdez(DataModule1().RendszerConnection, l);
  // Runs whether or not the query succeeded; the return value reports the query alone.
  OszlopokBetoltese();
  return ok;
}

void TFelhasznalokForm::UjActExecute() {
  if (!Rendszergazdae()) return;
  // Id 0 makes the editor start an empty account; on saving, the new id comes back and is passed
  // on to the refresh.
  const int id = SzerkesztoMegnyitas(0);
  if (id > 0) frissites(id);
}

// With an empty list this turns into recording a new account, which checks for the administrator
// first. Otherwise the editor opens without a check here, because MentesActExecute decides who may
// save what.
void TFelhasznalokForm::ModositActExecute() {
  if (wwDBGrid1->SorokSzama() == 0) {
    UjActExecute();
    return;
  }
  const int id = SzerkesztoMegnyitas(AktualisID());
  if (id > 0) frissites(id);
}

void TFelhasznalokForm::TorlesActExecute() {
  if (!Rendszergazdae()) return;
  if (wwDBGrid1->SorokSzama() == 0) return;
  const int id = AktualisID();
  // The administrator's account is recognised by its login name, in upper or lower case, as well
  // as by id 1, so either one is enough to stop the deletion.
  if (wwDBGrid1->AktualisErtek(QStringLiteral("LOGINNAME")).toString().compare(QLatin1String("Rendszergazda"),
                                                                                Qt::CaseInsensitive) == 0 ||
      id == 1) {
    Figyelmeztetes(QStringLiteral("A Rendszergazda felhasználói fiók nem törölhető!"));
    return;
  }
  if (platform::DialogService::instance().question(QStringLiteral("Törlés"),
                                                   QStringLiteral("Biztos benne, hogy törölni szeretné ezt a felhasználói fiókot?"), false,
                                                   false) !=
      platform::Answer::Yes)
    return;
  // The rights rows refer to the account by its id, so they are removed along with it; one result
  // covers both statements, and on failure the list is not refreshed.
  if (!DataModule1().RendszerConnection.execBatch({QStringLiteral("delete from felhasznalok where id=%1").arg(id),
                                                   QStringLiteral("delete from jogosultsagok where felhasznaloid=%1").arg(id)})) {
    Figyelmeztetes(QStringLiteral("Hiba történt a felhasználói fiók eltávolítása közben! A felhasználói fiók törlése nem sikerült!"));
    return;
  }
  // The deleted row's id is of no use for the refresh, hence 0.
  frissites(0);
}

void TFelhasznalokForm::JogokActExecute() {
  if (!Rendszergazdae()) return;
  if (wwDBGrid1->SorokSzama() == 0) return;
  // Same two tests as for deletion: restrictions are not offered for the administrator's account.
  if (AktualisID() == 1 ||
      wwDBGrid1->AktualisErtek(QStringLiteral("LOGINNAME")).toString().compare(QLatin1String("Rendszergazda"),
                                                                               Qt::CaseInsensitive) == 0) {
    Figyelmeztetes(QStringLiteral("A Rendszergazda jogosultságai nem korlátozhatóak!"));
    return;
  }
  JogokMegnyitas(AktualisID(), wwDBGrid1->AktualisErtek(QStringLiteral("FULLNAME")).toString());
}

// ---- editor -----------------------------------------------------------------------------

TFelhasznalokModForm::TFelhasznalokModForm(QWidget* parent) : TAblak(QStringLiteral("FelhasznalokModForm"), parent) {
  FejlecKep(QStringLiteral("BigBejelentkezes"));
  SugoTemakor(QStringLiteral("felhasznalok_rogzites.htm"));
  auto* fl = new QFormLayout;
  DBLoginname = new QLineEdit(Tartalom());
  DBLoginname->setObjectName(QStringLiteral("DBLoginname"));
  DBLoginname->setMaxLength(30);
  DBFullname = new QLineEdit(Tartalom());
  DBFullname->setObjectName(QStringLiteral("DBFullname"));
  DBFullname->setMaxLength(50);
  Jelszo1 = new QLineEdit(Tartalom());
  Jelszo1->setObjectName(QStringLiteral("Jelszo1"));
  Jelszo1->setMaxLength(30);
  Jelszo1->setEchoMode(QLineEdit::Password);
  Jelszo2 = new QLineEdit(Tartalom());
  Jelszo2->setObjectName(QStringLiteral("Jelszo2"));
  Jelszo2->setMaxLength(30);
  Jelszo2->setEchoMode(QLineEdit::Password);
  // Takes effect only while the password fields are empty: Adatmentes lets a typed password win
  // over this box.
  JelszoTorlesCheck = new QCheckBox(QStringLiteral("Jelszó megszüntetése (belépés jelszó nélkül)"), Tartalom());
  JelszoTorlesCheck->setObjectName(QStringLiteral("JelszoTorlesCheck"));
  // Clearing this box makes MentesActExecute write a JELSZO_MODOSITAS row into JOGOSULTSAGOK;
  // ticking it removes that row.
  JelszoModositasCheck = new QCheckBox(QStringLiteral("A jelszót a felhasználó szabadon módosíthatja"), Tartalom());
  JelszoModositasCheck->setObjectName(QStringLiteral("JelszoModositasCheck"));
  fl->addRow(QStringLiteral("Bejelentkezési név:"), DBLoginname);
  fl->addRow(QStringLiteral("Teljes név:"), DBFullname);
  fl->addRow(QStringLiteral("Jelszó:"), Jelszo1);
  fl->addRow(QStringLiteral("Jelszó még egyszer:"), Jelszo2);
  fl->addRow(QString(), JelszoTorlesCheck);
  fl->addRow(QString(), JelszoModositasCheck);
  TartalomLayout()->addLayout(fl);
  MentesBtn = Gomb(QStringLiteral("MentesBtn"), QStringLiteral("&Mentés [F10]"), QKeySequence(Qt::Key_F10), QStringLiteral("Rendben"));
  MegseBtn = Gomb(QStringLiteral("MegseBtn"), QStringLiteral("Mégse [Esc]"), QKeySequence(), QStringLiteral("Megse"));
  MegerositoGomb(MentesBtn);
  connect(MentesBtn, &QPushButton::clicked, this, [this] { MentesActExecute(); });
  connect(MegseBtn, &QPushButton::clicked, this, &QDialog::reject);
  resize(460, 300);
}

// Fills the fields for the account in FelhasznaloID, or empties them when it is 0, and then
// decides what the current user may edit. The password fields start empty in both cases, and left
// empty they mean that the stored password stays.
void TFelhasznalokModForm::FormShow() {
  Jelszo1->clear();
  Jelszo2->clear();
  JelszoTorlesCheck->setChecked(false);
  QString login;
  if (FelhasznaloID != 0) {
    setWindowTitle(QStringLiteral("Felhasználói fiók módosítása"));
    auto q = DataModule1().RendszerConnection.select(QStringLiteral("select * from felhasznalok where id=%1").arg(FelhasznaloID));
    if (!q || !q->next()) {
      Figyelmeztetes(QStringLiteral("Ezt a felhasználói fiókot egy másik felhasználó törölte a rendszerből!"));
      // The window is just being shown, so the closing waits for the event loop.
      // AzonnaliBezarasTimer then rejects the dialog and the list receives -1, as with a cancel.
      QTimer::singleShot(1, this, [this] { AzonnaliBezarasTimer(); });
      return;
    }
    login = q->value(QStringLiteral("LOGINNAME")).toString();
    DBLoginname->setText(login);
    DBFullname->setText(q->value(QStringLiteral("FULLNAME")).toString());
    // Kept in its stored form and not put into the fields; Adatmentes writes it back when no new
    // password is given.
    taroltJelszo_ = q->value(QStringLiteral("PASSWORD")).toString();
    // The row version as loaded. Adatmentes passes it to the update, which reports a conflict if
    // another user has saved the account since.
    betoltottVerzio_ = q->value(QStringLiteral("BUILDNO")).toInt();
    JelszoModositasCheck->setChecked(JogosultsagFelhasznalora(QStringLiteral("JELSZO_MODOSITAS"), 0, FelhasznaloID, true));
  } else {
    setWindowTitle(QStringLiteral("Új felhasználói fiók rögzítése"));
    DBLoginname->clear();
    DBFullname->clear();
    taroltJelszo_.clear();
    betoltottVerzio_ = 0;
    JelszoModositasCheck->setChecked(true);
  }
  // Taken from the loaded name, not from the field, so typing into the field cannot change it. A
  // new account has an empty name here and is therefore not the administrator's.
  rendszergazda_ = login.compare(QLatin1String("Rendszergazda"), Qt::CaseInsensitive) == 0;
  // Names can be edited by the administrator alone, and not on the "Rendszergazda" account. In the
  // remaining cases the password part is what is left to edit, so the focus goes there.
  const bool nevSzerkesztheto = !rendszergazda_ && Munkamenet().FelhasznaloID == 1;
  DBLoginname->setReadOnly(!nevSzerkesztheto);
  DBFullname->setReadOnly(!nevSzerkesztheto);
  // This visibility is also a condition on saving: while the box is hidden, MentesActExecute
  // leaves the password right untouched.
  JelszoModositasCheck->setVisible(nevSzerkesztheto);
  // Removing a password is offered only where the existing account has one.
  JelszoTorlesCheck->setVisible(FelhasznaloID != 0 && !taroltJelszo_.isEmpty());
  Cim(windowTitle());
  if (nevSzerkesztheto)
    DBLoginname->setFocus();
  else
    Jelszo1->setFocus();
}

void TFelhasznalokModForm::AzonnaliBezarasTimer() { reject(); }

bool TFelhasznalokModForm::EllenorzesOK() {
  // Moves the focus to the faulty field before the message, so the user is there once it closes.
  // It returns false every time, letting the checks below end the method in one statement.
  auto hiba = [](QLineEdit* mezo, const QString& szoveg) {
    mezo->setFocus();
    Figyelmeztetes(szoveg);
    return false;
  };
  const QString login = DBLoginname->text().trimmed();
  if (login.isEmpty()) return hiba(DBLoginname, QStringLiteral("Kérem, adja meg a felhasználó bejelentkezési nevét!"));
  if (login.contains(QLatin1String("-DELETED-"))) return hiba(DBLoginname, QStringLiteral("A megadott felhasználónév nem megengedett!"));
  if (DBFullname->text().trimmed().isEmpty())
    return hiba(DBFullname, QStringLiteral("Kérem, adja meg a felhasználó teljes nevét (vezeték- és keresztnév)!"));
  // The full name "Rendszergazda" is accepted only together with that login name, so another
  // account cannot pose as the administrator in the list.
  if (login.compare(QLatin1String("Rendszergazda"), Qt::CaseInsensitive) != 0 &&
      DBFullname->text().trimmed().compare(QLatin1String("Rendszergazda"), Qt::CaseInsensitive) == 0)
    return hiba(DBFullname, QStringLiteral("A teljes névhez nem adhatja meg a Rendszergazda szót!"));
  // Two empty fields are equal and pass: an existing account then keeps its password, and a new
  // one is created without any.
  if (Jelszo1->text() != Jelszo2->text()) return hiba(Jelszo1, QStringLiteral("A két jelszó mező tartalma nem egyezik!"));
  bool ok = false;
  // Counts other accounts with the same login name. The account's own row is left out by id:
  // saving account 5 as "anna" again does not collide with row 5, while a new account, with id 0,
  // is compared with the stored rows. A count that failed blocks the saving too.
  const int db = RekordokSzama(DataModule1().RendszerConnection, QStringLiteral("id"), QStringLiteral("felhasznalok"),
                               QStringLiteral("id<>? and loginname=?"), {FelhasznaloID, login}, &ok);
  if (!ok || db > 0) return hiba(DBLoginname, QStringLiteral("Ilyen felhasználónév már szerepel a nyilvántartásban!"));
  return true;
}

bool TFelhasznalokModForm::Adatmentes() {
  db::Connection& rc = DataModule1().RendszerConnection;
  const QString login = DBLoginname->text().trimmed();
  const QString teljes = DBFullname->text().trimmed();
  // Three outcomes, in order of strength: a typed password replaces the stored one, a visible and
  // ticked removal box empties it, and otherwise the stored form is written back unchanged.
  QString jelszo = taroltJelszo_;
  if (!Jelszo1->text().isEmpty())
    jelszo = JelszoTarolasiForma(Jelszo1->text());
  else if (JelszoTorlesCheck->isVisible() && JelszoTorlesCheck->isChecked())
    jelszo.clear();
  if (FelhasznaloID == 0) {
    // A new row starts with version 0, the same number FormShow sets for a new account.
    if (!rc.exec(QStringLiteral("insert into felhasznalok (LOGINNAME, PASSWORD, FULLNAME, BUILDNO) values (?,?,?,0)"),
                 {login, jelszo, teljes})) {
      Figyelmeztetes(QStringLiteral("Az adatok mentése során hiba lépett fel, így az adatok nem lettek elmentve!"));
      return false;
    }
    // From here on the window stands for the saved account: MentesActExecute needs this id for the
    // rights rows, and the list for its refresh.
    FelhasznaloID = int(rc.lastInsertId(QStringLiteral("FELHASZNALOK")));
    return true;
  }
  // The row version is checked in the write itself, so two administrators cannot both win.
  switch (SorVerzioIras(rc, QStringLiteral("FELHASZNALOK"), FelhasznaloID, betoltottVerzio_,
                        QStringLiteral("LOGINNAME=?, PASSWORD=?, FULLNAME=?"), {login, jelszo, teljes})) {
    // The other results show their message and return false, so MentesActExecute does not close
    // the window and the typed data stays.
    case SorIrasEredmeny::Sikeres:
      break;
    case SorIrasEredmeny::Torolt:
      Figyelmeztetes(QStringLiteral("Ezt a felhasználói fiókot egy másik felhasználó kitörölte, így a mentés nem lehetséges!"));
      return false;
    case SorIrasEredmeny::Modositott:
      Figyelmeztetes(QStringLiteral("A felhasználói fiók adatait egy másik felhasználó módosította, így a mentés nem lehetséges!"));
      return false;
    case SorIrasEredmeny::Hiba:
      Figyelmeztetes(QStringLiteral("Az adatok mentése során hiba lépett fel, így az adatok nem lettek elmentve!"));
      return false;
  }
  return true;
}

void TFelhasznalokModForm::MentesActExecute() {
  MentesBtn->setFocus();
  // Anyone but the administrator changes only his own password, and only with the right to.
  const int en = Munkamenet().FelhasznaloID;
  // User 7 gets past this only with FelhasznaloID 7 and the JELSZO_MODOSITAS right; account 9, or
  // 0 for a new one, is refused. Creating accounts is thereby left to the administrator.
  if (en != 1 && (FelhasznaloID != en || !JogosultsagFelhasznalora(QStringLiteral("JELSZO_MODOSITAS"), 0, en, true))) {
    Figyelmeztetes(QStringLiteral("Nincs jogosultsága ehhez a funkcióhoz!"));
    return;
  }
  // Nothing is written until every check has passed, and a failure in either step keeps the window
  // open.
  if (!EllenorzesOK() || !Adatmentes()) return;
  if (JelszoModositasCheck->isVisible()) {
    // A row for this function means that it is forbidden, and no row leaves it allowed. Deleting
    // first keeps repeated saves from piling up rows; the insert follows only when the box is not
    // ticked.
    QStringList s{QStringLiteral("DELETE FROM JOGOSULTSAGOK where cegid=0 and felhasznaloid=%1 and letiltottfunkcio='JELSZO_MODOSITAS'")
                      .arg(FelhasznaloID)};
    if (!JelszoModositasCheck->isChecked())
      s << QStringLiteral("INSERT INTO JOGOSULTSAGOK (CEGID,FELHASZNALOID,LETILTOTTFUNKCIO) VALUES (0,%1,'JELSZO_MODOSITAS')")
               .arg(FelhasznaloID);
    // The account itself is already saved at this point, so a failure here gives a warning and the
    // window still closes as accepted.
    if (!DataModule1().RendszerConnection.execBatch(s))
      Figyelmeztetes(QStringLiteral("A jelszó módosításra vonatkozó jogosultság elmentése nem sikerült!"));
  }
  accept();
}
