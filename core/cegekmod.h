#pragma once
// The company dialog: creates a company (its row, its database, its tables and, on request,
// rows copied from another company) or changes a company's name.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "platform/db/connection.h"

class AblakKeret;

class TCegekModForm : public QDialog {
 public:
  explicit TCegekModForm(QWidget* parent = nullptr);
  ~TCegekModForm() override;

  int CegID = 0;        // set before showing; 0 = a new company
  int MentettID = 0;    // the saved row's id

  void FormShow();
  bool EllenorzesOK();
  bool Adatmentes();
  void MentesActExecute();
  void CBAtvetClick();
  void CBAllapotAllitas();
  void AzonnaliBezarasTimer();
  void FormClose();
  void SzinekBeallitasa();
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

 protected:
  void showEvent(QShowEvent* e) override;
  void done(int r) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  bool ujCegLetrehozasa();
  void ujCegVisszavonasa(const QString& adatbazis, bool adatbazisVolt);
  QList<QCheckBox*> tablaDobozok() const;
  AblakKeret* keret_;
  int betoltottVerzio_ = 0;
  QString adatbazis_;
  bool megnyitva_ = false;
};
