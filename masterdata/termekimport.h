#pragma once
// "Új tételek beemelése Excel-ből": new products and services from the first sheet of an .xls
// workbook, or chosen fields (prices, for instance) of existing ones found by id, name or code.
#include <QSet>

#include "core/sqlhelpers.h"
#include "masterdata/importvarazslo.h"

class TTermekImportForm : public TImportVarazslo {
  Q_OBJECT

 public:
  // `mod`: 'U' new products, 'M' update of existing ones.
  explicit TTermekImportForm(QChar mod, QWidget* parent = nullptr);

  bool ImportalasVeglegesitese() override;

  QComboBox* TermekAzonCombo;  // update mode: 0 by id, 1 by name, 2 by code

 protected:
  QString StagingSelect() const override;
  void BeolvasasElott() override;
  bool Sorbeolvasas(int r, QVariantMap& sor) override;
  bool Tarolhato(const QVariantMap& sor) const override;
  QList<RegisterGrid::Oszlop> ElonezetOszlopok() const override;
  QVariant ElonezetErtek(const QString& mezo, const QVariant& ertek) const override;
  void FormShow() override;
  void Oldal1Mentes() override;

 private:
  bool arakLekepezve() const;
  bool UjTermekekIrasa(const QStringList& oszlopok);
  bool azonositas(int r, QVariantMap& sor, TAfakulcs& kulcs);
  bool bruttoHasznalat_ = false;
  bool nevTiltas_ = false;
  bool kodTiltas_ = false;
  QString alapMee_;
  TAfakulcs alapKulcs_;
  QSet<QString> nevek_, kodok_;  // of the rows staged so far (upper case)
  QHash<QString, TAfakulcs> afakulcsok_;  // VAT keys by the cell text, within one reading
};

// The wizard as its callers open it: mode "U" or "M"; true when rows were imported.
bool TermekImportMegnyitas(QWidget* szulo, const QString& mod);
