/*
 * Lets the user pick the database engine, enter the source and login, try them and store them as
 * machine settings. FormShow fills the fields from the stored settings, and MotorValtozott fits
 * labels, hints and enabled fields to the engine, both on showing and on every later change of the
 * combo box. Saving runs the same KapcsolatTeszt as the test button, only silently, and the user
 * may save in spite of a failed test. The dialog is accepted only after all four settings are
 * written; the running session is read here, not changed.
 */
#include "core/adatforrasbeall.h"

#include <QFormLayout>
#include <QGuiApplication>

#include "core/adatforras.h"
#include "core/common.h"
#include "core/mainform_state.h"
#include "platform/db/connection.h"
#include "platform/db/engine.h"

namespace {
// These strings are the item data of the combo box, not its captions. FormShow looks them up by
// the name the current engine reports, KapcsolatTeszt hands them to db::engineByName and
// MentesClick stores them, so they must stay equal to the engine names; the captions may change
// freely.
const QString kSQLite = QStringLiteral("SQLite");
const QString kPostgres = QStringLiteral("PostgreSQL");
}  // namespace

TAdatforrasBeallForm::TAdatforrasBeallForm(QWidget* parent) : TAblak(QStringLiteral("AdatforrasBeallForm"), parent) {
  Cim(QStringLiteral("Csatlakozási adatok"));
  auto* panel = new QWidget(Tartalom());
  auto* fl = new QFormLayout(panel);
  ComboMotor = new QComboBox(panel);
  ComboMotor->setObjectName(QStringLiteral("ComboMotor"));
  ComboMotor->addItem(QStringLiteral("SQLite (adatok ezen a számítógépen)"), kSQLite);
  ComboMotor->addItem(QStringLiteral("PostgreSQL (adatbázis-kiszolgáló)"), kPostgres);
  EditAdatforras = new QLineEdit(panel);
  EditAdatforras->setObjectName(QStringLiteral("EditAdatforras"));
  EditAdatforras->setMaxLength(128);
  EditFelhasznalo = new QLineEdit(panel);
  EditFelhasznalo->setObjectName(QStringLiteral("EditFelhasznalo"));
  EditFelhasznalo->setMaxLength(128);
  EditJelszo = new QLineEdit(panel);
  EditJelszo->setObjectName(QStringLiteral("EditJelszo"));
  EditJelszo->setEchoMode(QLineEdit::Password);
  EditJelszo->setMaxLength(128);
  // A member, unlike the other captions, because MotorValtozott rewrites its text; the buddy
  // stays, so the mnemonic of either text leads to the same field.
  LabelAdatforras = new QLabel(panel);
  LabelAdatforras->setBuddy(EditAdatforras);
  auto* motorCimke = new QLabel(QStringLiteral("Adatbázis &motor:"), panel);
  motorCimke->setBuddy(ComboMotor);
  auto* felhasznaloCimke = new QLabel(QStringLiteral("&Felhasználó:"), panel);
  felhasznaloCimke->setBuddy(EditFelhasznalo);
  auto* jelszoCimke = new QLabel(QStringLiteral("&Jelszó:"), panel);
  jelszoCimke->setBuddy(EditJelszo);
  fl->addRow(motorCimke, ComboMotor);
  fl->addRow(LabelAdatforras, EditAdatforras);
  fl->addRow(felhasznaloCimke, EditFelhasznalo);
  fl->addRow(jelszoCimke, EditJelszo);
  LabelMegjegyzes = new QLabel(Tartalom());
  LabelMegjegyzes->setObjectName(QStringLiteral("LabelMegjegyzes"));
  LabelMegjegyzes->setWordWrap(true);
  TartalomLayout()->addWidget(panel);
  TartalomLayout()->addWidget(LabelMegjegyzes);
  TesztBtn = Gomb(QStringLiteral("TesztBtn"), QStringLiteral("Kapcsolat &tesztelése"));
  MentesBtn = Gomb(QStringLiteral("MentesBtn"), QStringLiteral("&Mentés [F10]"), QKeySequence(Qt::Key_F10), QStringLiteral("Rendben"));
  MegseBtn = Gomb(QStringLiteral("MegseBtn"), QStringLiteral("Mégse [Esc]"), QKeySequence(), QStringLiteral("Megse"));
  MegerositoGomb(MentesBtn);
  EnterMegerosit(EditJelszo);
  // Connected only now: adding the first item already moved the index from -1 to 0, and
  // MotorValtozott would then have used labels and edits that did not exist yet.
  connect(ComboMotor, &QComboBox::currentIndexChanged, this, [this] { MotorValtozott(); });
  connect(TesztBtn, &QPushButton::clicked, this, [this] { KapcsolatTeszt(); });
  connect(MentesBtn, &QPushButton::clicked, this, [this] { MentesClick(); });
  connect(MegseBtn, &QPushButton::clicked, this, &QDialog::reject);
}

bool TAdatforrasBeallForm::postgres() const { return ComboMotor->currentData().toString() == kPostgres; }

