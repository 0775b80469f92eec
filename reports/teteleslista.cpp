/*
 * Holds the behaviour the two item lists share: it prepares a window's grid, buttons and menus,
 * writes the first half of the working table's SQL, and finishes the screen once that table is
 * filled. For a build the window calls OszlopokBeallitasa and TetelSelect, creates the table, then
 * calls Elkeszult. Elkeszult leaves the common unit and quantity total in two fields that the
 * export methods and NyomtatasiForras read, so those belong after a finished build. The flag tig_
 * chooses between invoice and certificate columns.
 */
#include "reports/teteleslista.h"

#include <QLabel>

#include "core/common.h"
#include "core/common_kerekites.h"
#include "core/common_megjelenes.h"
#include "core/dmunit.h"
#include "core/jogosultsag.h"
#include "core/mainform_state.h"
#include "core/ui/ablaknyitok.h"
#include "platform/db/connection.h"
#include "reports/forgalmilista.h"

namespace {
// A missing setting reads as "0", so the column that depends on it stays off unless the value is
// exactly "1".
bool Beallitva(const char* kulcs) {
  return BeallitasOlvas(QString::fromUtf8(kulcs), QStringLiteral("0")) == QLatin1String("1");
}

// Moves a visible column the stored layout does not name right after its anchor column.
void Mogeje(RegisterGrid& g, const QString& tarolt, const QString& mezo, const QString& horgony) {
  // The name is searched as plain text in the stored layout, ignoring case; a hit keeps the user's
  // own order.
  if (tarolt.contains(mezo, Qt::CaseInsensitive)) return;
  const QList<RacsMezo> m = g.mezok();
  // hol ends as -1 for a column the grid lacks and -2 for a hidden one; both stop the move below,
  // as does a missing anchor.
  int hol = -1, h = -1;
  for (int i = 0; i < m.size(); ++i) {
    if (m[i].nev.compare(mezo, Qt::CaseInsensitive) == 0) hol = m[i].lathato ? i : -2;
    if (m[i].nev.compare(horgony, Qt::CaseInsensitive) == 0) h = i;
  }
  if (hol < 0 || h < 0) return;
  // Taking out a column that stands before the anchor shifts the anchor. With the column at 1 and
  // the anchor at 3, the anchor slides to 2 and the target is 3; with the column at 5 the anchor
  // stays and the target is 4.
  g.mezoIndex(mezo, hol < h ? h : h + 1);
}
}  // namespace

