#pragma once
// The company dialog: creates a company (its row, its database, its tables and, on request,
// rows copied from another company) or changes a company's name.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/ui/ablak.h"
#include "platform/db/connection.h"

class TCegekModForm : public TAblak {
  Q_OBJECT

 public:
  explicit TCegekModForm(QWidget* parent = nullptr);

  int CegID = 0;        // set before showing; 0 = a new company
  int MentettID = 0;    // the saved row's id

  void FormShow() override;
  bool EllenorzesOK();
  bool Adatmentes();
  void MentesActExecute();
  void CBAtvetClick();
  void CBAllapotAllitas();
  void AzonnaliBezarasTimer();
  void FormClose() override;
  // Copies one table of the source company into the new database; key "" keeps no ids.
  bool CopySQLTable(const QString& kulcs, const QString& tabla, const QString& felirat);

  QLineEdit* DBCegekCegnev;
  QGroupBox* GBAdatatvet;
  QCheckBox* CBAtvet;
  QComboBox* ForrasCegCombo;
  QCheckBox* CBTablaAFAKULCS;
  QCheckBox* CBTablaFIZMOD;
  QCheckBox* CBTablaCSOPORTOKP;
  QCheckBox* CBTablaCSOPORTOKT;
  QCheckBox* CBTablaIRSZ;
  QCheckBox* CBTablaMEGJEGYSABLON;
  QCheckBox* CBTablaUGYFEL;
  QCheckBox* CBTablaTERMEK;
  QCheckBox* CBTablaBEALLITASOK;
  QPushButton* MentesBtn;
  QPushButton* MegseBtn;

  db::Connection CegLetrehozConnection;
  db::Connection ForrasConnection;

 private:
  bool ujCegLetrehozasa();
  void ujCegVisszavonasa(const QString& adatbazis, bool adatbazisVolt);
  QList<QCheckBox*> tablaDobozok() const;
  int betoltottVerzio_ = 0;
  QString adatbazis_;
};
