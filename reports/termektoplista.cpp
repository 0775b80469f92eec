/*
 * Sums the filtered invoice lines per product id, invoiced product name and unit, and totals them.
 * Lekerdezes fills the work table and then reads it back to find out whether all rows share one
 * unit. The outcome stays in KozosMee and MennyisegOsszeg, which ListaElkeszult writes to the
 * footer and NyomtatasActExecute hands to the printout, so both depend on the last successful
 * query.
 */
#include "reports/termektoplista.h"

#include "core/common.h"
#include "core/common_kerekites.h"
#include "core/dmunit.h"
#include "core/jogosultsag.h"
#include "core/mainform_state.h"
#include "platform/dialogs/dialogservice.h"
#include "reports/termektoplistanyomt.h"

TTermektoplistaForm::TTermektoplistaForm(QWidget* parent)
    : TForgalmiLista(QStringLiteral("TermektoplistaForm"), ForgalmiBeallitasok(QStringLiteral("Tételforgalom kimutatás"), QStringLiteral("Tételforgalom kimutatás (%1 tétel)"),
                                         QStringLiteral("TERMEKNEV"),
                                         {QStringLiteral("NETTO"), QStringLiteral("AFA"), QStringLiteral("BRUTTO")},
                                         QStringLiteral("TERMEKTOPLISTA_NYOMTATAS"), QStringLiteral("Tételforgalom kimutatás")), QStringLiteral("temptermektoplista"),
                     QStringLiteral("Tételforgalom szűrése"), parent) {
  Cim(QStringLiteral("Tételforgalom kimutatás"));
  TermekAdatlapAct = ListaMuvelet(*this, QStringLiteral("Szolgáltatás/cikk adatlapjának megtekintése"), QKeySequence(Qt::CTRL | Qt::Key_A),
                                  [this] { TermekAdatlapMegnyitas(*this); });
  SorMuveletek(QStringLiteral("Tételhez kapcsolódó műveletek:"), {TermekAdatlapAct});
  BezarasGomb();
  SugoTemakor(QStringLiteral("kimutatas_tetelforgalom.htm"));
  MezoFajtaja(QStringLiteral("MENNYISEG"), MezoFajta::Szam);
  // The columns are set once here, because no filter changes which of them are shown.
  wwDBGrid1->Oszlopok({{QStringLiteral("TERMEKID"), QStringLiteral("Sorszám"), 9},
                       {QStringLiteral("TERMEKNEV"), QStringLiteral("Szolgáltatás/cikk neve"), 42},
                       {QStringLiteral("MENNYISEG"), QStringLiteral("Mennyiség"), 12},
                       {QStringLiteral("MEE"), QStringLiteral("Mee."), 6},
                       {QStringLiteral("NETTO"), QStringLiteral("Nettó"), 16},
                       {QStringLiteral("AFA"), QStringLiteral("ÁFA"), 16},
                       {QStringLiteral("BRUTTO"), QStringLiteral("Bruttó"), 16}});
}

