/*
 * Shows the program's version, the computer, the database connection and the maker's contacts, and
 * lets the administrator enter another server. The constructor builds the controls, and
 * FormActivate fills in the values that come from the session. The server's name is shown either
 * as a link or as an edit box with two buttons. Whether the edit box is hidden is the one record
 * of which mode is on, and the other controls are set from it. Saving writes the setting and ends
 * the program, since the new server counts from the next start.
 */
#include "core/nevjegy.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>

#include "core/adatforras.h"
#include "core/common.h"
#include "core/common_sugo.h"
#include "core/dmunit.h"
#include "core/frissites.h"
#include "core/keptar.h"
#include "core/mainform_state.h"
#include "core/splash.h"

namespace {
// The maker's contact details are settings of the installation (section "Gyártó").
QString Gyarto(const char* nev, const char* alap) {
  // The second argument is what appears when the setting is missing. Both texts are decoded as
  // UTF-8 because keys such as "Név" have accented letters.
  return RegistryOlvas(0, QStringLiteral("Gyártó"), QString::fromUtf8(nev), QString::fromUtf8(alap));
}
}  // namespace

TNevjegyForm::TNevjegyForm(QWidget* parent) : TAblak(QStringLiteral("NevjegyForm"), parent) {
  Cim(QStringLiteral("Oskavel Brenvik"));
  setWindowTitle(QStringLiteral("Névjegy"));
  SugoTemakor(QStringLiteral("fokepernyo.htm#nevjegy"));
  // The first argument is the program's own path and is dropped. The rest is kept for the check in
  // fcLabelCsatlakozasInfoClick.
  ProgramArgumentumok = QCoreApplication::arguments().mid(1);
  auto* adatok = new QFormLayout;
  LabelVerzio = new QLabel(Tartalom());
  LabelVerzio->setObjectName(QStringLiteral("LabelVerzio"));
  LabelComputerName = new QLabel(Tartalom());
  LabelComputerName->setObjectName(QStringLiteral("LabelComputerName"));
  auto* csatlakozas = new QHBoxLayout;
  fcLabelCsatlakozasInfo = new LinkCimke(QString(), Tartalom());
  fcLabelCsatlakozasInfo->setObjectName(QStringLiteral("fcLabelCsatlakozasInfo"));
  fcLabelCsatlakozasInfo->setToolTip(QStringLiteral("A kiszolgáló gép megváltoztatása"));
  EditAdatforras = new QLineEdit(Tartalom());
  EditAdatforras->setObjectName(QStringLiteral("EditAdatforras"));
  EditAdatforras->setMaxLength(128);
  // Hidden means that no editing is going on; AdatForrasButtonsRefresh reads this state.
  EditAdatforras->hide();
  ButtonSave = new QToolButton(Tartalom());
  ButtonSave->setObjectName(QStringLiteral("ButtonSave"));
  ButtonSave->setToolTip(QStringLiteral("Mentés"));
  ButtonSave->setIcon(KepTar().Ikon(QStringLiteral("Rendben20")));
  ButtonCancel = new QToolButton(Tartalom());
  ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
  ButtonCancel->setToolTip(QStringLiteral("Mégse"));
  ButtonCancel->setIcon(KepTar().Ikon(QStringLiteral("Megse20")));
  ButtonSave->hide();
  ButtonCancel->hide();
  csatlakozas->addWidget(fcLabelCsatlakozasInfo);
  csatlakozas->addWidget(EditAdatforras, 1);
  csatlakozas->addWidget(ButtonSave);
  csatlakozas->addWidget(ButtonCancel);
  csatlakozas->addStretch(0);
  adatok->addRow(QStringLiteral("Verziószám:"), LabelVerzio);
  adatok->addRow(QStringLiteral("Számítógép neve:"), LabelComputerName);
  adatok->addRow(QStringLiteral("Csatlakozik ehhez:"), csatlakozas);
  // What the data source means: the engine and its data folder or server.
  LabelAdatbazis = new QLabel(Tartalom());
  LabelAdatbazis->setObjectName(QStringLiteral("LabelAdatbazis"));
  LabelAdatbazis->setTextInteractionFlags(Qt::TextSelectableByMouse);
  LabelAdatbazis->setWordWrap(true);
  adatok->addRow(QStringLiteral("Adatbázis:"), LabelAdatbazis);
  TartalomLayout()->addLayout(adatok);

  auto* doboz = new QGroupBox(QStringLiteral("A programot készítette"), Tartalom());
  doboz->setObjectName(QStringLiteral("GroupBox1"));
  auto* dl = new QHBoxLayout(doboz);
  auto* gyarto = new QFormLayout;
  auto* nev = new QLabel(Gyarto("Név", "Oskavel Kft."), doboz);
  QFont nf = nev->font();
  nf.setBold(true);
  nev->setFont(nf);
  gyarto->addRow(nev);
  gyarto->addRow(QStringLiteral("Telefon:"), new QLabel(Gyarto("Telefon", "+36 1 555 0100"), doboz));
  // EmailClick builds the mail link from this label's text, so the label may hold nothing but the
  // address. The same goes for WEB and its click.
  Email = new LinkCimke(Gyarto("E-mail", "ugyfelszolgalat@oskavel.hu"), doboz);
  Email->setObjectName(QStringLiteral("Email"));
  gyarto->addRow(QStringLiteral("E-mail cím:"), Email);
  WEB = new LinkCimke(GyartoHonlap(), doboz);
  WEB->setObjectName(QStringLiteral("WEB"));
  gyarto->addRow(QStringLiteral("Weboldal:"), WEB);
  gyarto->addRow(QStringLiteral("Postacím:"), new QLabel(Gyarto("Postacím", "1111 Budapest, Minta utca 1."), doboz));
  LinkUgyfelszolgalat = new LinkCimke(QStringLiteral("Kattintson erre a linkre!"), doboz);
  LinkUgyfelszolgalat->setObjectName(QStringLiteral("LinkUgyfelszolgalat"));
  gyarto->addRow(QStringLiteral("Ügyfélszolgálat:"), LinkUgyfelszolgalat);
  dl->addLayout(gyarto, 1);
  LogoImg = new QLabel(doboz);
  LogoImg->setObjectName(QStringLiteral("LogoImg"));
  dl->addWidget(LogoImg, 0, Qt::AlignTop);
  TartalomLayout()->addWidget(doboz);

  KilepBtn = Gomb(QStringLiteral("KilepBtn"), QStringLiteral("Bezárás [Esc]"), QKeySequence(), QStringLiteral("Megse"));
  connect(KilepBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(Email, &LinkCimke::Kattintas, this, &TNevjegyForm::EmailClick);
  connect(WEB, &LinkCimke::Kattintas, this, &TNevjegyForm::WEBClick);
  connect(LinkUgyfelszolgalat, &LinkCimke::Kattintas, this, &TNevjegyForm::LinkUgyfelszolgalatClick);
  connect(fcLabelCsatlakozasInfo, &LinkCimke::Kattintas, this, &TNevjegyForm::fcLabelCsatlakozasInfoClick);
  connect(ButtonSave, &QToolButton::clicked, this, &TNevjegyForm::ButtonSaveClick);
  connect(ButtonCancel, &QToolButton::clicked, this, &TNevjegyForm::ButtonCancelClick);
  // Enter in the box saves just as the button does.
  connect(EditAdatforras, &QLineEdit::returnPressed, this, &TNevjegyForm::ButtonSaveClick);
}

// Needs the link labels and the logo label, so it can run only after the constructor has made
// them. The base class goes first, so that its colours do not replace the link colour set here.
void TNevjegyForm::SzinekBeallitasa() {
  TAblak::SzinekBeallitasa();
  FejlecKep(QStringLiteral("Ikon"));
  const TMainFormState& m = Munkamenet();
  for (QLabel* l : {static_cast<QLabel*>(fcLabelCsatlakozasInfo), static_cast<QLabel*>(Email),
                    static_cast<QLabel*>(WEB), static_cast<QLabel*>(LinkUgyfelszolgalat)}) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, WindowsSzin(m.SzinLink));
    l->setPalette(p);
  }
  // The logo is the splash window's, made for the moment.
  TSplashForm splash;
  // The label gets its own copy of the pixmap, so the picture outlives the splash window, which is
  // destroyed at the end of this method.
  LogoImg->setPixmap(splash.LogoImg->pixmap());
}

