#pragma once
// The one window through which the program sends e-mail: recipients, subject, a rich-text body
// from templates with macros, attachments, priority and read receipt; sent through our SMTP
// client or, for accounts set to "TLS 1.1/1.2", through the mailrelay helper.
#include <QPushButton>  // complete type for the base class's button pointer
#include <QString>
#include <QStringList>

#include "core/mainform.h"
#include "core/ui/ablak.h"
#include "platform/mail/mailjob.h"
#include "reports/emailfiok.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QTextEdit;
class TRtfEszkoztar;

class TEmailKuldesForm : public TAblak {
  Q_OBJECT

 public:
  explicit TEmailKuldesForm(QWidget* parent = nullptr);
  ~TEmailKuldesForm() override;

  // Set by the opener.
  int PartnerAzonosito = 0;
  QString CimzettCim;
  QString MegadottKapcsolattarto;
  QString PartnerCegnev;
  QString BizonylatSzam;
  QString FizetesiMod;
  QString FizetesiHatarido;
  QString FizetendoOsszeg;
  QString Hely;
  QString AlapTargy;

  // Kept by the window.
  QString CegUtotagSzoveg;
  QString KapcsolattartoNev;
  QStringList TorlendoFajlok;
  QString LablecSzoveg;
  QString LablecHtml;

  QLineEdit* EditCimzett;
  QLineEdit* EditMasolat;
  QLineEdit* EditTitkosMasolat;
  QLineEdit* EditTargy;
  QListWidget* ListBox1;
  QComboBox* SablonValasztasCombo;
  TRtfEszkoztar* Eszkoztar;
  QTextEdit* RichEdit1;
  QComboBox* ComboPrioritas;
  QCheckBox* CBVisszaigazolas;
  QPushButton* KuldesBtn;
  QPushButton* MegseBtn;
  QPushButton* BeallitasokBtn;
  QPushButton* SablonokBtn;
  QMenu* SablonMenu;
  QMenu* MellekletMenu;
  QAction* AlapSablonTorles;

  // The product's home page named in the footer.
  static QString Honlap() { return QStringLiteral("www.oskavel.hu"); }
  static QString LevelezoNev();  // the mail agent: the product name without accents

  void FormShow() override;
  void FormClose() override;
  void InitCOStrings();
  void SablonokBetoltese();
  void SablonValasztasComboChange();
  QString MakrokFelismerese(const QString& szoveg) const;
  QString AlairasMerge(const QString& sablon) const;
  bool EllenorzesOk();
  bool EmailKuldesOk();
  bool EmailKuldesIndy9();
  bool EmailKuldesIndy10();
  static QString GetNemSikerultUzenet(const QString& feladoCim);
  void RendbenActExecute();
  void BeallitasokBtnClick();
  void MellekletHozzaadas();
  void MellekletEltavolitas();
  void MellekletMegnyitas();
  // Template menu items.
  void UjSablon();
  void SablonModositas();
  void SablonMasolas();
  void SablonTorles();
  void AlapSablonBeallitas();
  void AlapSablonMegszuntetes();

  // The message as the own client sends it (also what the job file describes).
  platform::mail::Message Uzenet();
  platform::mail::Job MailJob();

  // The e-mail window that is open, if any.
  static TEmailKuldesForm* Nyitott();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void done(int r) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  int kivalasztottSablon() const;
  bool vanKivalasztottSablon();
  void sablonBetoltes(int id);
  bool kerdezzenBezaraskor() const;
  bool fut_ = false;
  bool elkuldve_ = false;
  bool betoltes_ = false;
  QStringList cimzettek_, masolat_, titkos_;
  EmailFiok fiok_;
};

// Opens the e-mail window preset by the main window's e-mail routine (TMainForm::EmailKuldes);
// true when the mail went out. Registered as the opener of "EmailKuldesForm".
bool EmailKuldoAblak(const EmailKuldesAdatok& adatok, QWidget* szulo = nullptr);

// For an invoice mail ("Számla küldése", "Elektronikus számla küldése") with an attachment, when
// the company sends invoices as "PDF-XML": the invoice's tax-audit XML written into the mail's
// temporary folder; empty when the format is another or the file could not be made.
QString SzamlaXMLMelleklet(const EmailKuldesAdatok& adatok);
