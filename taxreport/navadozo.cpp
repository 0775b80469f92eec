// The online check of a tax number (queryTaxpayer), the partner address filled from it, and the
// test of the VAT rates an invoice may be reported with.
#include <QApplication>
#include <QRegularExpression>
#include <QVariant>

#include "core/common.h"
#include "core/splash.h"
#include "platform/db/connection.h"
#include "taxreport/navonlineszamla.h"
#include "core/common_kerekites.h"
#include "core/common_szovegek.h"

namespace {

// Builds the opening tag from the bare name: "irsz" is looked up as "<irsz>".
QString resz(const QString& a, const char* tag) {
  return TNavUnit::ReadTagFromStr(a, QStringLiteral("<%1>").arg(QLatin1String(tag)));
}

}  // namespace

// Checks in three stages: format, check digit, then the online query. The verdict goes to
// cim.Elfogadva, and each stage returns early on failure. With csendes set, this method shows no
// warnings itself.
void TNavUnit::ValosAdoszamEllenorzes(const QString& szoveg, bool online, TNAVAdoszambolCim& cim, bool huElotag,
                                      bool csendes) {
  // Cleared first, so an early return leaves no address from an earlier query.
  cim = TNAVAdoszambolCim();
  QString t = szoveg;
  t.remove('-');
  // "HU12345678" becomes "12345678", but only if the caller allows the prefix. The dashes are
  // already gone, so the length of 10 is exact.
  if (huElotag && t.size() == 10 && t.startsWith(QStringLiteral("HU"), Qt::CaseInsensitive)) t = t.mid(2);
  const QString formatum =
      QStringLiteral("A megadott adószám (") + szoveg + QStringLiteral(") formátuma alapján nem magyar adóalanyhoz tartozik!");
  if (t.size() != 8 && t.size() != 11) {
    cim.Elfogadva = false;
    if (!csendes) Figyelmeztetes(formatum);
    return;
  }
  // "12345678-1-42" has 11 characters without dashes; only the first eight go into the checks and
  // the query.
  t = t.left(8).toUpper();
  if (!IsMagyarAdoszam(t, QString())) {
    cim.Elfogadva = false;
    if (!csendes) Figyelmeztetes(formatum);
    return;
  }
  cim.Elfogadva = AdoszamCDVEllenorzes(t);
  if (!cim.Elfogadva) {
    if (!csendes) Figyelmeztetes(QStringLiteral("A megadott adószám (") + szoveg + QStringLiteral(") nem valódi!"));
    return;
  }
  // Leaving here keeps the number accepted on the strength of the check digit. The connection is
  // set up last, so offline calls and outages do not reach it.
  if (!online || NavlogSzerintUzemszunet(QString()) || !FuncTAXLINKInit(csendes)) return;
  QString a = FuncTAXLINK(QStringLiteral("queryTaxpayer"), t, t, 0, csendes, true);
  // Turned into an empty answer, which the test below accepts.
  if (a == QStringLiteral("COMMUNICATION_ERROR")) a.clear();
  const QString p = a.section('|', 0, 0);
  // An unreachable service does not stop invoicing.
  cim.Elfogadva = p == QStringLiteral("1") || p.isEmpty();
  if (cim.Elfogadva) {
    cim.VatCode = resz(a, "vatcode");
    cim.CountyCode = resz(a, "countycode");
    cim.Nev = resz(a, "nev");
    cim.Orszag = resz(a, "orszag");
    cim.Irsz = resz(a, "irsz");
    cim.Varos = resz(a, "varos");
    cim.Cim = resz(a, "cim");
  }
  if (csendes || p == QStringLiteral("1")) return;
  if (p == QStringLiteral("-1"))
    Figyelmeztetes(QStringLiteral("NAV online ellenőrzés alapján a megadott adószám (") + szoveg + QStringLiteral(") nem létezik!"));
  else if (p == QStringLiteral("0"))
    Figyelmeztetes(QStringLiteral("NAV online ellenőrzés alapján a megadott adószám (") + szoveg + QStringLiteral(") nem érvényes!"));
  else
    Figyelmeztetes(QStringLiteral("A NAV online adószám ellenőrző szolgáltatás jelenleg nem elérhető!"));
}

// eredmeny stays empty if no check was made; otherwise it is "0" until the number is accepted,
// then "1". The other parameters are both input and output.
void TNavUnit::AdoszambolCimkitoltes(QString& eredmeny, QString& adoszam, QString& nev, QString& orszag, QString& irsz,
                                     QString& varos, QString& cim, bool kenyszer) {
  eredmeny.clear();
  if (!MagyarorszagE(orszag)) return;
  QString d = adoszam.trimmed();
  d.remove('-');
  if (d.size() != 8 && d.size() != 11) return;
  const bool cimUres = irsz.trimmed().isEmpty() && varos.trimmed().isEmpty() && cim.trimmed().isEmpty();
  // Nothing to fill if there is a name and at least one part of the address. The address counts as
  // empty only if postcode, town and street are all blank, so typed parts are not mixed with
  // fetched ones.
  if (!nev.trimmed().isEmpty() && !cimUres) return;
  if (beallitas(QStringLiteral("NAVONLINE-USER"), QString()).isEmpty()) return;
  if (!kenyszer && beallitas(QStringLiteral("NAVONLINE-VEVOTAXCHECKINV"), QStringLiteral("1")) != QStringLiteral("1")) return;
  // Set before the query, so an exception also leaves "0" behind.
  eredmeny = QStringLiteral("0");
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TFolyamatbanForm& folyamat = Folyamatban();
  folyamat.ProgressBar1->setVisible(false);
  folyamat.Mutat();
  folyamat.Uzenet(QStringLiteral("Online adószám ellenőrzés..."));
  // An exception ends in the catch below, so the progress window is closed and the override cursor
  // restored in that case too.
  try {
    TNAVAdoszambolCim adatok;
    ValosAdoszamEllenorzes(d, true, adatok, false, false);
    if (adatok.Elfogadva) {
      eredmeny = QStringLiteral("1");
      if (nev.trimmed().isEmpty()) nev = adatok.Nev;
      if (cimUres) {
        orszag = adatok.Orszag;
        irsz = adatok.Irsz;
        varos = adatok.Varos;
        cim = adatok.Cim;
      }
      // Completes a bare eight-digit number: "12345678" with VAT code 2 and county code 42 becomes
      // "12345678-2-42". A number typed in full is left alone.
      if (adoszam.trimmed().size() == 8 && adatok.VatCode.trimmed().size() == 1 && adatok.CountyCode.trimmed().size() == 2)
        adoszam = d + '-' + adatok.VatCode.trimmed() + '-' + adatok.CountyCode.trimmed();
    }
  } catch (...) {
    Figyelmeztetes(QStringLiteral("Az online adószám ellenőrzése nem sikerült!"));
  }
  folyamat.Bezar();
  folyamat.ProgressBar1->setVisible(true);
  QApplication::restoreOverrideCursor();
}

