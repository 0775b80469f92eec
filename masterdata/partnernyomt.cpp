#include "masterdata/partnernyomt.h"

#include <QLabel>

#include "masterdata/partnernyilv.h"

namespace {
// The register's rows with the computed billing address "6720 Szeged, Fő u. 1.".
class PartnerSorok : public report::DataSource {
 public:
  PartnerSorok(const RegisterGrid* racs) : racs_(racs) {}
  int rowCount() const override { return racs_->SorokSzama(); }
  QVariant value(int row, const QString& field) const override {
    if (field.compare(QLatin1String("SZAMLAZASICIM"), Qt::CaseInsensitive) == 0) {
      const QString irszVaros = (racs_->Ertek(row, QStringLiteral("SZLAIRSZ")).toString() + ' ' +
                                 racs_->Ertek(row, QStringLiteral("SZLAVAROS")).toString()).trimmed();
      const QString cim = racs_->Ertek(row, QStringLiteral("SZLACIM")).toString().trimmed();
      return irszVaros.isEmpty() || cim.isEmpty() ? irszVaros + cim : irszVaros + QStringLiteral(", ") + cim;
    }
    return racs_->Ertek(row, field);
  }

 private:
  const RegisterGrid* racs_;
};
}  // namespace

ListaNyomtatasTag TPartnernyomtForm::Tag() {
  return {QStringLiteral("PartnernyomtForm"),
          QStringLiteral("Partnernyilvántartás nyomtatása"),
          QStringLiteral("Partnernyilvántartás"),
          report::Orientation::Portrait,
          QStringLiteral("Partnernyilvántartás"),
          {},
          QStringLiteral(" partner )"),
          QStringLiteral("PARTNERLISTA_NYOMTATAS"),
          ListaTizedes::Vegosszeg,
          QStringLiteral("partnernyilvantartas_nyomtatas.htm")};
}

QList<ListaOszlop> TPartnernyomtForm::Oszlopok() const {
  return {{QStringLiteral("KOD"), QStringLiteral("Kód"), QStringLiteral("ID"), 0, 14, Qt::AlignRight},
          {QStringLiteral("NEV"), QStringLiteral("Név"), QStringLiteral("SZLANEV"), 16, 64, Qt::AlignLeft, ListaTizedes::Nincs,
           ListaOsszeg::Nincs, true},
          {QStringLiteral("CIM"), QStringLiteral("Számlázási cím"), QStringLiteral("SZAMLAZASICIM"), 82, 70, Qt::AlignLeft,
           ListaTizedes::Nincs, ListaOsszeg::Nincs, true},
          {QStringLiteral("TELEFON"), QStringLiteral("Telefon"), QStringLiteral("TELEFON"), 154, 32, Qt::AlignLeft}};
}

ListaNyomtatasForras PartnerNyomtatasForras(TPartnernyilvForm& lista) {
  ListaNyomtatasForras f;
  f.adatok = std::make_shared<PartnerSorok>(lista.wwDBGrid1);
  f.szurt = lista.szurtlistajelzo->isVisible();
  f.szuroLeiras = lista.SzuresLeiras;
  f.sorokSzama = lista.SorokSzama();
  f.vezerlokEngedelyezese = [&lista](bool be) { lista.wwDBGrid1->setUpdatesEnabled(be); };
  return f;
}