// Needs a window whose TListaAblak part is already built, because it adds buttons and reaches into
// the grid. The lambdas keep this, so the object has to live as long as the window's signals can
// fire; the certificate list meets both by inheriting from the two classes, window first.
TTetelesListaResz::TTetelesListaResz(TListaAblak& lista, const QString& hivoNev, bool tig)
    : l_(lista), hivoNev_(hivoNev), tig_(tig) {
  using F = TListaAblak::MezoFajta;
  // Line amounts and unit prices, each shown and exported with the decimals of its kind.
  for (const char* m : {"NETTO", "AFA", "BRUTTO"}) l_.MezoFajtaja(QString::fromLatin1(m), F::Reszosszeg);
  for (const char* m : {"EGYSEGARNETTO", "EGYSEGARBRUTTO"}) l_.MezoFajtaja(QString::fromLatin1(m), F::Egysegar);
  l_.MezoFajtaja(QStringLiteral("MENNYISEG"), F::Szam);
  l_.MezoFajtaja(QStringLiteral("KEDVEZMENY"), F::Szazalek);
  l_.MezoFajtaja(QStringLiteral("KELT"), F::Datum);
  l_.MezoFajtaja(QStringLiteral("SZAMLASZAM"), F::Szoveg);

  // Quantities with their decimals, the discount as a percent and the issue date as a date
  // whatever form the engine gives it in; the amounts take their decimals from their kinds.
  l_.wwDBGrid1->Modell()->megjelenites = [](int, const QString& nev, const QVariant& v) -> QVariant {
    // An invalid QVariant means no text from here; fields without a rule below and unreadable
    // dates get the same answer.
    if (v.isNull()) return QVariant();
    const QString mezo = nev.toUpper();
    const TMainFormState& s = Munkamenet();
    if (mezo == QLatin1String("MENNYISEG")) return SzamFormaz(s.MennyisegTizedes, v.toDouble());
    if (mezo == QLatin1String("KEDVEZMENY")) return SzamFormaz(2, v.toDouble()) + '%';
    if (mezo == QLatin1String("KELT")) {
      // A textual date is cut to its first ten characters, so yyyy-MM-dd hh:mm:ss parses without
      // its time part.
      const QDate d = v.metaType().id() == QMetaType::QString ? QDate::fromString(v.toString().left(10), Qt::ISODate) : v.toDate();
      return d.isValid() ? QVariant(d.toString(QStringLiteral("yyyy.MM.dd."))) : QVariant();
    }
    return QVariant();
  };

  const QString termek = tig_ ? QStringLiteral("Termék") : QStringLiteral("Szolgáltatás/cikk");
  const QString bizonylat =
      tig_ ? QStringLiteral("Teljesítési igazolás további adatai") : QStringLiteral("Számla további adatai");
  BizonylatBtn = l_.Gomb(QStringLiteral("BizonylatBtn"), tig_ ? QStringLiteral("Igazolás [Enter]") : QStringLiteral("Számla [Enter]"),
                         QKeySequence(), QStringLiteral("blueelokep"));
  BizonylatBtn->setToolTip(bizonylat);
  // BizonylatActExecute is pure virtual, so the constructor only connects it; the derived part
  // does not exist yet at this point.
  QObject::connect(BizonylatBtn, &QPushButton::clicked, &l_, [this] { BizonylatActExecute(); });
  BizonylatAct = new QAction(bizonylat, &l_);
  QObject::connect(BizonylatAct, &QAction::triggered, &l_, [this] { BizonylatActExecute(); });
  PartnerAdatlapAct = ListaMuvelet(l_, QStringLiteral("Partner adatlapjának megtekintése"), QKeySequence(Qt::CTRL | Qt::Key_P),
                                   [this] { PartnerAdatlapActExecute(); });
  TermekAdatlapAct = ListaMuvelet(l_, termek + QStringLiteral(" adatlapjának megtekintése"), QKeySequence(Qt::CTRL | Qt::Key_A),
                                  [this] { TermekAdatlapActExecute(); });
  EgyebPopup = MuveletMenu(&l_, QStringLiteral("Egyéb funkciók:"), {PartnerAdatlapAct, TermekAdatlapAct});
  EgyebPopup->setObjectName(QStringLiteral("EgyebPopup"));
  RacsPopup = MuveletMenu(&l_, QStringLiteral("Tételhez kapcsolódó műveletek:"), {BizonylatAct, nullptr, PartnerAdatlapAct, TermekAdatlapAct});
  RacsPopup->setObjectName(QStringLiteral("RacsPopup"));
  l_.wwDBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  // The position arrives in viewport coordinates, as in Qt's scroll areas, so it is mapped through
  // the viewport and not through the grid itself.
  QObject::connect(l_.wwDBGrid1, &QWidget::customContextMenuRequested, &l_,
                   [this](const QPoint& p) { RacsPopup->popup(l_.wwDBGrid1->viewport()->mapToGlobal(p)); });
  EgyebBtn = l_.Gomb(QStringLiteral("EgyebBtn"), QStringLiteral("Egyéb [F12]"), QKeySequence(Qt::Key_F12), QStringLiteral("MenuKep"));
  QObject::connect(EgyebBtn, &QPushButton::clicked, &l_, [this] { GombMenu(EgyebPopup, EgyebBtn); });
}

