#include "invoicing/kiallitoadatok.h"

#include <QStringList>

#include "core/common.h"
#include "core/dmunit.h"
#include "invoicing/bizonylatkeresok.h"

QString KiallitoAdatok(const QString& cimbontasTabla, bool reszekIrasa, bool csendes) {
  auto b = [](const char* kulcs, const QString& alap = QString()) {
    return BeallitasOlvas(QString::fromUtf8(kulcs), alap);
  };
  const QString cim = b("CEG_CIM"), irsz = b("CEG_IRSZ"), varos = b("CEG_VAROS"), adoszam = b("CEG_ADOSZAM");
  const struct {
    const QString& ertek;
    const char* uzenet;
  } kotelezok[] = {
      {cim, "Kérem, adja meg a beállításoknál a számlázási címet!"},
      {irsz, "Kérem, adja meg a beállításoknál a számlázási címhez tartozó irányítószámot!"},
      {varos, "Kérem, adja meg a beállításoknál a számlázási címhez tartozó város nevét!"},
      {adoszam, "Kérem, adja meg a beállításoknál a cég adószámát!"},
  };
  for (const auto& k : kotelezok) {
    if (k.ertek.trimmed().isEmpty()) {
      if (!csendes) Figyelmeztetes(QString::fromUtf8(k.uzenet));
      return csendes ? QStringLiteral(" ") : QString();
    }
  }
  const QString euAdoszam = b("CEG_EUADOSZAM"), orszag = b("CEG_ORSZAG", QStringLiteral("Magyarország"));
  const QString masodikSor = b("CEGNEV_MASODIK_SOR"), egyeb = b("Számlakiállító egyéb adatok");
  if (reszekIrasa && !cimbontasTabla.isEmpty()) {
    // A failure here leaves the split row as it was: the block itself is still right.
    DataModule1().MainConnection.exec(
        QStringLiteral("update ") + MunkaTablaNev(cimbontasTabla) +
            QStringLiteral(" set KIALLADATOK='T', KIALL_ORSZAG=?, KIALL_IRSZ=?, KIALL_VAROS=?, KIALL_UTCA=?, "
                           "KIALL_ADOSZAM=?, KIALL_EUADOSZAM=?, KIALL_EGYEBFENT=?, KIALL_EGYEBLENT=?"),
        {orszag, irsz, varos, cim, adoszam, euAdoszam, masodikSor, egyeb});
  }
  QStringList sorok;
  if (!masodikSor.isEmpty()) sorok << masodikSor;
  QString helyseg = irsz + QLatin1Char(' ') + varos;
  if (b("Bizonylaton ország megjelenítése", QStringLiteral("0")) == QLatin1String("1")) helyseg += QStringLiteral(", ") + orszag;
  sorok << helyseg << cim << QStringLiteral("Adószám: ") + adoszam;
  if (!euAdoszam.isEmpty()) sorok << QStringLiteral("EU adószám: ") + euAdoszam;
  sorok << egyeb;
  return sorok.join(QStringLiteral("\r\n"));
}
