/*
 * Builds and runs the dialog that edits the outgoing mail account: server, login, port,
 * encryption, sender, signature and character set. FormShow fills the widgets from the stored
 * settings, and RendbenActExecute writes them back under the same keys once EllenorzesOK has
 * accepted them. In between, picking a server or leaving the sender address field presets the port
 * and encryption from built-in tables. The signature has no widget of its own and waits in Alairas
 * until the save. Cancelling writes nothing, so all edits are dropped.
 */
#include "reports/emailkuldesbeall.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "core/common.h"
#include "core/mainform_state.h"
#include "platform/settings/szovegkever.h"
#include "reports/emailfiok.h"
#include "reports/emailsablonszerk.h"

namespace {

// These two names are shared by the server list, the domain table and the comparisons in
// kiszolgaloValasztas. Changing one here keeps all three in step, whereas a separate literal in a
// table would silently fall into the general port 465 branch.
const QString kGmail = QStringLiteral("smtp.gmail.com");
const QString kOffice365 = QStringLiteral("smtp.office365.com");

// The length limit also cuts text set from code, so a stored value longer than hossz is shown
// shortened and would be saved that way. The parent widget owns the returned field.
QLineEdit* mezo(const char* nev, int hossz, QWidget* szulo) {
  auto* e = new QLineEdit(szulo);
  e->setObjectName(QLatin1String(nev));
  e->setMaxLength(hossz);
  return e;
}

}  // namespace

// Items offered in the server box. The field stays editable, so a host outside the list can be
// typed in. The last entry is the custom choice, which kiszolgaloValasztas recognises by its exact
// text. The list is built on the first call and shared afterwards.
const QStringList& TEmailKuldesBeallForm::Kiszolgalok() {
  static const QStringList l = {
      kGmail,
      kOffice365,
      QStringLiteral("smtp-mail.outlook.com"),
      QStringLiteral("smtp.mail.yahoo.com"),
      QStringLiteral("smtp.mail.me.com"),
      QStringLiteral("smtp.aol.com"),
      QStringLiteral("smtp.freemail.hu"),
      QStringLiteral("smtp.citromail.hu"),
      QStringLiteral("mail.t-online.hu"),
      QStringLiteral("smtp.indamail.hu"),
      QStringLiteral("smtp.vodafonemail.hu"),
      QStringLiteral("smtp.digikabel.hu"),
      QStringLiteral("smtp.telenor.hu"),
      QStringLiteral("smtp.invitel.hu"),
      QStringLiteral("mail.rackhost.hu"),
      QStringLiteral("smtp.tarhely.eu"),
      QStringLiteral("mail.nethely.hu"),
      QStringLiteral("smtp.dotroll.com"),
      QStringLiteral("smtp.forpsi.com"),
      QStringLiteral("smtp.gmx.net"),
      QStringLiteral("smtp.web.de"),
      QStringLiteral("smtp.zoho.eu"),
      QStringLiteral("smtp.fastmail.com"),
      QStringLiteral("smtp.mailbox.org"),
      QStringLiteral("smtp.seznam.cz"),
      QStringLiteral("smtp.yandex.com"),
      QStringLiteral("smtp.ionos.de"),
      QStringLiteral("smtp.strato.de"),
      QStringLiteral("smtp.sendgrid.net"),
      QStringLiteral("smtp.mailgun.org"),
      EgyeniKiszolgalo(),
  };
  return l;
}

