#pragma once
// "Partner cím adatai": the customer's split address of one document (its address-split row),
// checked, optionally completed from the tax authority's taxpayer data and copied back into
// the partner record.
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>

#include "core/ui/ablak.h"

// Completes an address from a tax number (the online-reporting module's taxpayer lookup):
// "1" when it filled the values. Only tax number, street, town, postcode and country are
// changed. Without a lookup installed nothing is completed.
using AdoszambolCimkitolto = std::function<QString(QString& adoszam, QString& utca, QString& varos, QString& irsz,
                                                   QString& orszag, const QString& nev)>;
AdoszambolCimkitolto AdoszambolCimkitoltesCsere(AdoszambolCimkitolto uj);

class TCimModositasCommonForm : public TAblak {
  Q_OBJECT

 public:
  explicit TCimModositasCommonForm(int partnerId, QWidget* parent = nullptr);

  int PartnerID;

  void FormShow() override;
  void RendbenActExecute();
  bool PartnerCimAdatokSzinkronizalasa();
  void CBMaganszemelyClick();
  void EditSZLAVAROSExit();
  void EditSZLAIRSZExit();
  void EditADOSZAMExit();

  QLineEdit* EditSZLAORSZAG;
  QLineEdit* EditSZLAIRSZ;
  QLineEdit* EditSZLAVAROS;
  QLineEdit* EditSZLACIM;
  QLineEdit* EditADOSZAM;
  QLineEdit* EditEUAdoszam;
  QPlainTextEdit* MemoLent;
  QCheckBox* CBMaganszemely;
  QCheckBox* CBPartnerupdate;
  QPushButton* RendbenBtn;
  QPushButton* MegseBtn;
  QPushButton* HelpBtn;

 private:
  QString elozoIrsz_, elozoAdoszam_;
};

// Edits the customer part of the document's address-split row (a working table holding the
// document's one row). True when the row was changed.
bool BizonylatCimModositas(const QString& cimbontasTabla, int partnerId, const QString& ugyfelAdatok);
