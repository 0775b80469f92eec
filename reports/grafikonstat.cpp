/*
 * Computes one data series of the turnover chart: a chosen invoice measure, grouped by weekday,
 * day of month, month, quarter or year. GrafikonSzamlaStat turns the selected texts into enum
 * values, sets the titles and units, and has SzuresFeltetelek translate the filter dialog's data
 * into SQL conditions. The flags returned with those conditions decide which tables join the
 * query. The rows are then collected by axis value, gaps are filled with zero, and each point gets
 * its label. One call covers one year, except in the yearly grouping.
 */
#include "reports/grafikonstat.h"

#include <QMap>

#include "core/common.h"
#include "invoicing/szurescommon.h"
#include "platform/db/connection.h"

// GrafikonMertekSzovegbol recognises the last two entries by the words "darabszáma" and
// "mennyiségek" and the first one by index 0, so changes to the texts or their order must be
// carried over there.
QStringList GrafikonMertekSzovegek() {
  return {QStringLiteral("Nettó árbevétel"), QStringLiteral("Bruttó árbevétel"), QStringLiteral("Bizonylatok darabszáma"),
          QStringLiteral("Eladott mennyiségek")};
}

// The position in this list is cast straight to GrafikonBontas, so the order must stay that of the
// enum.
QStringList GrafikonBontasSzovegek() {
  return {QStringLiteral("Hét napjai"), QStringLiteral("Hónap napjai"), QStringLiteral("Havi"), QStringLiteral("Negyedéves"),
          QStringLiteral("Éves")};
}

// Count and quantity are found by their wording, whatever the index. For other texts index 0 means
// net, and any other index means gross.
GrafikonMertek GrafikonMertekSzovegbol(const QString& szoveg, int index) {
  if (szoveg.contains(QStringLiteral("darabszáma"))) return GrafikonMertek::Darab;
  if (szoveg.contains(QStringLiteral("mennyiségek"))) return GrafikonMertek::Mennyiseg;
  return index == 0 ? GrafikonMertek::Netto : GrafikonMertek::Brutto;
}

// A text that is not in the list falls back to monthly. "Negyedéves", for example, is found at
// position 3, which is cast to the enum.
GrafikonBontas GrafikonBontasSzovegbol(const QString& szoveg) {
  const int i = GrafikonBontasSzovegek().indexOf(szoveg);
  return i < 0 ? GrafikonBontas::Havi : GrafikonBontas(i);
}

// The weekday value runs from 2 (Monday) to 8 (Sunday), as GrafikonSzamlaStat stores it. The
// default branch serves days of the month and years, so 15 becomes "15. ".
QString GrafikonPontCimke(GrafikonBontas bontas, int x) {
  switch (bontas) {
    case GrafikonBontas::HetNapjai: return NapNev(x);
    case GrafikonBontas::Havi: return HonapNev(x, true);
    case GrafikonBontas::Negyedeves: return QString::number(x) + QStringLiteral(". negyedév");
    default: return QString::number(x) + QStringLiteral(". ");
  }
}

