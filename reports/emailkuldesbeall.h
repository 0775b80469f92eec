#pragma once
// The outgoing-mail account of the current user for the current company.
#include <QString>
#include <QStringList>

#include <QPushButton>  // complete type for the base class's button pointer

#include "core/ui/ablak.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

class TEmailKuldesBeallForm : public TAblak {
  Q_OBJECT

 public:
  explicit TEmailKuldesBeallForm(QWidget* parent = nullptr);

  // The servers of the list (the custom entry last) and the mail domains with their server.
  static const QStringList& Kiszolgalok();
  static const QList<QPair<QString, QString>>& DomainKiszolgaloBeallitas();
  static QString EgyeniKiszolgalo() { return QStringLiteral("Egyéni (írja be ide!)"); }
  static const QStringList& Kodolasok();

  QGroupBox* GroupBoxKiszolgalo;
  QGroupBox* GroupBoxFelado;
  QGroupBox* GroupBoxEgyeb;
  QComboBox* ComboHost;
  QLineEdit* EditUsername;
  QLineEdit* EditPassword;
  QLineEdit* EditPort;
  QLineEdit* EditTimeOut;
  QCheckBox* CBHitelesites;
  QCheckBox* CBSSL;
  QComboBox* TLSCombo;
  QLabel* TLSMegjegyzes;
  QLineEdit* EditFromAddress;
  QLineEdit* EditFromName;
  QLineEdit* EditTitkosMasolat;
  QPushButton* AlairasBtn;
  QComboBox* ComboKodolas;
  QPushButton* OkBtn;
  QPushButton* MegseBtn;

  // The signature being edited (rich text).
  QString Alairas;

  void FormShow() override;
  bool EllenorzesOK();
  void RendbenActExecute();
  void ComboHostClick();
  void CBSSLClick();
  void EditFromAddressExit();
  void AlairasBtnClick();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void kiszolgaloValasztas(const QString& host);
};