// Can run again while the window is open, so it must not disturb an edit in progress.
void TNevjegyForm::FormActivate() {
  const TMainFormState& m = Munkamenet();
  LabelVerzio->setText(m.ProgramVerzio);
  LabelComputerName->setText(m.Szamitogepnev);
  // During editing the link keeps its text, because ButtonSaveClick compares the typed name with
  // it.
  if (EditAdatforras->isHidden()) fcLabelCsatlakozasInfo->setText(m.SQLAdatforras);
  const TAdatforras a = Adatforras();
  // Without an engine the row stays empty.
  LabelAdatbazis->setText(a.Motor ? a.Motor->sourceDescription(a.Parameterek()) : QString());
  AdatForrasButtonsRefresh();
}

void TNevjegyForm::EmailClick() { WebOldalMegnyitas(QStringLiteral("mailto:") + Email->text()); }
void TNevjegyForm::WEBClick() { WebOldalMegnyitas(WEB->text()); }
// The path brings its own slash, so the home page address is expected without one at its end.
void TNevjegyForm::LinkUgyfelszolgalatClick() { WebOldalMegnyitas(GyartoHonlap() + QStringLiteral("/ugyfelszolgalat.php")); }

// Opens the editing of the server's name after three checks in turn: the user's name, the start
// parameters and a confirmation. Failing one of them leaves the window as it was.
void TNevjegyForm::fcLabelCsatlakozasInfoClick() {
  if (Munkamenet().FelhasznaloTeljesNev.toUpper() != QLatin1String("RENDSZERGAZDA")) {
    Figyelmeztetes(QStringLiteral("A kiszolgáló gép megváltoztatása csak Rendszergazda jogosultsággal lehetséges!"));
    return;
  }
  // A parameter beginning with -S in either case, such as "-sPC1", means that the connection comes
  // from the icon. Editing the saved setting is then refused.
  for (const QString& a : ProgramArgumentumok)
    if (a.left(2).compare(QLatin1String("-S"), Qt::CaseInsensitive) == 0) {
      Figyelmeztetes(QStringLiteral("Ezen a számítógépen a csatlakozási adatok ikonos paraméterezésként vannak megadva, így a "
                                    "kiszolgáló gép nevét az ikon tulajdonságainál tudja szerkeszteni!"));
      return;
    }
  if (!Kerdes(QStringLiteral("Biztos benne, hogy módosítani kívánja a kiszolgáló gép nevét?\r\n"
                             "( Helytelen kiszolgáló gép megadása esetén a program nem fog elindulni! )"),
              QStringLiteral("Figyelem")))
    return;
  EditAdatforras->setText(fcLabelCsatlakozasInfo->text());
  // A tenth wider than the link it replaces: 200 pixels become 220.
  EditAdatforras->setMinimumWidth(qRound(fcLabelCsatlakozasInfo->width() * 1.1));
  EditAdatforras->show();
  // Must come after show(), because the refresh takes the mode from the box.
  AdatForrasButtonsRefresh();
  EditAdatforras->setFocus();
}