// Pairs a mail domain with its outgoing server; several domains may share one server. Domains are
// written without the "@", which EditFromAddressExit puts in front when it searches. A host added
// here gets port 465 with SSL unless kiszolgaloValasztas has a branch for it.
const QList<QPair<QString, QString>>& TEmailKuldesBeallForm::DomainKiszolgaloBeallitas() {
  static const QList<QPair<QString, QString>> l = {
      {"gmail.com", kGmail},
      {"googlemail.com", kGmail},
      {"google.com", kGmail},
      {"outlook.hu", kOffice365},
      {"hotmail.com", "smtp-mail.outlook.com"},
      {"outlook.com", "smtp-mail.outlook.com"},
      {"live.com", "smtp-mail.outlook.com"},
      {"yahoo.com", "smtp.mail.yahoo.com"},
      {"ymail.com", "smtp.mail.yahoo.com"},
      {"icloud.com", "smtp.mail.me.com"},
      {"me.com", "smtp.mail.me.com"},
      {"aol.com", "smtp.aol.com"},
      {"freemail.hu", "smtp.freemail.hu"},
      {"citromail.hu", "smtp.citromail.hu"},
      {"t-online.hu", "mail.t-online.hu"},
      {"indamail.hu", "smtp.indamail.hu"},
      {"vodafonemail.hu", "smtp.vodafonemail.hu"},
      {"digikabel.hu", "smtp.digikabel.hu"},
      {"gmx.net", "smtp.gmx.net"},
      {"web.de", "smtp.web.de"},
      {"zoho.com", "smtp.zoho.eu"},
      {"fastmail.com", "smtp.fastmail.com"},
      {"seznam.cz", "smtp.seznam.cz"},
      {"yandex.com", "smtp.yandex.com"},
  };
  return l;
}

// The whole label is what gets stored, and FormShow looks it up by exact text. Rewording an entry
// therefore makes settings saved with the old label fall back to index 1, which must stay the
// ISO-8859-2 entry.
const QStringList& TEmailKuldesBeallForm::Kodolasok() {
  static const QStringList l = {
      "ISO-8859-1 (Latin-1/nyugat-európai)", "ISO-8859-2 (Latin-2/közép-európai, magyar)",
      "ISO-8859-3 (Latin-3/dél-európai)",    "ISO-8859-4 (Latin-4/észak-európai)",
      "ISO-8859-5 (Cirill)",                 "ISO-8859-6 (Arab)",
      "ISO-8859-7 (Görög)",                  "ISO-8859-8 (Héber)",
      "ISO-8859-9 (Latin-5/török)",          "ISO-8859-10 (Latin-6/északi)",
      "ISO-8859-11 (Thai)",                  "ISO-8859-13 (Latin-7/balti római)",
      "ISO-8859-14 (Latin-8/kelta)",         "ISO-8859-15 (Latin-9)",
      "ISO-8859-16 (Latin-10/délkelet-európai)", "US-ASCII (Egyesült Államok)"};
  return l;
}

