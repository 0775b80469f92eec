/*
 * Sums the filtered invoices per invoiced partner into a work table, then lists, prints and drills
 * into the result. Lekerdezes takes the filter's header and line conditions, chooses between
 * summing invoice headers and summing invoice lines, and records the choice in TetelesForma. That
 * flag later decides whether the outstanding amount appears in the grid and on the printout, so
 * printing depends on the last query. The narrowing of the register and the envelope read the
 * partner from the grid's current row.
 */
#include "reports/partnertoplista.h"

#include <QPushButton>

#include "core/common.h"
#include "core/common_idoszak.h"
#include "core/dmunit.h"
#include "core/jogosultsag.h"
#include "core/mainform.h"
#include "core/mainform_state.h"
#include "core/registry.h"
#include "invoicing/szamlaszures.h"
#include "platform/dialogs/dialogservice.h"
#include "invoicing/boritek.h"
#include "reports/partnertoplistanyomt.h"

TPartnertoplistaForm::TPartnertoplistaForm(QWidget* parent)
    : TForgalmiLista(QStringLiteral("PartnertoplistaForm"), ForgalmiBeallitasok(QStringLiteral("Partnerforgalom kimutatás V3"),
                                         QStringLiteral("Partnerforgalom kimutatás (%1 partner)"), QStringLiteral("UGYFELNEV"),
                                         {QStringLiteral("NETTO"), QStringLiteral("AFA"), QStringLiteral("BRUTTO"),
                                          QStringLiteral("KINTLEVOSEG")},
                                         QStringLiteral("PARTNERTOPLISTA_NYOMTATAS"), QStringLiteral("Partnerforgalom kimutatás")), QStringLiteral("temppartnertoplista"),
                     QStringLiteral("Partnerforgalom szűrése"), parent) {
  Cim(QStringLiteral("Partnerforgalom kimutatás"));
  PartnerAdatlapAct = ListaMuvelet(*this, QStringLiteral("Partner adatlapjának megtekintése"), QKeySequence(Qt::CTRL | Qt::Key_P),
                                   [this] { PartnerAdatlapMegnyitas(*this, objectName()); });
  BoritekAct = ListaMuvelet(*this, QStringLiteral("Boríték címzése"), QKeySequence(Qt::CTRL | Qt::Key_B), [this] { BoritekActExecute(); });
  SorMuveletek(QStringLiteral("Partnerhez kapcsolódó műveletek:"), {PartnerAdatlapAct, BoritekAct});
  BezarasGomb();
  SugoTemakor(QStringLiteral("kimutatas_partnerforgalom.htm"));
}