void TNevjegyForm::AdatForrasButtonsRefresh() {
  // isHidden tells whether the box itself was hidden. isVisible would also be false while the
  // whole window is not on the screen, and the mode would be misread.
  const bool szerkeszt = !EditAdatforras->isHidden();
  fcLabelCsatlakozasInfo->setVisible(!szerkeszt);
  ButtonSave->setVisible(szerkeszt);
  ButtonCancel->setVisible(szerkeszt);
}

// The typed text needs no clearing, as the next edit starts again from the link's text.
void TNevjegyForm::ButtonCancelClick() {
  EditAdatforras->hide();
  AdatForrasButtonsRefresh();
}

// Tidies and checks the typed name, saves it and ends the program. Until the saving succeeds the
// edit box stays open, so the user can correct the name or cancel.
void TNevjegyForm::ButtonSaveClick() {
  QString s = EditAdatforras->text();
  // A name that differs at most in upper and lower case counts as unchanged: editing closes with
  // no saving and no exit.
  if (s.compare(fcLabelCsatlakozasInfo->text(), Qt::CaseInsensitive) == 0) {
    ButtonCancelClick();
    return;
  }
  // "SERVER\\" names the server's default instance, as the start-up reads it: it stays as typed.
  if (!s.endsWith(QLatin1String("\\\\"))) {
    // Takes off the network form's leading pair, so "\\PC1\SQL" becomes "PC1\SQL".
    const qsizetype dupla = s.indexOf(QLatin1String("\\\\"));
    if (dupla >= 0) s.remove(dupla, 2);
  }
  if (s.trimmed().isEmpty()) {
    EditAdatforras->setFocus();
    Figyelmeztetes(QStringLiteral("Kérem, adja meg a Kiszolgáló gép nevét vagy IP címét!"));
    return;
  }
  // A bare computer name gets the default instance. The test comes after the pair was removed, so
  // "\\PC1" and "PC1" end up the same, while a name with its own instance is kept.
  if (!s.contains('\\')) s += QStringLiteral("\\OSKAVEL");
  // On failure the method returns before anything on the window changes, and the link still shows
  // the old name.
  if (!RegistryIr(0, QString(), QStringLiteral("Adatforrás"), s)) {
    Figyelmeztetes(QStringLiteral("A kiszolgáló gép nevének elmentése nem sikerült!\r"
                                  "Futtassa újra a programot vagy a telepítőt Rendszergazdai jogosultságokkal!"));
    return;
  }
  EditAdatforras->hide();
  // The link takes the saved name before the refresh brings it back into view.
  fcLabelCsatlakozasInfo->setText(s);
  AdatForrasButtonsRefresh();
  Informacio(QStringLiteral("A beállítások életbelépéséhez indítsa újra a programot!\r\n"
                            "Amennyiben helytelenül adta meg a kiszolgáló gép nevét és a program ezt követően nem indul el, úgy "
                            "futtassa újra a program telepítőjét!"));
  // The session state still holds the old server here, so the program ends once the message is
  // closed instead of going on with a name that differs from the setting.
  QCoreApplication::quit();
}