TEmailKuldesBeallForm::TEmailKuldesBeallForm(QWidget* parent) : TAblak(QStringLiteral("EmailKuldesBeallForm"), parent) {
  Cim(QStringLiteral("E-mail küldés beállítása"));
  FejlecKep(QStringLiteral("beallitasok"));
  SugoTemakor(QStringLiteral("emailkuldesbeall.htm"));

  GroupBoxKiszolgalo = new QGroupBox(QStringLiteral("Kiszolgáló információk"), Tartalom());
  auto* k = new QFormLayout(GroupBoxKiszolgalo);
  ComboHost = new QComboBox(GroupBoxKiszolgalo);
  ComboHost->setObjectName(QStringLiteral("ComboHost"));
  // The combo must become editable first, because its lineEdit() does not exist until then and the
  // length limit below needs it.
  ComboHost->setEditable(true);
  ComboHost->addItems(Kiszolgalok());
  // Adding items to an empty combo selects the first one. Clearing the selection keeps a new
  // window from looking as if that server had been chosen.
  ComboHost->setCurrentIndex(-1);
  ComboHost->lineEdit()->setMaxLength(255);
  k->addRow(QStringLiteral("&Kimenő levelek kiszolgálója:"), ComboHost);
  EditUsername = mezo("EditUsername", 255, GroupBoxKiszolgalo);
  k->addRow(QStringLiteral("&Felhasználónév:"), EditUsername);
  EditPassword = mezo("EditPassword", 100, GroupBoxKiszolgalo);
  EditPassword->setEchoMode(QLineEdit::Password);
  k->addRow(QStringLiteral("&Jelszó:"), EditPassword);
  auto* sor = new QHBoxLayout;
  EditPort = mezo("EditPort", 5, GroupBoxKiszolgalo);
  // The validator limits typing to digits but lets the field be empty, and five digits still allow
  // values up to 99999, so EllenorzesOK checks the upper limit. The field is passed as parent
  // because setValidator does not take ownership.
  EditPort->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), EditPort));
  EditPort->setMaximumWidth(80);
  sor->addWidget(EditPort);
  sor->addSpacing(16);
  sor->addWidget(new QLabel(QStringLiteral("Max. várakozási idő:"), GroupBoxKiszolgalo));
  // Two digits cap the waiting time at 99 seconds.
  EditTimeOut = mezo("EditTimeOut", 2, GroupBoxKiszolgalo);
  EditTimeOut->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), EditTimeOut));
  EditTimeOut->setMaximumWidth(50);
  sor->addWidget(EditTimeOut);
  sor->addWidget(new QLabel(QStringLiteral("másodperc"), GroupBoxKiszolgalo));
  sor->addStretch(1);
  k->addRow(QStringLiteral("Kiszolgáló portszáma:"), sor);
  CBHitelesites = new QCheckBox(QStringLiteral("Hitelesítést igényel"), GroupBoxKiszolgalo);
  CBHitelesites->setObjectName(QStringLiteral("CBHitelesites"));
  k->addRow(QString(), CBHitelesites);
  auto* ssl = new QHBoxLayout;
  CBSSL = new QCheckBox(QStringLiteral("Levél küldése SSL protokollal védett kapcsolaton keresztül:"), GroupBoxKiszolgalo);
  CBSSL->setObjectName(QStringLiteral("CBSSL"));
  ssl->addWidget(CBSSL);
  // The position of an item is what is stored as TLSMODE: 0 for the first, 1 for the second.
  // Reordering the items would change the meaning of settings already saved.
  TLSCombo = new QComboBox(GroupBoxKiszolgalo);
  TLSCombo->setObjectName(QStringLiteral("TLSCombo"));
  // Both ways speak TLS 1.2 or newer; the second sends through the mailrelay helper.
  TLSCombo->addItems({QStringLiteral("TLS 1.2 vagy újabb"), QStringLiteral("TLS 1.2 vagy újabb (mailrelay)")});
  ssl->addWidget(TLSCombo);
  ssl->addStretch(1);
  k->addRow(QString(), ssl);
  TLSMegjegyzes = new QLabel(QStringLiteral("A program mindkét beállításnál legalább TLS 1.2 protokollt használ, és "
                                            "ellenőrzi a kiszolgáló tanúsítványát. Titkosított kapcsolat nélkül "
                                            "nem küld jelszót."),
                             GroupBoxKiszolgalo);
  TLSMegjegyzes->setObjectName(QStringLiteral("TLSMegjegyzes"));
  TLSMegjegyzes->setWordWrap(true);
  k->addRow(QString(), TLSMegjegyzes);
  TartalomLayout()->addWidget(GroupBoxKiszolgalo);

  GroupBoxFelado = new QGroupBox(QStringLiteral("Feladó beállításai"), Tartalom());
  auto* f = new QFormLayout(GroupBoxFelado);
  EditFromAddress = mezo("EditFromAddress", 255, GroupBoxFelado);
  f->addRow(QStringLiteral("Feladó &e-mail címe:"), EditFromAddress);
  EditFromName = mezo("EditFromName", 255, GroupBoxFelado);
  f->addRow(QStringLiteral("Feladó &neve:"), EditFromName);
  EditTitkosMasolat = mezo("EditTitkosMasolat", 1000, GroupBoxFelado);
  f->addRow(QStringLiteral("Alapértelmezett &titkos másolat:"), EditTitkosMasolat);
  AlairasBtn = new QPushButton(QStringLiteral("&Aláírás beállítása"), GroupBoxFelado);
  AlairasBtn->setObjectName(QStringLiteral("AlairasBtn"));
  // In a dialog, push buttons are auto-default, so Enter pressed in a text field could open the
  // signature editor. Switching this off prevents that.
  AlairasBtn->setAutoDefault(false);
  f->addRow(QString(), AlairasBtn);
  TartalomLayout()->addWidget(GroupBoxFelado);

  GroupBoxEgyeb = new QGroupBox(QStringLiteral("Egyéb beállítások"), Tartalom());
  auto* e = new QFormLayout(GroupBoxEgyeb);
  ComboKodolas = new QComboBox(GroupBoxEgyeb);
  ComboKodolas->setObjectName(QStringLiteral("ComboKodolas"));
  ComboKodolas->addItems(Kodolasok());
  e->addRow(QStringLiteral("Karakterkó&dolás:"), ComboKodolas);
  TartalomLayout()->addWidget(GroupBoxEgyeb);
  TartalomLayout()->addStretch(1);

  OkBtn = Gomb(QStringLiteral("OkBtn"), QStringLiteral("&Rendben [F10]"), QKeySequence(Qt::Key_F10),
               QStringLiteral("Rendben"));
  // The button gets no key sequence of its own; QDialog itself answers Esc with reject().
  MegseBtn = Gomb(QStringLiteral("MegseBtn"), QStringLiteral("Mégse [Esc]"), QKeySequence(), QStringLiteral("Megse"));
  MegerositoGomb(OkBtn);
  connect(OkBtn, &QPushButton::clicked, this, &TEmailKuldesBeallForm::RendbenActExecute);
  connect(MegseBtn, &QPushButton::clicked, this, &QDialog::reject);
  // activated comes from the user's choice and not from setEditText, so loading the stored host in
  // FormShow does not overwrite the stored port and SSL values with presets.
  connect(ComboHost, &QComboBox::activated, this, &TEmailKuldesBeallForm::ComboHostClick);
  // clicked is not emitted by setChecked, so code that changes the box must refresh TLSCombo
  // itself, as FormShow and kiszolgaloValasztas do.
  connect(CBSSL, &QCheckBox::clicked, this, &TEmailKuldesBeallForm::CBSSLClick);
  connect(EditFromAddress, &QLineEdit::editingFinished, this, &TEmailKuldesBeallForm::EditFromAddressExit);
  connect(AlairasBtn, &QPushButton::clicked, this, &TEmailKuldesBeallForm::AlairasBtnClick);
  // Only the number fields get the filter here. It tests merely for a line edit, so installing it
  // on a text field would put "0" there too when left empty.
  for (QLineEdit* szam : {EditPort, EditTimeOut}) szam->installEventFilter(this);
  resize(720, sizeHint().height());
}