void TAdatforrasBeallForm::FormShow() {
  const TMainFormState& m = Munkamenet();
  const QString motor = db::currentEngine().name();
  // findData gives -1 for an engine that is not in the list; qMax turns that into 0, the SQLite
  // item.
  ComboMotor->setCurrentIndex(qMax(0, ComboMotor->findData(motor)));
  EditAdatforras->setText(RegistryOlvas(0, QString(), QStringLiteral("Adatforrás"), m.SQLAdatforras));
  EditFelhasznalo->setText(RegistryOlvas(0, QString(), QStringLiteral("SQLUSER"), m.SQLFelhasznalo));
  EditJelszo->setText(RegistryOlvas(0, QString(), QStringLiteral("SQLPASS"), QString()));
  // Called directly because setCurrentIndex signals only a change: with SQLite, index 0 is already
  // current after the constructor, and the captions would stay empty.
  MotorValtozott();
  TartalomhozMeretez(480);
  // It opens before the main window: in the middle of the screen.
  AblakKozepre(this);
  ComboMotor->setFocus();
}

void TAdatforrasBeallForm::MotorValtozott() {
  const bool pg = postgres();
  LabelAdatforras->setText(pg ? QStringLiteral("&Kiszolgáló\\port:") : QStringLiteral("&Adatforrás:"));
  EditAdatforras->setPlaceholderText(pg ? QStringLiteral("például 192.168.1.10\\5432") : Munkamenet().Szamitogepnev +
                                                                                             QStringLiteral("\\OSKAVEL"));
  // Disabling does not empty a field: a login typed for PostgreSQL is still there when the user
  // switches back, and MentesClick stores it under SQLite too.
  EditFelhasznalo->setEnabled(pg);
  EditJelszo->setEnabled(pg);
  LabelMegjegyzes->setText(
      pg ? QStringLiteral("A felhasználónak adatbázis létrehozási joggal kell rendelkeznie. Üresen hagyott jelszó esetén "
                          "a program a felhasználó ~/.pgpass fájljából veszi a jelszót.")
         : QStringLiteral("Az adatok ezen a számítógépen, a felhasználó adatmappájában vannak; üresen hagyott adatforrás "
                          "esetén a program az alapértelmezett mappát használja."));
}

bool TAdatforrasBeallForm::KapcsolatTeszt(bool uzenet) {
  const db::Engine& motor = db::engineByName(ComboMotor->currentData().toString());
  // Works on a copy, so that trying a source leaves the running session alone.
  // AdatforrasSzarmaztatas comes after the typed source is set and before p reads it back.
  TMainFormState proba = Munkamenet();
  proba.SQLAdatforras = EditAdatforras->text().trimmed().toUpper();
  AdatforrasSzarmaztatas(proba);
  // The login is trimmed but the password is taken as typed, since spaces may belong to it.
  // MentesClick treats both the same way, so what is tested is what is saved.
  const db::ConnectParams p{EditFelhasznalo->text().trimmed(), EditJelszo->text(), QStringLiteral("master"),
                            proba.SQLAdatforras};
  QString hiba;
  QString verzio;
  {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Inside this block proba is the connection and hides the settings of the same name, which is
    // why p is built before it. After the block the name means the settings again.
    db::Connection proba(QStringLiteral("AdatforrasTesztConnection"), &motor);
    if (proba.open(p, &hiba)) verzio = motor.serverVersion(p, &hiba);
    proba.close();
    QGuiApplication::restoreOverrideCursor();
  }
  // The version is the only sign of success: it stays empty when opening fails and when the server
  // gives no version, and hiba then holds the reason for the warning.
  if (verzio.isEmpty()) {
    if (uzenet)
      Figyelmeztetes(QStringLiteral("Nem sikerült a kapcsolódás a kiszolgálóhoz (") + proba.SQLAdatforras + QStringLiteral(")!") +
                     QStringLiteral("\r\n\r\n") + hiba);
    return false;
  }
  if (uzenet)
    Informacio(QStringLiteral("A kapcsolódás sikerült (") + motor.name() + ' ' + verzio + QStringLiteral(")."));
  return true;
}

void TAdatforrasBeallForm::MentesClick() {
  // Only PostgreSQL needs a server name; with SQLite an empty source is valid and stands for the
  // default folder.
  if (postgres() && EditAdatforras->text().trimmed().isEmpty()) {
    EditAdatforras->setFocus();
    Figyelmeztetes(QStringLiteral("Kérem, adja meg a Kiszolgáló gép nevét vagy IP címét!"));
    return;
  }
  // The question comes up only when the silent test fails, so working settings are saved without
  // asking, and a server that is merely switched off does not prevent saving.
  if (!KapcsolatTeszt(false) &&
      !Kerdes(QStringLiteral("A megadott adatokkal nem sikerült kapcsolódni a kiszolgálóhoz. Biztos benne, hogy így menti "
                             "el a csatlakozási adatokat?"),
              QStringLiteral("Figyelem"), false))
    return;
  // The first failed write skips the rest and leaves the earlier ones stored; the dialog stays
  // open, and saving again writes all four from the start.
  const bool ok = RegistryIr(0, QString(), QStringLiteral("Adatbázis motor"), ComboMotor->currentData().toString()) &&
                  RegistryIr(0, QString(), QStringLiteral("Adatforrás"), EditAdatforras->text().trimmed()) &&
                  RegistryIr(0, QString(), QStringLiteral("SQLUSER"), EditFelhasznalo->text().trimmed()) &&
                  RegistryIr(0, QString(), QStringLiteral("SQLPASS"), EditJelszo->text());
  if (!ok) {
    Figyelmeztetes(QStringLiteral("A csatlakozási adatok elmentése nem sikerült!") + '\r' +
                   QStringLiteral("Ellenőrizze, hogy a beállítások mappája írható!"));
    return;
  }
  accept();
}