bool TTermektoplistaForm::Lekerdezes(RegisterLekerdezes& l) {
  QStringList fej, tetel;
  Feltetelek(fej, tetel);
  const QString q = QString::number(Munkamenet().MennyisegTizedes), t = QString::number(Munkamenet().VegosszegTizedes);
  // The quantity sum is first brought to four decimals by the cast and then rounded to the
  // session's quantity decimals; the amounts use the decimals of the invoice totals instead.
  QString sql = QStringLiteral("select row_number() over (order by szt.termekid, szt.termeknev, szt.mee) as ID, szt.termekid as TERMEKID, "
                               "szt.termeknev as TERMEKNEV, szt.mee as MEE, round(cast(sum(szt.mennyiseg) as numeric(19,4)),%1) as MENNYISEG, "
                               "round(sum(szt.netto),%2) as NETTO, round(sum(szt.afa),%2) as AFA, round(sum(szt.brutto),%2) as BRUTTO "
                               "from SZAMLATETEL szt, SZAMLA sz ")
                    .arg(q, t);
  if (!SzuresCsopUres(TermekCsoportok)) sql += QStringLiteral(", TERMEK t ");
  if (!SzuresCsopUres(PartnerCsoportok)) sql += QStringLiteral(", UGYFEL u ");
  sql += QStringLiteral("where szt.szamlafejid=sz.id ");
  if (!SzuresCsopUres(TermekCsoportok)) sql += QStringLiteral("and t.id=szt.termekid ");
  if (!SzuresCsopUres(PartnerCsoportok)) sql += QStringLiteral("and u.id=sz.ugyfelid ");
  // The unit is part of the grouping, so quantities in different units are never added within a
  // row: a product sold by the piece and by the kilogram gives two rows.
  sql += fej.join(' ') + ' ' + tetel.join(' ') + QStringLiteral(" group by szt.termekid, szt.termeknev, szt.mee");
  if (!MunkaTabla(sql, l)) return false;
  // The quantity adds up only while every row has the first row's unit.
  KozosMee.clear();
  MennyisegOsszeg = 0;
  bool elso = true;
  // If the select gives no result, or the table is empty, the common unit stays blank and the
  // total stays 0.
  if (auto r = Kapcsolat().select(QStringLiteral("select MEE, MENNYISEG from ") + l.tabla))
    while (r->next()) {
      const QString mee = r->value(0).toString();
      if (elso) KozosMee = mee;
      elso = false;
      // Case and outer spaces are ignored: "db" with 3 and "DB " with 2 add up to 5, shown with
      // the first row's "db". A following "kg" row clears the common unit, and it is not set again
      // because elso is already false.
      if (KozosMee.trimmed().toUpper() == mee.trimmed().toUpper())
        MennyisegOsszeg += r->value(1).toDouble();
      else
        KozosMee.clear();
    }
  // Rows with a blank unit match a cleared or blank KozosMee and still add to the sum, so whatever
  // has built up is dropped here.
  if (KozosMee.trimmed().isEmpty()) MennyisegOsszeg = 0;
  return true;
}

void TTermektoplistaForm::ListaElkeszult(const QString& tarolt) {
  TListaAblak::ListaElkeszult(tarolt);
  // Without a common unit both footer cells are written as empty text, which replaces the previous
  // list's total and avoids showing a misleading 0.
  const bool van = !KozosMee.trimmed().isEmpty();
  LablecIras(QStringLiteral("MENNYISEG"), van ? SzamFormaz(Munkamenet().MennyisegTizedes, MennyisegOsszeg) : QString());
  LablecIras(QStringLiteral("MEE"), van ? KozosMee : QString(), Qt::AlignLeft);
}

void TTermektoplistaForm::NyomtatasActExecute() {
  if (!Jogosultsag(QStringLiteral("TERMEKTOPLISTA_NYOMTATAS"))) return;
  ListaNyomtatasForras f = NyomtatasiForras({QStringLiteral("TERMEKID"), QStringLiteral("TERMEKNEV"), QStringLiteral("MENNYISEG"), QStringLiteral("MEE"),
                              QStringLiteral("NETTO"), QStringLiteral("AFA"), QStringLiteral("BRUTTO")});
  f.mennyiseg = MennyisegOsszeg;
  f.kozosMee = KozosMee;
  TTermektoplistanyomtForm ny(std::move(f), this);
  platform::DialogService::instance().modal(ny);
}

// Id, name and unit together are the grouping of the list. Leaving out the unit would also bring
// up invoices that belong to another row of the same product.
void TTermektoplistaForm::SzuroSzukites(TSzamlaSzuroAdatok& szuro) const {
  szuro.TermekID = wwDBGrid1->AktualisErtek(QStringLiteral("TERMEKID")).toInt();
  szuro.Termeknev = wwDBGrid1->AktualisErtek(QStringLiteral("TERMEKNEV")).toString();
  szuro.TermeknevMod = 3;
  szuro.TermekIDesNev = true;  // the id and the name together
  szuro.Mee = wwDBGrid1->AktualisErtek(QStringLiteral("MEE")).toString();
}