// Works on focus loss and still hands the event to the base class. The "0" is only a placeholder:
// EllenorzesOK clears it again and asks for a real number.
bool TEmailKuldesBeallForm::eventFilter(QObject* o, QEvent* e) {
  // A number field left empty gets "0".
  if (e->type() == QEvent::FocusOut)
    if (auto* m = qobject_cast<QLineEdit*>(o); m && m->text().isEmpty()) m->setText(QStringLiteral("0"));
  return TAblak::eventFilter(o, e);
}

// Loads every field from the settings, with defaults for missing ones: port 25, 20 seconds,
// authentication on, SSL off. The keys must match those in RendbenActExecute, or a saved value
// would not come back.
void TEmailKuldesBeallForm::FormShow() {
  EditFromAddress->setText(EmailBeallitas(QStringLiteral("Feladó e-mail"), QString()));
  EditFromName->setText(EmailBeallitas(QStringLiteral("Feladó neve"), QString()));
  EditTitkosMasolat->setText(EmailBeallitas(QStringLiteral("Titkos másolat"), QString()));
  Alairas = EmailBeallitas(QStringLiteral("Feladó alairas"), QString());
  ComboHost->setEditText(EmailBeallitas(QStringLiteral("Kiszolgáló"), QString()));
  EditUsername->setText(EmailBeallitas(QStringLiteral("Felhasználó"), QString()));
  // The password is stored in the form made by szovegKever, so it has to be converted back before
  // it is shown.
  EditPassword->setText(platform::szovegVisszaallit(EmailBeallitas(QStringLiteral("Jelszó"), QString())));
  EditPort->setText(EmailBeallitas(QStringLiteral("Port"), QStringLiteral("25")));
  EditTimeOut->setText(EmailBeallitas(QStringLiteral("Timeout"), QStringLiteral("20")));
  CBHitelesites->setChecked(EmailBeallitas(QStringLiteral("Hitelesítés"), QStringLiteral("1")) == QLatin1String("1"));
  CBSSL->setChecked(EmailBeallitas(QStringLiteral("SSL"), QStringLiteral("0")) == QLatin1String("1"));
  const int tls = EmailBeallitas(QStringLiteral("TLSMODE"), QStringLiteral("0")).toInt();
  // Only 1 selects the second entry. Other numbers, and text that toInt() turns into 0, select the
  // first, so the index cannot go out of range.
  TLSCombo->setCurrentIndex(tls == 1 ? 1 : 0);
  const int kod = int(Kodolasok().indexOf(
      EmailBeallitas(QStringLiteral("Kódolás"), QStringLiteral("ISO-8859-2 (Latin-2/közép-európai, magyar)"))));
  // indexOf gives -1 for an unknown label, which would leave the box empty; index 1 is the same
  // encoding as the default above.
  ComboKodolas->setCurrentIndex(kod >= 0 ? kod : 1);
  TLSCombo->setEnabled(CBSSL->isChecked());
  // With EnterNavigacio on, the button accepts focus by mouse click only, so Tab passes over it.
  AlairasBtn->setFocusPolicy(Munkamenet().EnterNavigacio ? Qt::ClickFocus : Qt::StrongFocus);
  EditFromAddress->setFocus();
}

