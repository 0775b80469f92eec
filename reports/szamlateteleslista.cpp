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
  const TMainFormState& s = Munkamenet();
  const QString q = QString::number(s.MennyisegTizedes), u = QString::number(s.EgysegarTizedes), r = QString::number(s.ReszosszegTizedes);
  // SORREND orders equal sort values by invoice number and then line id, in the list's direction.
  QString sql =
      QStringLiteral(
          "select row_number() over (order by sz.szamlaszam, szt.id) as SORREND, sz.ugyfelid as UGYFELID, "
          "sz.ugyfelnev as UGYFELNEV, sz.szamlaszam as SZAMLASZAM, sz.kelt as KELT, szt.id as ID, szt.termekid as TERMEKID, "
          "szt.termeknev as TERMEKNEV, szt.termekkod as TERMEKKOD, szt.vtsz as VTSZ, szt.mee as MEE, "
          "round(cast(szt.mennyiseg as numeric(19,6)),%1) as MENNYISEG, round(szt.egysegarnetto,%2) as EGYSEGARNETTO, "
          "round(szt.egysegarbrutto,%2) as EGYSEGARBRUTTO, round(szt.netto,%3) as NETTO, round(szt.afa,%3) as AFA, "
          "round(szt.brutto,%3) as BRUTTO, szt.kedvezmeny as KEDVEZMENY, substr(szt.megjegyzes,1,255) as MEGJEGYZES, "
          "(select a.rovidnev from AFAKULCS a where a.id=szt.afakod) as AFAKULCS from SZAMLATETEL szt, SZAMLA sz ")
          .arg(q, u, r);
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

void TSzamlateteleslistaForm::BizonylatActExecute() {
  if (SorokSzama() == 0 || !Jogosultsag(QStringLiteral("SZAMLANYILV_BELEP"))) return;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String(foablak::kSzamlanyilv) && w->isVisible()) {
      Figyelmeztetes(QStringLiteral("Ez a funkció jelenleg nem használható, mert a(z) \"%1\" ablak a háttérben nyitva van!")
                         .arg(w->windowTitle()));
      return;
    }
  // The register on this one invoice (its number, exact match), whatever its own period is.
  ParameteresAblakMegnyitas(QString::fromLatin1(foablak::kSzamlanyilv), this,
                            {2, wwDBGrid1->AktualisErtek(QStringLiteral("SZAMLASZAM")).toString(), QString()});
}

void TSzamlateteleslistaForm::NyomtatasActExecute() {
  if (SorokSzama() == 0 || !Jogosultsag(QStringLiteral("SZAMLATETELLISTA_NYOMTATAS"))) return;
  TSzamlateteleslistanyomtForm ny(
      TTetelesListaResz::NyomtatasiForras(Kapcsolat(), munkaTabla_, RendezoMezo + ' ' + Irany + QStringLiteral(", SORREND ") + Irany),
      this);
  platform::DialogService::instance().modal(ny);
}
