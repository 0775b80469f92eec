/*
 * Builds the item list printout in four overrides of the base form: Oszlopok gives the columns at
 * fixed positions, FormCreate adds remark and partner elements below the row, OszlopLepesek fits
 * widths and the unit price to the settings, and SorLepesek decides which extra lines a data row
 * shows. They find each other's elements by name, so a renamed column or element has to change in
 * each place that looks it up. tig_ selects the certificate variant.
 */
#include "reports/teteleslistanyomtatas.h"

#include "core/common.h"
#include "core/mainform_state.h"
#include "core/dmunit.h"

namespace {
// Height of one text line in millimetres; a row's second and third lines start at kSor and 2 *
// kSor.
constexpr double kSor = 4.6;
constexpr double kSzel = 281;  // printable width of the landscape list
ListaOszlop oszlop(const char* nev, const QString& felirat, const char* mezo, double bal, double szel,
                   Qt::Alignment ig = Qt::AlignLeft, ListaTizedes t = ListaTizedes::Nincs, ListaOsszeg o = ListaOsszeg::Nincs) {
  ListaOszlop c;
  c.nev = QString::fromLatin1(nev);
  c.felirat = felirat;
  c.mezo = QString::fromLatin1(mezo);
  c.bal = bal;
  c.szelesseg = szel;
  c.igazitas = ig;
  c.tizedes = t;
  c.osszeg = o;
  return c;
}
}  // namespace

TTetelesListaNyomtatasForm::TTetelesListaNyomtatasForm(ListaNyomtatasTag tag, ListaNyomtatasForras forras, bool tig,
                                                       QWidget* parent)
    : TListaNyomtatasForm(std::move(tag), std::move(forras), parent), tig_(tig) {}

QList<ListaOszlop> TTetelesListaNyomtatasForm::Oszlopok() const {
  const auto R = Qt::AlignRight, C = Qt::AlignHCenter;
  QList<ListaOszlop> l;
  if (tig_) {
    l << oszlop("FEJID", QStringLiteral("Sorsz."), "FEJID", 0, 14, R)
      << oszlop("KELT", QStringLiteral("Teljesítés"), "KELT", 16, 22, C)
      << oszlop("TERMEKNEV", QStringLiteral("Termék neve"), "TERMEKNEV", 40, 40);
  } else {
    l << oszlop("SZAMLASZAM", QStringLiteral("Számlaszám"), "SZAMLASZAM", 0, 25)
      << oszlop("KELT", QStringLiteral("Kelt"), "KELT", 26, 20, C)
      << oszlop("TERMEKNEV", QStringLiteral("Szolgáltatás/cikk neve"), "TERMEKNEV", 47, 33);
  }
  // Has to stand here, while the product name is still the last entry of either branch. The name
  // ends at 80 in both (40 + 40 or 47 + 33), just before the product code at 81.
  l.back().nyulik = true;
  l << oszlop("TERMEKKOD", QStringLiteral("Termékkód"), "TERMEKKOD", 81, 25)
    << oszlop("VTSZ", tig_ ? QStringLiteral("Vtsz/Szj/Teszor") : QStringLiteral("Vtsz/Szj/Tesz."), "VTSZ", 107, 18)
    << oszlop("MENNYISEG", tig_ ? QStringLiteral("Menny.") : QStringLiteral("Mennyiség"), "MENNYISEG", 126, 18, R,
              ListaTizedes::Mennyiseg, ListaOsszeg::Mennyiseg)
    << oszlop("MEE", QStringLiteral("Mee."), "MEE", 145, 12, Qt::AlignLeft, ListaTizedes::Nincs, ListaOsszeg::Mee)
    << oszlop("KEDVEZMENY", QStringLiteral("Kedv."), "KEDVEZMENY", 158, 14, R);
  // Named EGYSEGAR and not after its field, because OszlopLepesek may switch the field to the
  // gross price. The left edge of 0 is replaced below.
  const ListaOszlop ar = oszlop("EGYSEGAR", QStringLiteral("Egységár"), "EGYSEGARNETTO", 0, 22, R, ListaTizedes::Egysegar);
  const ListaOszlop afakulcs = oszlop("AFAKULCS", QStringLiteral("ÁFA"), "AFAKULCS", 0, 12, C);
  ListaOszlop elso = tig_ ? afakulcs : ar, masodik = tig_ ? ar : afakulcs;
  elso.bal = 173;
  // Both orders fill the same space: price first puts the rate at 173 + 22 + 1 = 196, rate first
  // puts the price at 173 + 12 + 1 = 186, and either way the pair ends at 208, before the net
  // amount at 209.
  masodik.bal = elso.bal + elso.szelesseg + 1;
  l << elso << masodik;
  // The VAT rate's caption "ÁFA" is no money caption: it keeps its text.
  l << oszlop("NETTO", QStringLiteral("Nettó"), "NETTO", 209, 24, R, ListaTizedes::Penz, ListaOsszeg::Netto)
    << oszlop("AFA", QStringLiteral("ÁFA"), "AFA", 234, 22, R, ListaTizedes::Penz, ListaOsszeg::Afa)
    << oszlop("BRUTTO", QStringLiteral("Bruttó"), "BRUTTO", 257, 24, R, ListaTizedes::Penz, ListaOsszeg::Brutto);
  return l;
}

