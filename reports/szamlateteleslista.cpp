/*
 * Lists the lines of the filtered invoices, one row per line, from a work table built by
 * Lekerdezes. The shared item list part supplies the select list and the columns, while the
 * turnover list base supplies the filter conditions and the table handling. Printing reads the
 * same work table again instead of the grid, so the table has to stay in place until FormClose
 * drops it.
 */
#include "reports/szamlateteleslista.h"

#include <QApplication>

#include "core/common.h"
#include "core/dmunit.h"
#include "core/jogosultsag.h"
#include "core/mainform.h"
#include "core/mainform_state.h"
#include "core/registry.h"
#include "core/ui/ablaknyitok.h"
#include "platform/dialogs/dialogservice.h"
#include "reports/szamlateteleslistanyomt.h"

namespace {
// This runs while the base class is being constructed, so it must not touch the form. A stored
// setting other than exactly TERMEKKOD, the empty default included, selects TERMEKNEV.
TListaAblak::Beallitasok beallitasok() {
  TListaAblak::Beallitasok b = TForgalmiLista::ForgalmiBeallitasok(
      QStringLiteral("Számlatételek listája"), QStringLiteral("Számlatételek listája (%1 tétel)"),
      RegistryOlvas(1, QStringLiteral("Beállítások"), QStringLiteral("Termék felajánlás mező"), QString()) == QLatin1String("TERMEKKOD")
          ? QStringLiteral("TERMEKKOD")
          : QStringLiteral("TERMEKNEV"),
      {QStringLiteral("NETTO"), QStringLiteral("AFA"), QStringLiteral("BRUTTO")}, QStringLiteral("SZAMLATETELLISTA_NYOMTATAS"),
      QStringLiteral("Számlatételek listája"));
  b.rendezoMezo = QStringLiteral("KELT");
  b.irany = QStringLiteral("ASC");
  return b;
}
}  // namespace

TSzamlateteleslistaForm::TSzamlateteleslistaForm(QWidget* parent)
    : TForgalmiLista(QStringLiteral("SzamlateteleslistaForm"), beallitasok(), QStringLiteral("tempszamlatetelek"),
                     QStringLiteral("Számlák szűrése"), parent),
      TTetelesListaResz(*this, QStringLiteral("SzamlateteleslistaForm"), false) {
  BezarasGomb();
  Cim(QStringLiteral("Számlatételek listája"));
  SugoTemakor(QStringLiteral("kimutatas_teteleslista.htm"));
  OszlopokBeallitasa();
}

bool TSzamlateteleslistaForm::Lekerdezes(RegisterLekerdezes& l) {
  QStringList fej, tetel;
  Feltetelek(fej, tetel);
  OszlopokBeallitasa();
  // The invoice lines are part of the statement in every case, so line conditions can be appended
  // without a second statement shape.
  QString sql = TetelSelect() + QStringLiteral("from SZAMLATETEL szt, SZAMLA sz ");
  // The joins follow the filter record's groups, never the statement's text.
  if (!SzuresCsopUres(PartnerCsoportok)) sql += QStringLiteral(", UGYFEL u ");
  if (!SzuresCsopUres(TermekCsoportok)) sql += QStringLiteral(", TERMEK t ");
  sql += QStringLiteral("where sz.id=szt.szamlafejid ");
  if (!SzuresCsopUres(TermekCsoportok)) sql += QStringLiteral("and t.id=szt.termekid ");
  if (!SzuresCsopUres(PartnerCsoportok)) sql += QStringLiteral("and u.id=sz.ugyfelid ");
  sql += fej.join(' ') + ' ' + tetel.join(' ');
  if (!MunkaTabla(sql, l)) return false;
  l.kulcs = QStringLiteral("SORREND");
  return true;
}

void TSzamlateteleslistaForm::FormClose() {
  TForgalmiLista::FormClose();
  Kapcsolat().dropTemp(munkaTabla_);
}

void TSzamlateteleslistaForm::BizonylatActExecute() {
  // The empty list is ruled out first, since the invoice number is taken from the current row.
  if (SorokSzama() == 0 || !Jogosultsag(QStringLiteral("SZAMLANYILV_BELEP"))) return;
  if (HatterbenNyitva({QString::fromLatin1(foablak::kSzamlanyilv)})) return;
  // The register on this one invoice (its number, exact match), whatever its own period is.
  ParameteresAblakMegnyitas(QString::fromLatin1(foablak::kSzamlanyilv), this,
                            {2, wwDBGrid1->AktualisErtek(QStringLiteral("SZAMLASZAM")).toString(), QString()});
}

void TSzamlateteleslistaForm::NyomtatasActExecute() {
  if (SorokSzama() == 0 || !Jogosultsag(QStringLiteral("SZAMLATETELLISTA_NYOMTATAS"))) return;
  // SORREND breaks ties in the same direction: sorting by KELT ascending gives "KELT ASC, SORREND
  // ASC", so lines of the same day keep a fixed order. The class name before NyomtatasiForras is
  // needed because both bases offer a method of that name.
  TSzamlateteleslistanyomtForm ny(
      TTetelesListaResz::NyomtatasiForras(Kapcsolat(), munkaTabla_, RendezoMezo + ' ' + Irany + QStringLiteral(", SORREND ") + Irany),
      this);
  platform::DialogService::instance().modal(ny);
}