namespace {

// The filter in two forms, as SQL fragments to append to a where clause and as readable
// descriptions, with flags for the tables the fragments refer to.
struct Feltetelek {
  QStringList sql;
  QStringList leiras;
  bool szurt = false;
  bool tetelek = false;   // a condition on the invoice lines
  bool ugyfel = false;    // a condition on the partner master data
  bool termek = false;    // a condition on the product master data
};

// Field prefixes are the aliases of the main query: sz invoice, szt invoice line, ug partner, te
// product. A condition on an alias other than sz has to set its flag, or the query would name a
// table that is not in its from list.
Feltetelek SzuresFeltetelek(const TGrafikonSzuresAdatok& a) {
  Feltetelek f;
  // Records whether a condition was added and whether it concerns the lines. It hands the first
  // value back, so the caller can set a further table flag from it.
  auto jelol = [&f](bool van, bool tetel = false) {
    f.szurt |= van;
    f.tetelek |= van && tetel;
    return van;
  };
  if (a.DatumMezo == 1)
    jelol(SzuresDatumTartomany(f.sql, f.leiras, QStringLiteral("sz.teljesites"), a.Tol, a.Ig, QStringLiteral("a teljesítés dátuma")));
  else
    jelol(SzuresDatumTartomany(f.sql, f.leiras, QStringLiteral("sz.kelt"), a.Tol, a.Ig, QStringLiteral("a számla kelte")));
  jelol(SzuresSzoveg(f.sql, f.leiras, a.Szamlaszam, a.SzamlaszamMod, QStringLiteral("sz.szamlaszam"), QStringLiteral("a bizonylatszám")));
  // Mode 3 with a known partner matches by id, so the name only appears in the description. With
  // id 0 the name condition is used instead.
  if (a.PartnernevMod == 3 && a.PartnerID != 0) {
    f.sql << QStringLiteral(" AND (sz.ugyfelid=%1) ").arg(a.PartnerID);
    f.leiras << QStringLiteral("partner kódja: %1 (%2),").arg(a.PartnerID).arg(a.Partnernev);
    jelol(true);
  } else {
    jelol(SzuresSzoveg(f.sql, f.leiras, a.Partnernev, a.PartnernevMod, QStringLiteral("sz.ugyfelnev"), QStringLiteral("a partner neve")));
  }
  if (a.TermeknevMod == 3 && a.TermekID != 0) {
    f.sql << QStringLiteral(" AND (szt.termekid=%1) ").arg(a.TermekID);
    f.leiras << QStringLiteral("a szolgáltatás/cikk belső sorszáma: %1 (%2),").arg(a.TermekID).arg(a.Termeknev);
    jelol(true, true);
  } else {
    jelol(SzuresSzoveg(f.sql, f.leiras, a.Termeknev, a.TermeknevMod, QStringLiteral("szt.termeknev"),
                       QStringLiteral("a szolgáltatás/cikk neve")),
          true);
  }
  jelol(SzuresSzoveg(f.sql, f.leiras, a.Termekkod, a.TermekkodMod, QStringLiteral("szt.termekkod"), QStringLiteral("a termékkód")), true);
  jelol(SzuresSzoveg(f.sql, f.leiras, a.Vtsz, a.VtszMod, QStringLiteral("szt.vtsz"), QStringLiteral("a Vtsz/Szj/Teszor")), true);
  jelol(SzuresSzoveg(f.sql, f.leiras, a.Mee, a.MeeMod, QStringLiteral("szt.mee"), QStringLiteral("a mennyiségi egység")), true);
  jelol(SzuresCsopFeltetel(f.sql, f.leiras, a.FizmodLista, QStringLiteral("sz.fizmodkod"), QStringLiteral("a fizetési mód")));
  jelol(SzuresCsopFeltetel(f.sql, f.leiras, a.AfakulcsLista, QStringLiteral("szt.afakod"), QStringLiteral("az ÁFA kulcs")), true);
  if (jelol(SzuresCsopFeltetel(f.sql, f.leiras, a.PartnercsopLista, QStringLiteral("ug.csoport1"), QStringLiteral("a partnercsoport"))))
    f.ugyfel = true;
  // The product table is joined through szt.termekid, so this condition must also be marked as one
  // on the lines.
  if (jelol(SzuresCsopFeltetel(f.sql, f.leiras, a.TermekcsopLista, QStringLiteral("te.csoport1"),
                               QStringLiteral("a szolgáltatás/cikk csoport")),
            true))
    f.termek = true;
  jelol(SzuresCsopFeltetel(f.sql, f.leiras, a.FelhasznaloLista, QStringLiteral("sz.felhasznalonev"), QStringLiteral("a felhasználó neve")));
  return f;
}

}  // namespace