void TEmailKuldesBeallForm::CBSSLClick() { TLSCombo->setEnabled(CBSSL->isChecked()); }

// Presets authentication, port and encryption for a host, replacing whatever was there.
// Authentication is switched on for every host, the custom entry included. For example,
// smtp.freemail.hu matches no named branch and gets port 465, SSL on and the second TLS entry.
void TEmailKuldesBeallForm::kiszolgaloValasztas(const QString& host) {
  CBHitelesites->setChecked(true);
  const QString h = host.trimmed().toUpper();
  if (host == EgyeniKiszolgalo()) {
    EditPort->setText(QStringLiteral("25"));
    CBSSL->setChecked(false);
  } else if (h == kGmail.toUpper()) {
    EditPort->setText(QStringLiteral("587"));
    CBSSL->setChecked(false);
  } else if (h == kOffice365.toUpper()) {
    EditPort->setText(QStringLiteral("587"));
    CBSSL->setChecked(true);
    TLSCombo->setCurrentIndex(1);
  } else {
    EditPort->setText(QStringLiteral("465"));
    CBSSL->setChecked(true);
    TLSCombo->setCurrentIndex(1);
  }
  // Needed because setChecked does not emit clicked. Where SSL was turned off, TLSCombo keeps its
  // earlier index and is only disabled.
  CBSSLClick();
}

void TEmailKuldesBeallForm::ComboHostClick() { kiszolgaloValasztas(ComboHost->currentText()); }

// Fills in only what is still empty, so correcting the address later does not replace a username
// or server already given. The username step comes before the server test and thus works even when
// a server is set.
void TEmailKuldesBeallForm::EditFromAddressExit() {
  const QString cim = EditFromAddress->text().trimmed();
  if (cim.isEmpty()) return;
  if (EditUsername->text().trimmed().isEmpty() && CBHitelesites->isChecked()) EditUsername->setText(cim);
  if (!ComboHost->currentText().trimmed().isEmpty()) return;
  for (const auto& [domain, host] : DomainKiszolgaloBeallitas()) {
    // The "@" in front ties the match to the start of the domain: an address at home.com contains
    // "me.com" but not "@me.com". Both sides are in capitals, so letter case does not matter.
    // Without a match the server stays empty.
    if (cim.toUpper().contains("@" + domain.toUpper())) {
      ComboHost->setEditText(host);
      kiszolgaloValasztas(host);
    }
  }
}