// A missing setting counts as "0" and gives net prices. The grid columns and the printout source
// both ask this method, which keeps them on the same kind of price.
bool TTetelesListaResz::NettoEgysegar() const {
  return BeallitasOlvas(QStringLiteral("Bruttóár használat"), QStringLiteral("0")) == QLatin1String("0");
}

// Returns the text up to the from clause, with a trailing space; the caller adds from with the
// aliases szt for the line and sz for its header. The upper-case aliases are the field names that
// the grid, footer and printout look up, so renaming one affects those too.
QString TTetelesListaResz::TetelSelect() const {
  const TMainFormState& s = Munkamenet();
  const QString q = QString::number(s.MennyisegTizedes), u = QString::number(s.EgysegarTizedes), r = QString::number(s.ReszosszegTizedes);
  const QString bizonylat = tig_ ? QStringLiteral("szt.fejid, szt.id) as SORREND, szt.fejid as FEJID, ")
                                 : QStringLiteral("sz.szamlaszam, szt.id) as SORREND, sz.szamlaszam as SZAMLASZAM, ");
  // The VAT rate's short name comes from a subselect, so a line whose rate is not in AFAKULCS
  // stays in the list with a null, where an inner join would lose it.
  return QStringLiteral("select row_number() over (order by ") + bizonylat +
         QStringLiteral(
             "sz.ugyfelid as UGYFELID, sz.ugyfelnev as UGYFELNEV, sz.kelt as KELT, szt.id as ID, szt.termekid as TERMEKID, "
             "szt.termeknev as TERMEKNEV, szt.termekkod as TERMEKKOD, szt.vtsz as VTSZ, szt.mee as MEE, "
             "round(cast(szt.mennyiseg as numeric(19,6)),%1) as MENNYISEG, round(szt.egysegarnetto,%2) as EGYSEGARNETTO, "
             "round(szt.egysegarbrutto,%2) as EGYSEGARBRUTTO, round(szt.netto,%3) as NETTO, round(szt.afa,%3) as AFA, "
             "round(szt.brutto,%3) as BRUTTO, szt.kedvezmeny as KEDVEZMENY, substr(szt.megjegyzes,1,255) as MEGJEGYZES, "
             "(select a.rovidnev from AFAKULCS a where a.id=szt.afakod) as AFAKULCS ")
             .arg(q, u, r);
}

// Rebuilds the list from the current settings, so a changed setting shows at the next build. The
// working table holds the code, VTSZ and both prices regardless.
void TTetelesListaResz::OszlopokBeallitasa() {
  QList<RegisterGrid::Oszlop> o;
  if (tig_)
    o << RegisterGrid::Oszlop{QStringLiteral("FEJID"), QStringLiteral("Sorszám"), 9}
      << RegisterGrid::Oszlop{QStringLiteral("KELT"), QStringLiteral("Teljesítés"), 13};
  else
    o << RegisterGrid::Oszlop{QStringLiteral("SZAMLASZAM"), QStringLiteral("Számlaszám"), 15}
      << RegisterGrid::Oszlop{QStringLiteral("KELT"), QStringLiteral("Számla kelte"), 13};
  o << RegisterGrid::Oszlop{QStringLiteral("UGYFELNEV"), QStringLiteral("Partner neve"), 20}
    << RegisterGrid::Oszlop{QStringLiteral("TERMEKNEV"), tig_ ? QStringLiteral("Termék neve") : QStringLiteral("Szolgáltatás/cikk neve"), 22};
  if (Beallitva("Termékkód rögzítése")) o << RegisterGrid::Oszlop{QStringLiteral("TERMEKKOD"), QStringLiteral("Termékkód"), 12};
  if (Beallitva("VTSZ rögzítése")) o << RegisterGrid::Oszlop{QStringLiteral("VTSZ"), QStringLiteral("Vtsz/Szj/Teszor"), 10};
  o << RegisterGrid::Oszlop{QStringLiteral("MENNYISEG"), QStringLiteral("Mennyiség"), 11}
    << RegisterGrid::Oszlop{QStringLiteral("MEE"), QStringLiteral("Mee."), 5}
    << RegisterGrid::Oszlop{QStringLiteral("KEDVEZMENY"), QStringLiteral("Kedv."), 9};
  if (NettoEgysegar())
    o << RegisterGrid::Oszlop{QStringLiteral("EGYSEGARNETTO"), QStringLiteral("Egységár"), 12};
  else
    o << RegisterGrid::Oszlop{QStringLiteral("EGYSEGARBRUTTO"), QStringLiteral("Br. egységár"), 12};
  o << RegisterGrid::Oszlop{QStringLiteral("AFAKULCS"), QStringLiteral("ÁFA"), 5}
    << RegisterGrid::Oszlop{QStringLiteral("NETTO"), QStringLiteral("Nettó"), 13}
    << RegisterGrid::Oszlop{QStringLiteral("AFA"), QStringLiteral("Áfa"), 12}
    << RegisterGrid::Oszlop{QStringLiteral("BRUTTO"), QStringLiteral("Bruttó"), 13}
    << RegisterGrid::Oszlop{QStringLiteral("MEGJEGYZES"), QStringLiteral("Megjegyzés (részlet)"), 30};
  l_.wwDBGrid1->Oszlopok(o);
}