// Returns false when the query fails. By then the titles, units and filter description in e are
// already replaced, while e.pontok still holds its earlier content.
bool GrafikonSzamlaStat(db::Connection& kapcsolat, const QString& mertekSzoveg, int mertekIndex, GrafikonBontas bontas,
                        int ev, int elsoEv, const TGrafikonSzuresAdatok& szures, int mennyisegTizedes,
                        TGrafikonStatEredmeny& e, QString* hiba) {
  const GrafikonMertek mertek = GrafikonMertekSzovegbol(mertekSzoveg, mertekIndex);
  // The years shown in the title: 2022 and 2024 give "2022-2024", while a first year of 0 or one
  // equal to ev gives just "2024".
  const QString tartomany = (elsoEv == 0 || elsoEv == ev) ? QString::number(ev) : QStringLiteral("%1-%2").arg(elsoEv).arg(ev);
  const bool osszeg = mertek == GrafikonMertek::Netto || mertek == GrafikonMertek::Brutto;
  const QString fajtaSzo = mertek == GrafikonMertek::Netto ? QStringLiteral("nettó") : QStringLiteral("bruttó");
  const QString mezoNev = mertek == GrafikonMertek::Netto ? QStringLiteral("netto") : QStringLiteral("brutto");
  const QString osszegKifejezes = fajtaSzo + QStringLiteral(" árbevétel");
  switch (mertek) {
    case GrafikonMertek::Netto:
    case GrafikonMertek::Brutto:
      e.tizedes = 0;
      e.egyseg = QStringLiteral("Ft");
      e.balTengely = NagyKezdobetu(QStringLiteral("árbevétel")) + QStringLiteral(" (Ft)");
      break;
    case GrafikonMertek::Darab:
      e.tizedes = 0;
      e.egyseg = QStringLiteral("db");
      e.balTengely = QStringLiteral("Bizonylatok (db)");
      break;
    case GrafikonMertek::Mennyiseg:
      e.tizedes = qMin(mennyisegTizedes, 2);
      e.egyseg.clear();
      e.balTengely = mertekSzoveg;
      break;
  }
  const QString datum = szures.DatumMezo == 1 ? QStringLiteral("sz.teljesites") : QStringLiteral("sz.kelt");
  e.alsoTengely = (szures.DatumMezo == 1 ? QStringLiteral("Teljesítés dátuma") : QStringLiteral("Számla kelte")) +
                  QStringLiteral(" szerint");

  // Builds the title of the amount and quantity measures; counts have their own wording below. Net
  // by month gives "Havi " + "nettó árbevétel" + " (2024)". Without a prefix the measure starts
  // the title and gets a capital letter.
  auto cim = [&](const QString& elotag, const QString& utotag, bool kisbetu) {
    if (mertek == GrafikonMertek::Darab) return QString();
    const QString m = osszeg ? osszegKifejezes : (kisbetu ? mertekSzoveg.toLower() : mertekSzoveg);
    return elotag.isEmpty() ? NagyKezdobetu(m) + utotag : elotag + m + utotag;
  };
  QString tengely;
  // This empty range stays for the yearly grouping, so no missing years are filled in there.
  int elso = 0, utolso = -1;
  const QString zar = QStringLiteral(" (") + tartomany + ')';
  switch (bontas) {
    case GrafikonBontas::HetNapjai:
      tengely = QStringLiteral("weekday(") + datum + ')';
      // Starts at Monday = 2 and ends at 8, because Sunday is moved from 1 to 8 when the rows are
      // read.
      elso = 2, utolso = 8;
      e.cim = mertek == GrafikonMertek::Darab ? QStringLiteral("Bizonylat darabszámok a hét napjai szerint") + zar
                                              : cim(QString(), QStringLiteral(" a hét napjai szerint") + zar, false);
      break;
    case GrafikonBontas::HonapNapjai:
      tengely = QStringLiteral("day(") + datum + ')';
      elso = 1, utolso = 31;
      e.cim = mertek == GrafikonMertek::Darab ? QStringLiteral("Bizonylat darabszámok a hónap napjai szerint") + zar
                                              : cim(QString(), QStringLiteral(" a hónap napjai szerint") + zar, false);
      break;
    case GrafikonBontas::Havi:
      tengely = QStringLiteral("month(") + datum + ')';
      elso = 1, utolso = 12;
      e.cim = mertek == GrafikonMertek::Darab ? QStringLiteral("Havi bizonylat darabszámok") + zar
                                              : cim(QStringLiteral("Havi "), zar, true);
      break;
    case GrafikonBontas::Negyedeves:
      // Relies on integer division: March gives (3+2)/3 = 1, April (4+2)/3 = 2 and December
      // (12+2)/3 = 4.
      tengely = QStringLiteral("((month(") + datum + QStringLiteral(")+2)/3)");
      elso = 1, utolso = 4;
      e.cim = mertek == GrafikonMertek::Darab ? QStringLiteral("Negyedéves bizonylat darabszámok") + zar
                                              : cim(QStringLiteral("Negyedéves "), zar, true);
      break;
    case GrafikonBontas::Eves:
      tengely = QStringLiteral("year(") + datum + ')';
      e.cim = mertek == GrafikonMertek::Darab ? QStringLiteral("Éves bizonylat darabszámok") : cim(QStringLiteral("Éves "), QString(), true);
      break;
  }

  Feltetelek f = SzuresFeltetelek(szures);
  e.leiras = f.leiras;
  e.szurt = f.szurt;
  // The line table is joined only when a condition or the measure needs it, because the join
  // repeats an invoice once per line and so changes what is counted and summed below.
  const bool tetelek = f.tetelek || mertek == GrafikonMertek::Mennyiseg;
  QString from = QStringLiteral("from SZAMLA sz ");
  QString kapcs;
  if (f.ugyfel) {
    from += QStringLiteral(", UGYFEL ug ");
    kapcs += QStringLiteral("and sz.ugyfelid=ug.id ");
  }
  if (f.termek) {
    from += QStringLiteral(", TERMEK te ");
    kapcs += QStringLiteral("and szt.termekid=te.id ");
  }
  if (tetelek) {
    from += QStringLiteral(", SZAMLATETEL szt ");
    kapcs += QStringLiteral("and sz.id=szt.szamlafejid ");
  }
  QString ertek;
  switch (mertek) {
    case GrafikonMertek::Mennyiseg: ertek = QStringLiteral("sum(szt.mennyiseg)"); break;
    case GrafikonMertek::Darab:
      // With the lines joined, an invoice with three matching lines appears three times, and
      // distinct counts it once.
      ertek = tetelek ? QStringLiteral("count(distinct szt.szamlafejid)") : QStringLiteral("count(sz.id)");
      break;
    default:
      // With a line condition the amounts come from the matching lines, not from whole invoices.
      // Rounding happens per row before the sum: 10.4 and 10.4 give 20, not 21.
      ertek = QStringLiteral("sum(round(%1.%2,%3))").arg(tetelek ? QStringLiteral("szt") : QStringLiteral("sz"), mezoNev).arg(e.tizedes);
  }
  QString sql = QStringLiteral("select ") + tengely + QStringLiteral(" xtengely, ") + ertek + QStringLiteral(" ertek ") + from +
                QStringLiteral("where sz.tipusinfo<>'F' ");
  // The yearly grouping has no year condition, so the years it returns are limited only by the
  // filter.
  if (bontas != GrafikonBontas::Eves) sql += QStringLiteral("and year(") + datum + QStringLiteral(")=") + QString::number(ev) + ' ';
  sql += kapcs + f.sql.join(QLatin1Char('\n')) + QStringLiteral(" group by ") + tengely + QStringLiteral(" order by 1");

  auto q = kapcsolat.select(sql, hiba);
  if (!q) return false;
  QMap<int, double> ertekek;
  while (q->next()) {
    // A row without an axis value has no place in the chart, and toInt would put it at 0.
    if (q->value(0).isNull()) continue;
    int x = q->value(0).toInt();
    // The weekday function numbers Sunday 1: it goes behind Saturday so the week runs Monday to Sunday.
    if (bontas == GrafikonBontas::HetNapjai && x == 1) x = 8;
    ertekek[x] += q->value(1).toDouble();
  }
  // Periods without invoices get a zero point, so a monthly series has twelve points even in a
  // year with few invoices.
  for (int x = elso; x <= utolso; ++x)
    if (!ertekek.contains(x)) ertekek.insert(x, 0);
  e.pontok.clear();
  // QMap iterates in ascending key order, which puts Sunday, stored as 8, last although the query
  // returns it first.
  for (auto it = ertekek.cbegin(); it != ertekek.cend(); ++it) e.pontok.push_back({it.key(), it.value(), GrafikonPontCimke(bontas, it.key())});
  return true;
}
