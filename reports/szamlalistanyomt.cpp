/*
 * Prints the invoice register's open list straight from its grid. SzamlanyilvForras wraps the
 * register form in a data source and copies its totals, row count and filter text beside it; the
 * form class then adds the columns and an optional state remark under each row. The rows are not
 * copied, so the register form must outlive the printout and its list should not change meanwhile.
 */
#include "reports/szamlalistanyomt.h"

#include <QLabel>

#include "invoicing/szamlanyilv.h"

namespace {
// The register's rows as they stand in its grid, read page by page as the report walks them.
class SzamlanyilvAdatok : public report::DataSource {
 public:
  explicit SzamlanyilvAdatok(TSzamlanyilvForm& f) : f_(f) {}
  int rowCount() const override { return f_.SorokSzama(); }
  QVariant value(int row, const QString& field) const override {
    // The state remark comes from the register's Szamitott, not from the grid's Ertek like the
    // other fields.
    if (field.compare(QLatin1String("ALLAPOT"), Qt::CaseInsensitive) == 0) return f_.Szamitott(row, QStringLiteral("ALLAPOT"));
    const QString m = field.toUpper();
    const QVariant v = f_.wwDBGrid1->Ertek(row, m);
    // Dates are cut to the day, without a time part. A null is passed on as an empty QVariant,
    // because toDate would turn it into a QVariant holding an invalid date.
    if (m == QLatin1String("KELT") || m == QLatin1String("TELJESITES") || m == QLatin1String("ESEDEKESSEG") ||
        m == QLatin1String("KIEGYENLITES"))
      return v.isNull() ? QVariant() : QVariant(v.toDate());
    return v;
  }

 private:
  TSzamlanyilvForm& f_;
};
}  // namespace

ListaNyomtatasForras SzamlanyilvForras(TSzamlanyilvForm& f) {
  ListaNyomtatasForras l;
  l.adatok = std::make_shared<SzamlanyilvAdatok>(f);
  l.szurt = f.szurtlistajelzo->isVisible();
  l.szuroLeiras = f.SzuresLeiras;
  l.sorokSzama = f.SorokSzama();
  l.netto = f.Osszeg(QStringLiteral("NETTO"));
  l.afa = f.Osszeg(QStringLiteral("AFA"));
  l.brutto = f.Osszeg(QStringLiteral("BRUTTO"));
  l.kintlevoseg = f.Osszeg(QStringLiteral("KINTLEVOSEG"));
  // The lambda keeps the bare grid pointer, so it may be called only while the register form
  // exists.
  RegisterGrid* g = f.wwDBGrid1;
  l.vezerlokEngedelyezese = [g](bool be) { g->setEnabled(be); };
  return l;
}

ListaNyomtatasTag TSzamlalistanyomtForm::Tag() {
  return {QStringLiteral("SzamlalistanyomtForm"),
          QStringLiteral("Számlák lista nyomtatása"),
          QStringLiteral("Számlák listája"),
          report::Orientation::Landscape,
          QStringLiteral("Számlanyilvántartás"),
          {{QStringLiteral("CBSzamlaAllapot"), QStringLiteral("Megjegyzés megjelenítése (pl. lejárt kintlévőség, helyesbített számla, stb.) "), QStringLiteral("_számla_állapot"), QStringLiteral("0"), QString()}},
          QStringLiteral(" számla )"),
          QStringLiteral("SZAMLALISTA_NYOMTATAS"),
          ListaTizedes::Vegosszeg,
          QStringLiteral("szamlaklista_nyomtatas.htm")};
}

namespace {
constexpr double kSor = 4.6;
// One name serves as both column name and data field. Only a column with a total gets the money
// decimals; the others keep the default of ListaOszlop.
ListaOszlop oszlop(const char* nev, const char* felirat, double bal, double szel, Qt::Alignment ig = Qt::AlignLeft,
                   ListaOsszeg o = ListaOsszeg::Nincs) {
  ListaOszlop c;
  c.nev = c.mezo = QString::fromLatin1(nev);
  c.felirat = QString::fromUtf8(felirat);
  c.bal = bal;
  c.szelesseg = szel;
  c.igazitas = ig;
  if (o != ListaOsszeg::Nincs) c.tizedes = ListaTizedes::Penz;
  c.osszeg = o;
  return c;
}
}  // namespace

QList<ListaOszlop> TSzamlalistanyomtForm::Oszlopok() const {
  const auto R = Qt::AlignRight, C = Qt::AlignHCenter;
  QList<ListaOszlop> l;
  l << oszlop("SZAMLASZAM", "Számlaszám", 0, 24) << oszlop("UGYFELNEV", "Partner neve", 25, 55);
  // This must follow the partner name directly, while back() still refers to that column.
  l.back().nyulik = true;
  l << oszlop("FIZETESIMOD", "Fizetési mód", 81, 22) << oszlop("KELT", "Kelt", 104, 18, C)
    << oszlop("TELJESITES", "Teljesítés", 123, 18, C) << oszlop("ESEDEKESSEG", "Fiz. hat.", 142, 18, C)
    << oszlop("KIEGYENLITES", "Kiegy.", 161, 18, C) << oszlop("NETTO", "Nettó", 180, 24, R, ListaOsszeg::Netto)
    << oszlop("AFA", "ÁFA", 205, 22, R, ListaOsszeg::Afa) << oszlop("BRUTTO", "Bruttó", 228, 26, R, ListaOsszeg::Brutto)
    << oszlop("KINTLEVOSEG", "Kintlévőség", 255, 26, R, ListaOsszeg::Kintlevoseg);
  return l;
}

void TSzamlalistanyomtForm::FormCreate() {
  TListaNyomtatasForm::FormCreate();
  // The remark sits one line height down, from 104 to 104 + 177 = 281 mm, which is also the right
  // edge of the last column (255 + 26). SorLepesek finds it by the element name given here.
  report::Element& allapot =
      ppReport2.band(report::BandKind::Detail)->addField(QStringLiteral("ALLAPOT"), {104, kSor, 177, kSor}, QStringLiteral("ALLAPOT"));
  allapot.font.pointSize = 9;
  allapot.font.italic = true;
}

void TSzamlalistanyomtForm::SorLepesek(report::Band& sor, const report::Context& c) {
  // The same element serves each row, so its visibility is set both ways every time; otherwise one
  // row's setting would carry over to the next. The remark is read only when the box is ticked,
  // and one made of spaces counts as blank.
  if (report::Element* e = sor.find(QStringLiteral("ALLAPOT")))
    e->visible = Opcio(QStringLiteral("_számla_állapot"))->isChecked() &&
                 !c.value(QStringLiteral("ALLAPOT")).toString().trimmed().isEmpty();
}
