/*
 * Builds the text block that identifies the issuer on a document from the stored company settings.
 * The settings are read first and the required ones checked, and a missing one ends the call
 * before anything is written. After that the same values can go field by field into a working
 * table, and at the end they are joined into lines.
 */
#include "invoicing/kiallitoadatok.h"

#include <QRegularExpression>
#include <QStringList>

#include "core/common.h"
#include "core/dmunit.h"

QString KiallitoAdatok(const QString& cimbontasTabla, bool reszekIrasa, bool csendes) {
  auto b = [](const char* kulcs, const QString& alap = QString()) {
    return BeallitasOlvas(QString::fromUtf8(kulcs), alap).trimmed();
  };
  const QString utca = b("CEG_CIM"), irsz = b("CEG_IRSZ"), varos = b("CEG_VAROS"), adoszam = b("CEG_ADOSZAM");
  const QString euAdoszam = b("CEG_EUADOSZAM"), orszag = b("CEG_ORSZAG", QStringLiteral("Magyarország"));
  const QString masodikSor = b("CEGNEV_MASODIK_SOR");
  // Read without trimming, unlike the values above, so spaces at its ends are kept.
  const QString egyeb = BeallitasOlvas(QStringLiteral("Számlakiállító egyéb adatok"), QString());
  const std::pair<const QString*, const char*> kotelezok[] = {
      {&utca, "Kérem, adja meg a beállításoknál a számlázási címet!"},
      {&irsz, "Kérem, adja meg a beállításoknál a számlázási címhez tartozó irányítószámot!"},
      {&varos, "Kérem, adja meg a beállításoknál a számlázási címhez tartozó város nevét!"},
      {&adoszam, "Kérem, adja meg a beállításoknál a cég adószámát!"}};
  // The values are already trimmed, so a setting of blanks counts as missing. Only the first gap
  // is reported, in the order street, postcode, town, tax number.
  for (const auto& [ertek, uzenet] : kotelezok) {
    if (!ertek->isEmpty()) continue;
    if (!csendes) Figyelmeztetes(QString::fromUtf8(uzenet));
    return csendes ? QStringLiteral(" ") : QString();
  }

  static const QRegularExpression nevMinta(QStringLiteral("^#?[A-Za-z_][A-Za-z0-9_]*$"));
  const QString tabla = cimbontasTabla.trimmed();
  // The table name becomes part of the SQL text, because a name cannot be a bound parameter, so
  // only a plain identifier passes. A leading # is dropped: "#CIM" updates CIM.
  if (reszekIrasa && !tabla.isEmpty() && nevMinta.match(tabla).hasMatch()) {
    // Best effort: the block is what the document needs; the parts follow it when they can.
    DataModule1().MainConnection.exec(
        QStringLiteral("UPDATE ") + (tabla.startsWith('#') ? tabla.mid(1) : tabla) +
            QStringLiteral(" SET KIALLADATOK = 'T', KIALL_ORSZAG = ?, KIALL_IRSZ = ?, KIALL_VAROS = ?, KIALL_UTCA = ?, "
                           "KIALL_ADOSZAM = ?, KIALL_EUADOSZAM = ?, KIALL_EGYEBFENT = ?, KIALL_EGYEBLENT = ?"),
        {orszag, irsz, varos, utca, adoszam, euAdoszam, masodikSor, egyeb});
  }

  QStringList sorok;
  if (!masodikSor.isEmpty()) sorok << masodikSor;
  QString irszSor = irsz + ' ' + varos;
  if (BeallitasOlvas(QStringLiteral("Bizonylaton ország megjelenítése"), QStringLiteral("0")) == QLatin1String("1"))
    irszSor += QStringLiteral(", ") + orszag;
  sorok << irszSor << utca << QStringLiteral("Adószám: ") + adoszam;
  if (!euAdoszam.isEmpty()) sorok << QStringLiteral("EU adószám: ") + euAdoszam;
  sorok << egyeb;
  return sorok.join(QStringLiteral("\r\n"));
}