void TTetelesListaResz::Elkeszult(const QString& tarolt, db::Connection& c, const QString& tabla) {
  RegisterGrid& g = *l_.wwDBGrid1;
  // The product code goes last, so that a first layout reads name, code, VTSZ.
  Mogeje(g, tarolt, QStringLiteral("EGYSEGARNETTO"), QStringLiteral("KEDVEZMENY"));
  // The grid shows just one of the two unit prices, so Mogeje returns without a move for the
  // other.
  Mogeje(g, tarolt, QStringLiteral("EGYSEGARBRUTTO"), QStringLiteral("KEDVEZMENY"));
  Mogeje(g, tarolt, QStringLiteral("VTSZ"), QStringLiteral("TERMEKNEV"));
  Mogeje(g, tarolt, QStringLiteral("TERMEKKOD"), QStringLiteral("TERMEKNEV"));

  // The quantity adds up only while every row has the first row's unit (trimmed, upper-cased).
  KozosMee.clear();
  // Cleared first, so that an empty list, a failed query or mixed units do not keep the previous
  // build's unit and total.
  MennyisegOsszeg = 0;
  // coalesce is needed because count(distinct) passes over nulls: "db" and " DB " give 1, "db" and
  // null give 2. Rows that are all blank also give 1, hence the extra test on the unit text. The
  // sum runs over the table's rounded quantities: with two decimals, two lines of 0.333 add up to
  // 0.66.
  if (l_.SorokSzama() > 0)
    if (auto q = c.select(QStringLiteral("select count(distinct upper(trim(coalesce(MEE,'')))), max(trim(MEE)), sum(MENNYISEG) from ") + tabla);
        q && q->next() && q->value(0).toInt() == 1 && !q->value(1).toString().trimmed().isEmpty()) {
      KozosMee = q->value(1).toString().trimmed();
      MennyisegOsszeg = q->value(2).toDouble();
    }
  const TMainFormState& m = Munkamenet();
  for (const char* mezo : {"NETTO", "AFA", "BRUTTO"})
    l_.LablecIras(QString::fromLatin1(mezo),
                  SzamFormaz(m.ReszosszegTizedes, l_.Osszeg(QString::fromLatin1(mezo))) + QStringLiteral(" Ft"));
  l_.LablecIras(QStringLiteral("MENNYISEG"), KozosMee.isEmpty() ? QString() : SzamFormaz(m.MennyisegTizedes, MennyisegOsszeg));
  l_.LablecIras(QStringLiteral("MEE"), KozosMee, Qt::AlignLeft);
}