// Cleans the fields, then checks them one by one and stops at the first failure with the focus on
// the field concerned. The trimmed texts stay in the widgets, and RendbenActExecute saves them
// from there. Spaces at either end of the password are removed too.
bool TEmailKuldesBeallForm::EllenorzesOK() {
  for (QLineEdit* m : {EditFromAddress, EditFromName, EditTitkosMasolat, EditUsername, EditPassword, EditPort, EditTimeOut})
    m->setText(m->text().trimmed());
  ComboHost->setEditText(ComboHost->currentText().trimmed());
  // Empty, "0" and "00" all give 0 here and become empty, so the checks below need to test only
  // for an empty field.
  if (EditPort->text().toInt() == 0) EditPort->clear();
  if (EditTimeOut->text().toInt() == 0) EditTimeOut->clear();
  auto hiba = [](QWidget* w, const QString& uzenet) {
    w->setFocus();
    Figyelmeztetes(uzenet);
    return false;
  };
  if (ComboHost->currentText().isEmpty())
    return hiba(ComboHost, QStringLiteral("Kérem, adja meg a kimenő levelek kiszolgálóját!"));
  if (CBHitelesites->isChecked() && EditUsername->text().isEmpty())
    return hiba(EditUsername, QStringLiteral("Kérem, adja meg a levél küldéséhez szükséges felhasználónevet!"));
  // A port of 70000 passes the validator but is refused here.
  if (EditPort->text().isEmpty() || EditPort->text().toInt() > 65535)
    return hiba(EditPort, QStringLiteral("Kérem, adja meg a kiszolgáló portszámát (alapesetben: 25)!"));
  if (EditTimeOut->text().isEmpty())
    return hiba(EditTimeOut,
                QStringLiteral("Kérem, adja meg a maximum várakozási időtartamot (alapesetben: 20 másodperc)!"));
  if (EditFromAddress->text().isEmpty())
    return hiba(EditFromAddress, QStringLiteral("Kérem, adja meg a feladó e-mail címét!"));
  if (!EmailCimFormaOk(EditFromAddress->text()))
    return hiba(EditFromAddress, QStringLiteral("Kérem, adjon meg egy valós e-mail címet!"));
  // Only the return value matters; the list is not used afterwards.
  QStringList titkos;
  if (!EmailCimEllenorzesOk(EditTitkosMasolat, &titkos)) return false;
  // An empty password is allowed if the user confirms it. The question is asked last, so it
  // appears only when everything else is in order.
  if (CBHitelesites->isChecked() && EditPassword->text().isEmpty() &&
      !Kerdes(QStringLiteral("Nem adta meg az e-mail címhez tartozó jelszót!\nBiztos benne, hogy a megadott e-mail "
                             "címhez nem tartozik jelszó?"),
              QStringLiteral("Figyelem"), false)) {
    EditPassword->setFocus();
    return false;
  }
  return true;
}

void TEmailKuldesBeallForm::RendbenActExecute() {
  if (!isEnabled()) return;
  // F10 can arrive while a field is still being edited. Moving the focus makes that field finish
  // first, so EditFromAddressExit and the "0" filling run before the check.
  OkBtn->setFocus();
  if (!EllenorzesOK()) return;
  // Writing starts only after every check has passed, so a refused form leaves the stored settings
  // untouched.
  EmailBeallitasIr(QStringLiteral("Feladó e-mail"), EditFromAddress->text());
  EmailBeallitasIr(QStringLiteral("Feladó neve"), EditFromName->text());
  EmailBeallitasIr(QStringLiteral("Feladó alairas"), Alairas);
  EmailBeallitasIr(QStringLiteral("Titkos másolat"), EditTitkosMasolat->text());
  EmailBeallitasIr(QStringLiteral("Kiszolgáló"), ComboHost->currentText());
  EmailBeallitasIr(QStringLiteral("Felhasználó"), EditUsername->text());
  EmailBeallitasIr(QStringLiteral("Jelszó"), platform::szovegKever(EditPassword->text()));
  EmailBeallitasIr(QStringLiteral("Port"), EditPort->text());
  EmailBeallitasIr(QStringLiteral("Timeout"), EditTimeOut->text());
  // FormShow treats only "1" as switched on, for this key and for SSL.
  EmailBeallitasIr(QStringLiteral("Hitelesítés"), LogikaiSzoveg(CBHitelesites->isChecked()));
  EmailBeallitasIr(QStringLiteral("SSL"), LogikaiSzoveg(CBSSL->isChecked()));
  // The index is saved even when SSL is off and the box disabled, so the choice is still there
  // when SSL is turned on again.
  EmailBeallitasIr(QStringLiteral("TLSMODE"), QString::number(TLSCombo->currentIndex()));
  EmailBeallitasIr(QStringLiteral("Kódolás"), ComboKodolas->currentText());
  accept();
}

void TEmailKuldesBeallForm::AlairasBtnClick() {
  AlairasBtn->setFocus();
  // The editor works on a copy, so Alairas stays as it was if the editor returns false. An
  // accepted text is still only in memory until RendbenActExecute stores it, hence the message
  // below.
  QString uj = Alairas;
  if (!EmailSablonSzerkeszt(this, 0, 0, true, &uj)) return;
  Alairas = uj;
  Informacio(QStringLiteral("Az új aláírás betöltéséhez mentse el a beállítást a Rendben gombbal, majd nyissa meg "
                            "újra a levelet vagy válasszon egy sablont!"));
}