// Returns "1" if the rates used may be reported, "0" if one may not, and "N" if the invoice is to
// stay out of the reporting. The first rate that fails ends the loop.
QString TNavUnit::NavOnlineSzamlaErvenyesAfakulcsok(const QString& tetelTabla, bool bruttoAlap, const QString& vevoAdoszam,
                                                    const QString& /*vevoEUAdoszam*/, const QString& vevoOrszag,
                                                    bool alapszamlaBekuldve, bool csendes, bool sztorno,
                                                    const QDate& teljesites) {
  // The table name is inserted into the SQL text and cannot be bound, so anything but a plain
  // identifier is refused.
  static const QRegularExpression nevMinta(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  if (!nevMinta.match(tetelTabla).hasMatch()) return QStringLiteral("0");
  db::Connection& c = CegesKapcsolat();
  auto q = c.select(QStringLiteral("SELECT A.ID, A.KULCS, A.NAVCASEID FROM AFAKULCS A JOIN %1 T ON T.AFAKOD=A.ID "
                                   "GROUP BY A.ID, A.KULCS, A.NAVCASEID ORDER BY A.ID")
                        .arg(tetelTabla));
  if (!q) return QStringLiteral("0");
  // Cancellations and invoices whose base was already reported may also carry the rates 20 and 25.
  const bool kiterjesztett = sztorno || alapszamlaBekuldve;
  QString eredmeny = QStringLiteral("1");
  while (eredmeny == QStringLiteral("1") && q->next()) {
    const double kulcs = q->value(1).toDouble();
    const int eset = q->value(2).isNull() ? 0 : q->value(2).toInt();
    // Without a valid fulfilment date this test is skipped.
    if (eset == 19 && teljesites.isValid() && teljesites < QDate(2024, 1, 1)) {
      eredmeny = QStringLiteral("0");
    } else if (!bruttoAlap && kulcs > 0) {
      // On a net basis the rate itself is compared as text with four decimals: 27 becomes
      // "0.2700".
      const QString r = VesszoPontra(SzamFormazEgyszeru(4, Kerekites(2, kulcs) / 100));
      QStringList jo{"0.0500", "0.0700", "0.1200", "0.1800", "0.2700"};
      if (kiterjesztett) jo << "0.2000" << "0.2500";
      if (!jo.contains(r)) eredmeny = QStringLiteral("0");
    } else {
      // On a gross basis the share of tax in the total counts: 27 / 127 is 21.26 %, so "0.2126";
      // 18 gives "0.1525" and 5 gives "0.0476". A 0 % rate comes here on a net basis too and gives
      // "0.0000".
      const QString r = VesszoPontra(SzamFormazEgyszeru(4, Kerekites(2, kulcs / (kulcs + 100) * 100) / 100));
      QStringList jo{"0.0000", "0.0476", "0.1525", "0.2126"};
      if (kiterjesztett) jo << "0.1667" << "0.2000";
      if (!jo.contains(r)) eredmeny = QStringLiteral("0");
    }
    if (eredmeny != QStringLiteral("0")) continue;
    if (eset != 19) {
      // Foreign means both a tax number that is not Hungarian and a country that is not Hungary.
      // Such an invoice may become "N", silently or after a question; answering no leaves "0".
      const bool kulfoldi = !IsMagyarAdoszam(vevoAdoszam, vevoOrszag) && !MagyarorszagE(vevoOrszag);
      if (!alapszamlaBekuldve && kulfoldi) {
        if (csendes)
          eredmeny = QStringLiteral("N");
        else if (Kerdes(QStringLiteral("Az alkalmazott ÁFA kulcs alapján a számla nem NAV bekötés érintett, így nem kerül "
                                       "beküldésre a NAV-hoz!\rBiztos benne, hogy jó ÁFA kulcsot választott?"),
                        QStringLiteral("Kérdés"), false))
          eredmeny = QStringLiteral("N");
      } else if (!csendes) {
        Figyelmeztetes(SzamFormazEgyszeru(2, kulcs) + QStringLiteral("%-os ÁFA kulcs NAV bekötést érintő számlánál nem megengedett!"));
      }
    } else if (!csendes) {
      Figyelmeztetes(QStringLiteral("A megadott 0%-os ÁFA kulcs csak 2024-től alkalmazható!"));
    }
  }
  return eredmeny;
}