// The quantity is decided by name, as its kind is Szam and would fail the test at the end.
bool TTetelesListaResz::ExportOsszegzettTetel(const QString& mezo, TListaAblak::MezoFajta f) const {
  // The line amounts are summed, never the unit prices; the quantity while the unit is common.
  if (mezo.compare(QLatin1String("MENNYISEG"), Qt::CaseInsensitive) == 0) return !KozosMee.isEmpty();
  return f == TListaAblak::MezoFajta::Reszosszeg;
}

QString TTetelesListaResz::ExportOsszegSzovegTetel(const QString& mezo) const {
  return mezo.compare(QLatin1String("MEE"), Qt::CaseInsensitive) == 0 ? KozosMee : QString();
}

void TTetelesListaResz::PartnerAdatlapActExecute() { PartnerAdatlapMegnyitas(l_, hivoNev_); }

void TTetelesListaResz::TermekAdatlapActExecute() { TermekAdatlapMegnyitas(l_); }

// rendezes is a complete order by list, for example KELT ASC, SORREND ASC. The rows are copied
// into memory, while the totals come from the window and from Elkeszult, not from these rows.
ListaNyomtatasForras TTetelesListaResz::NyomtatasiForras(db::Connection& c, const QString& tabla, const QString& rendezes) {
  static const QStringList mezok = {QStringLiteral("SZAMLASZAM"), QStringLiteral("FEJID"), QStringLiteral("KELT"),
                                    QStringLiteral("UGYFELNEV"), QStringLiteral("TERMEKNEV"), QStringLiteral("TERMEKKOD"),
                                    QStringLiteral("VTSZ"), QStringLiteral("MENNYISEG"), QStringLiteral("MEE"),
                                    QStringLiteral("KEDVEZMENY"), QStringLiteral("EGYSEGARNETTO"), QStringLiteral("EGYSEGARBRUTTO"),
                                    QStringLiteral("AFAKULCS"), QStringLiteral("NETTO"), QStringLiteral("AFA"),
                                    QStringLiteral("BRUTTO"), QStringLiteral("MEGJEGYZES")};
  // Of the 17 names the other list's number field is dropped, since this working table does not
  // have it. van then serves as both the data's column names and the select list, so q->value(i)
  // belongs to van[i].
  QStringList van;
  for (const QString& m : mezok)
    if (!(tig_ ? m == QLatin1String("SZAMLASZAM") : m == QLatin1String("FEJID"))) van << m;
  auto adatok = std::make_shared<report::TableData>(van);
  if (auto q = c.select(QStringLiteral("select ") + van.join(',') + QStringLiteral(" from ") + tabla + QStringLiteral(" order by ") + rendezes))
    while (q->next()) {
      QVariantList sor;
      for (int i = 0; i < van.size(); ++i) sor << q->value(i);
      adatok->addRow(sor);
    }
  ListaNyomtatasForras f;
  f.adatok = adatok;
  f.szurt = l_.SzuresAktiv || !l_.SzuresLeiras.isEmpty();
  f.szuroLeiras = l_.SzuresLeiras;
  f.sorokSzama = l_.SorokSzama();
  f.netto = l_.Osszeg(QStringLiteral("NETTO"));
  f.afa = l_.Osszeg(QStringLiteral("AFA"));
  f.brutto = l_.Osszeg(QStringLiteral("BRUTTO"));
  f.mennyiseg = MennyisegOsszeg;
  f.kozosMee = KozosMee;
  // Captured by value, because the function is stored in f and is called after this method has
  // returned.
  const bool netto = NettoEgysegar();
  f.oszlopLathato = [netto](const QString& mezo) {
    if (mezo == QLatin1String("EGYSEGARNETTO")) return netto;
    if (mezo == QLatin1String("EGYSEGARBRUTTO")) return !netto;
    return true;
  };
  return f;
}