void TTetelesListaNyomtatasForm::FormCreate() {
  // Comes first, because the bands and OsszesenFelirat are used below without a null test and have
  // to exist by then.
  TListaNyomtatasForm::FormCreate();
  report::Band& sor = *ppReport2.band(report::BandKind::Detail);
  // On the invoice list the remark and the partner share the second line, from 47 to 125 and from
  // 126 to 281.
  report::Element& megj = sor.addField(QStringLiteral("MEGJEGYZES"), {47, kSor, 78, kSor}, QStringLiteral("MEGJEGYZES"));
  megj.font.italic = true;
  megj.stretch = true;
  report::Element& partner = sor.addField(QStringLiteral("UGYFELNEV"), {126, kSor, kSzel - 126, kSor}, QStringLiteral("UGYFELNEV"));
  partner.stretch = true;
  if (tig_) {
    megj.rect = QRectF(40, kSor, kSzel - 40, kSor);
    partner.rect = QRectF(40, 2 * kSor, kSzel - 40, kSor);
    partner.shiftWith = QStringLiteral("MEGJEGYZES");
  }
  for (report::Element* e : {&megj, &partner}) e->font.pointSize = 9;
  report::Band& ossz = *ppReport2.band(report::BandKind::Summary);
  report::Element* felirat = ossz.find(QStringLiteral("OsszesenFelirat"));
  // Spans 85 to 125, ending 1 mm before the quantity total at 126; the certificate's second
  // caption likewise ends at 208, before the net total at 209.
  felirat->rect = QRectF(126 - 41, 1, 40, kSor);
  felirat->align = Qt::AlignRight | Qt::AlignTop;
  if (tig_) {
    report::Element& vegossz = ossz.addText(QStringLiteral("VegosszesenFelirat"), {209 - 36, 1, 35, kSor}, QStringLiteral("Végösszesen:"));
    vegossz.font.bold = true;
    vegossz.font.pointSize = 9;
    vegossz.align = Qt::AlignRight | Qt::AlignTop;
  }
}

void TTetelesListaNyomtatasForm::OszlopLepesek() {
  report::Band& fej = *ppReport2.band(report::BandKind::PageHeader);
  report::Band& sor = *ppReport2.band(report::BandKind::Detail);
  const bool kod = BeallitasOlvas(QStringLiteral("Termékkód rögzítése"), QStringLiteral("0")) == QLatin1String("1");
  const bool vtsz = BeallitasOlvas(QStringLiteral("VTSZ rögzítése"), QStringLiteral("0")) == QLatin1String("1");
  // Heading and cell sit in different bands, the heading under the column's name plus Felirat, and
  // are returned as a pair. They are used untested, so the columns asked for here must stay in
  // Oszlopok.
  auto par = [&](const QString& nev) { return std::make_pair(fej.find(nev + QStringLiteral("Felirat")), sor.find(nev)); };
  auto [kodF, kodM] = par(QStringLiteral("TERMEKKOD"));
  auto [vtszF, vtszM] = par(QStringLiteral("VTSZ"));
  auto [nevF, nevM] = par(QStringLiteral("TERMEKNEV"));
  auto [mennyF, mennyM] = par(QStringLiteral("MENNYISEG"));
  kodF->visible = kodM->visible = kod;
  vtszF->visible = vtszM->visible = vtsz;
  // The product name fills the gap up to the next column shown, 1 mm before it.
  auto vegeEddig = [](report::Element* e, double jobb) { e->rect.setWidth(std::max(1.0, jobb - 1 - e->rect.left())); };
  // On the invoice list the name starts at 47: it is 33 wide when the code is shown, 59 with VTSZ
  // alone (107 - 1 - 47) and 78 with neither. The code itself widens from 25 to 44 when VTSZ is
  // off.
  if (kod) {
    vegeEddig(nevF, kodF->rect.left());
    vegeEddig(kodF, vtsz ? vtszF->rect.left() : mennyF->rect.left());
    kodM->rect.setWidth(kodF->rect.width());
  } else {
    vegeEddig(nevF, vtsz ? vtszF->rect.left() : mennyF->rect.left());
  }
  nevM->rect.setWidth(nevF->rect.width());

  sor.find(QStringLiteral("KEDVEZMENY"))->mask = QStringLiteral("#,###0.00%");
  auto [arF, arM] = par(QStringLiteral("EGYSEGAR"));
  // A source without oszlopLathato counts as net, matching the field preset in Oszlopok.
  const bool netto = !Forras().oszlopLathato || Forras().oszlopLathato(QStringLiteral("EGYSEGARNETTO"));
  arF->text = netto ? QStringLiteral("Egységár") : QStringLiteral("Br. egységár");
  arM->field = netto ? QStringLiteral("EGYSEGARNETTO") : QStringLiteral("EGYSEGARBRUTTO");
  if (tig_) {
    // "Összesen:" only with the quantity total it stands before.
    ppReport2.band(report::BandKind::Summary)->find(QStringLiteral("OsszesenFelirat"))->visible =
        !Forras().kozosMee.trimmed().isEmpty();
  }
}

// Works on elements shared by the rows, so visibility is set both ways; a remark hidden for one
// row would otherwise stay hidden for the next.
void TTetelesListaNyomtatasForm::SorLepesek(report::Band& sor, const report::Context& c) {
  report::Element* megj = sor.find(QStringLiteral("MEGJEGYZES"));
  report::Element* partner = sor.find(QStringLiteral("UGYFELNEV"));
  megj->visible = Opcio(QStringLiteral("_megjegyzés"))->isChecked() && !c.value(QStringLiteral("MEGJEGYZES")).toString().trimmed().isEmpty();
  partner->visible = Opcio(QStringLiteral("_partner"))->isChecked();
  // Without a remark the partner moves up from 9.2 to 4.6 and leaves no empty line.
  if (tig_) partner->rect.moveTop(megj->visible ? 2 * kSor : kSor);
}