bool TPartnertoplistaForm::Lekerdezes(RegisterLekerdezes& l) {
  QStringList fej, tetel;
  Feltetelek(fej, tetel);
  // A line condition or a product group can only be tested on SZAMLATETEL, so either one forces
  // line sums. For an invoice with lines of 1000 and 500 where only the first passes, the partner
  // gets 1000; without such a condition the header sum gives 1500.
  const bool tetelSzurt = !tetel.isEmpty();
  // The line shape is chosen by what the filter holds, not by reading the statement.
  TetelesForma = tetelSzurt || !SzuresCsopUres(TermekCsoportok);
  const QString t = QString::number(Munkamenet().VegosszegTizedes);
  // ID numbers the groups from 1, ordered by the same two columns the statement groups by, so each
  // row gets its own number.
  QString sql = QStringLiteral("select row_number() over (order by sz.ugyfelid, sz.ugyfelnev) as ID, sz.ugyfelid as UGYFELID, "
                               "sz.ugyfelnev as UGYFELNEV, ");
  // Header amounts must not be summed over the line join: an invoice of 1500 with two lines would
  // count as 3000. KINTLEVOSEG is selected in both shapes so the work table has the same fields,
  // but in the line shape it only repeats the gross sum and is kept off the grid.
  if (TetelesForma)
    sql += QStringLiteral("round(sum(szt.netto),%1) as NETTO, round(sum(szt.afa),%1) as AFA, round(sum(szt.brutto),%1) as BRUTTO, "
                          "round(sum(szt.brutto),%1) as KINTLEVOSEG from SZAMLA sz, SZAMLATETEL szt ")
               .arg(t);
  else
    sql += QStringLiteral("round(sum(sz.netto),%1) as NETTO, round(sum(sz.afa),%1) as AFA, round(sum(sz.brutto),%1) as BRUTTO, "
                          "round(sum(sz.fizetendo-sz.kiegyenlitve),%1) as KINTLEVOSEG from SZAMLA sz ")
               .arg(t);
  if (!SzuresCsopUres(PartnerCsoportok)) sql += QStringLiteral(", UGYFEL u ");
  // TERMEK is joined through szt.termekid, which is in the statement because a product group has
  // already forced the line shape.
  if (!SzuresCsopUres(TermekCsoportok)) sql += QStringLiteral(", TERMEK t ");
  // The conditions are appended with spaces only, so a where clause must stand before them in both
  // shapes.
  sql += TetelesForma ? QStringLiteral("where sz.id=szt.szamlafejid ") : QStringLiteral("where sz.id>0 ");
  if (!SzuresCsopUres(PartnerCsoportok)) sql += QStringLiteral("AND u.id=sz.ugyfelid ");
  if (!SzuresCsopUres(TermekCsoportok)) sql += QStringLiteral("AND t.id=szt.termekid ");
  sql += fej.join(' ') + ' ' + (TetelesForma ? tetel.join(' ') : QString()) + QStringLiteral(" group by sz.ugyfelid, sz.ugyfelnev");
  if (!MunkaTabla(sql, l)) return false;
  QList<RegisterGrid::Oszlop> oszlopok = {{QStringLiteral("UGYFELID"), QStringLiteral("Kód"), 6},
                                          {QStringLiteral("UGYFELNEV"), QStringLiteral("Partner neve"), 50},
                                          {QStringLiteral("NETTO"), QStringLiteral("Nettó"), 20},
                                          {QStringLiteral("AFA"), QStringLiteral("ÁFA"), 20},
                                          {QStringLiteral("BRUTTO"), QStringLiteral("Bruttó"), 20}};
  // An invoice's open amount is not split over its lines.
  if (!TetelesForma) oszlopok << RegisterGrid::Oszlop{QStringLiteral("KINTLEVOSEG"), QStringLiteral("Kintlévőség"), 20};
  wwDBGrid1->Oszlopok(oszlopok);
  return true;
}

void TPartnertoplistaForm::NyomtatasActExecute() {
  if (!Jogosultsag(QStringLiteral("PARTNERTOPLISTA_NYOMTATAS"))) return;
  ListaNyomtatasForras f = NyomtatasiForras({QStringLiteral("UGYFELID"), QStringLiteral("UGYFELNEV"), QStringLiteral("NETTO"), QStringLiteral("AFA"),
                              QStringLiteral("BRUTTO"), QStringLiteral("KINTLEVOSEG")});
  const bool kint = !TetelesForma;
  if (kint) f.kintlevoseg = Osszeg(QStringLiteral("KINTLEVOSEG"));
  f.oszlopLathato = [kint](const QString& m) { return kint || m != QLatin1String("KINTLEVOSEG"); };
  TPartnertoplistanyomtForm ny(std::move(f), this);
  platform::DialogService::instance().modal(ny);
}


// Rows are grouped by id and name, so both are needed to find a row's invoices again: id 7
// invoiced under two names gives two rows, and the id alone would bring up the invoices of both.
void TPartnertoplistaForm::SzuroSzukites(TSzamlaSzuroAdatok& szuro) const {
  szuro.UgyfelID = wwDBGrid1->AktualisErtek(QStringLiteral("UGYFELID")).toInt();
  szuro.Ugyfelnev = wwDBGrid1->AktualisErtek(QStringLiteral("UGYFELNEV")).toString();
  szuro.UgyfelnevMod = 3;
  szuro.UgyfelIDesNev = true;  // the id and the name together
}

void TPartnertoplistaForm::BoritekActExecute() {
  if (!Jogosultsag(QStringLiteral("BORITEK_CIMZESE"))) return;
  TBoritekForm f(this);
  // With no rows the envelope form still opens, with no address filled in here. A row with id 0
  // has no partner key to look up, so the invoiced name is used instead, in capitals.
  if (SorokSzama() > 0) {
    const int id = wwDBGrid1->AktualisErtek(QStringLiteral("UGYFELID")).toInt();
    if (id != 0)
      PartnerPostaiCim(f.Memo1, QString(), QString(), QString(), QString(), QString(), id);
    else
      f.Memo1->setPlainText(wwDBGrid1->AktualisErtek(QStringLiteral("UGYFELNEV")).toString().toUpper());
  }
  platform::DialogService::instance().modal(f);
}
