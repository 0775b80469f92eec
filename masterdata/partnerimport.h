#pragma once
// "Partnerek beemelése Excel-ből": new partners from the first sheet of an .xls workbook, or
// chosen fields of existing partners addressed by their id.
#include "masterdata/importvarazslo.h"

class TPartnerImportForm : public TImportVarazslo {
  Q_OBJECT

 public:
  // `mod`: 'U' new partners, 'M' update of existing ones.
  explicit TPartnerImportForm(QChar mod, QWidget* parent = nullptr);

  bool ImportalasVeglegesitese() override;

 protected:
  QString StagingSelect() const override;
  void BeolvasasElott() override;
  bool Sorbeolvasas(int r, QVariantMap& sor) override;
  bool Tarolhato(const QVariantMap& sor) const override;
  QList<RegisterGrid::Oszlop> ElonezetOszlopok() const override;
  QVariant ElonezetErtek(const QString& mezo, const QVariant& ertek) const override;
  void MezokElerhetosege() override;

 private:
  QString alapOrszag_;
  bool szamlazasiMod_ = false;
};

// The wizard as its callers open it: mode "U" or "M"; true when rows were imported.
bool PartnerImportMegnyitas(QWidget* szulo, const QString& mod);
