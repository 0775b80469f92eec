// The API operations: the request of each operation, the call through taxlink, the reading of
// the answer and what a failed call leaves behind (log row, state, message).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariant>

#include "core/common.h"
#include "core/dmunit.h"
#include "core/mainform_state.h"
#include "platform/crypto/crypto.h"
#include "platform/db/connection.h"
#include "platform/process/helperrun.h"
#include "platform/settings/privatefiles.h"
#include "taxreport/navbelso.h"
#include "taxreport/navonlineszamla.h"

using navbelso::Nagybetus;

namespace {

const QString kCommErr = QStringLiteral("COMMUNICATION_ERROR");
const QString kTooSoon = QStringLiteral("TOOSOON");
const QString kApiNevter = QStringLiteral("http://schemas.nav.gov.hu/OSA/3.0/api");
// More pages than this are not followed (a list of so many pages is no answer to our window).
constexpr int kLegtobbOldal = 100;

enum class Fajta { Token, ManageInvoice, ManageAnnulment, Taxpayer, Status, InvoiceData, TransactionList };

struct Leiras {
  Fajta fajta;
  const char* nev;  // in capitals, as the log names it
  const char* gyoker;
  const char* elotag;
};

const Leiras& leiras(const QString& muvelet) {
  static const Leiras tabla[] = {
      {Fajta::Token, "TOKENEXCHANGE", "TokenExchangeRequest", "TOK"},
      {Fajta::ManageInvoice, "MANAGEINVOICE", "ManageInvoiceRequest", "MNI"},
      {Fajta::ManageAnnulment, "MANAGEANNULMENT", "ManageAnnulmentRequest", "MNA"},
      {Fajta::Taxpayer, "QUERYTAXPAYER", "QueryTaxpayerRequest", "TAX"},
      {Fajta::Status, "QUERYTRANSACTIONSTATUS", "QueryTransactionStatusRequest", "QIS"},
      {Fajta::InvoiceData, "QUERYINVOICEDATA", "QueryInvoiceDataRequest", "QID"},
      {Fajta::TransactionList, "QUERYTRANSACTIONLIST", "QueryTransactionListRequest", "QTL"},
  };
  const QString m = Nagybetus(muvelet);
  for (const Leiras& l : tabla)
    if (m == QLatin1String(l.nev)) return l;
  return tabla[0];  // any other name is sent as a token exchange
}

// "RETURNORIGINALREQUEST:" + id: the id, else nullopt.
std::optional<QString> eredetiKeres(const QString& adat) {
  const qsizetype k = adat.indexOf(':');
  if (k < 0 || Nagybetus(adat.left(k)) != QStringLiteral("RETURNORIGINALREQUEST")) return std::nullopt;
  return adat.mid(k + 1);
}

QString xmlSzoveg(const QString& s) { return QString::fromUtf8(AnsibolUTF8(s)); }

QString utcSzoveg(const QDateTime& t) { return ISODatumIdo(t) + 'Z'; }

QString sorokBase64(const QStringList& sorok) {
  return QString::fromLatin1(crypto::base64Encode((sorok.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8()));
}

}  // namespace

db::Connection& TNavUnit::CegesKapcsolat() const { return Kapcsolat ? *Kapcsolat : DataModule1().MainConnection; }

QString TNavUnit::ApiUrl(const QString& muvelet) {
  QString host = RegistryOlvas(0, QStringLiteral("NAVONLINESZAMLA"), QStringLiteral("API kiszolgáló"),
                               QStringLiteral("api.onlineszamla.nav.gov.hu"))
                     .trimmed();
  while (host.endsWith('/')) host.chop(1);
  return QStringLiteral("https://") + host + QStringLiteral("/invoiceService/v3/") + muvelet;
}

bool TNavUnit::KeresSorok(const QString& muvelet, const QString& adat, const QString& keresAzonosito,
                          const QString& idobelyeg, int oldal, const QDateTime& ablakTol, const QDateTime& ablakIg,
                          QStringList& sorok, QString* hiba) const {
  const Leiras& l = leiras(muvelet);
  const bool manage = l.fajta == Fajta::ManageInvoice || l.fajta == Fajta::ManageAnnulment;
  const QString adatB64 = manage ? sorokBase64(SzamlaXML) : QString();
  if (!BoritekSorok(QLatin1String(l.gyoker), keresAzonosito, idobelyeg, manage ? adat + adatB64 : QString(), sorok,
                    hiba))
    return false;
  const QString b1 = QStringLiteral("  "), b2 = QStringLiteral("    "), b3 = QStringLiteral("      ");
  const QString token = b1 + QStringLiteral("<exchangeToken>%1</exchangeToken>").arg(xmlSzoveg(SimpleText50NotBlankType(CsereToken)));
  switch (l.fajta) {
    case Fajta::Token:
      break;
    case Fajta::ManageInvoice:
      sorok << token << b1 + QStringLiteral("<invoiceOperations>")
            << b2 + QStringLiteral("<compressedContent>false</compressedContent>")
            << b2 + QStringLiteral("<invoiceOperation>") << b3 + QStringLiteral("<index>1</index>")
            << b3 + QStringLiteral("<invoiceOperation>%1</invoiceOperation>").arg(xmlSzoveg(adat))
            << b3 + QStringLiteral("<invoiceData>%1</invoiceData>").arg(adatB64);
      if (MegjelenesiForma == QStringLiteral("E"))
        sorok << b3 + QStringLiteral("<electronicInvoiceHash  cryptoType=\"SHA-256\">%1</electronicInvoiceHash>")
                          .arg(xmlSzoveg(EszamlaHash));
      sorok << b2 + QStringLiteral("</invoiceOperation>") << b1 + QStringLiteral("</invoiceOperations>");
      break;
    case Fajta::ManageAnnulment:
      sorok << token << b1 + QStringLiteral("<annulmentOperations>") << b2 + QStringLiteral("<annulmentOperation>")
            << b3 + QStringLiteral("<index>1</index>")
            << b3 + QStringLiteral("<annulmentOperation>%1</annulmentOperation>").arg(xmlSzoveg(adat))
            << b3 + QStringLiteral("<invoiceAnnulment>%1</invoiceAnnulment>").arg(adatB64)
            << b2 + QStringLiteral("</annulmentOperation>") << b1 + QStringLiteral("</annulmentOperations>");
      break;
    case Fajta::Taxpayer:
      sorok << b1 + QStringLiteral("<taxNumber>%1</taxNumber>").arg(xmlSzoveg(adat));
      break;
    case Fajta::Status:
      if (const auto id = eredetiKeres(adat))
        sorok << b1 + QStringLiteral("<transactionId>%1</transactionId>").arg(xmlSzoveg(*id))
              << b1 + QStringLiteral("<returnOriginalRequest>true</returnOriginalRequest>");
      else
        sorok << b1 + QStringLiteral("<transactionId>%1</transactionId>").arg(xmlSzoveg(adat));
      break;
    case Fajta::InvoiceData:
      sorok << b1 + QStringLiteral("<invoiceNumberQuery>")
            << b2 + QStringLiteral("<invoiceNumber>%1</invoiceNumber>").arg(xmlSzoveg(adat))
            << b2 + QStringLiteral("<invoiceDirection>OUTBOUND</invoiceDirection>")
            << b1 + QStringLiteral("</invoiceNumberQuery>");
      break;
    case Fajta::TransactionList:
      sorok << b1 + QStringLiteral("<page>%1</page>").arg(oldal) << b1 + QStringLiteral("<insDate>")
            << b2 + QStringLiteral("<dateTimeFrom>%1</dateTimeFrom>").arg(utcSzoveg(ablakTol))
            << b2 + QStringLiteral("<dateTimeTo>%1</dateTimeTo>").arg(utcSzoveg(ablakIg))
            << b1 + QStringLiteral("</insDate>");
      break;
  }
  sorok << QStringLiteral("</%1>").arg(QLatin1String(l.gyoker));
  return true;
}

namespace {

struct Hivas {
  QString eredmeny;
  QString hiba;    // empty: the call succeeded
  QString valasz;  // the answer file's text
};

// One request through taxlink.
Hivas egyHivas(TNavUnit& nav, const QString& muvelet, const QString& adat, const QString& jelolo, int oldal,
               const QDateTime& tol, const QDateTime& ig) {
  const Leiras& l = leiras(muvelet);
  Hivas h;
  const QString azonosito = TNavUnit::KeresAzonosito(QLatin1String(l.elotag), jelolo);
  QString mappa = nav.XmlHelye;
  while (mappa.endsWith('/') || mappa.endsWith('\\')) mappa.chop(1);
  const QString keresFajl = mappa + '/' + azonosito + QStringLiteral(".xml");
  const QString valaszFajl = mappa + '/' + azonosito + QStringLiteral("-ok.xml");

  QStringList sorok;
  QString hiba;
  if (!nav.KeresSorok(muvelet, adat, azonosito, TNavUnit::KeresIdobelyeg(), oldal, tol, ig, sorok, &hiba)) {
    h.eredmeny = kCommErr;
    h.hiba = hiba;
    return h;
  }
  {
    // The request holds the technical user's login and password hash: the owner's alone.
    platform::makePrivateDirs(mappa);
    QFile f(keresFajl);
    const QByteArray tartalom = (sorok.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
    if (!platform::createPrivateFile(keresFajl) || !f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(tartalom) != tartalom.size() || !f.flush()) {
      h.eredmeny = kCommErr;
      h.hiba = QStringLiteral("Fájl létrehozása nem sikerült: ") + keresFajl;
      return h;
    }
  }
  const platform::HelperRun run = platform::runHelper(
      Munkamenet().ProgramUtvonal, QStringLiteral("taxlink"),
      {QStringLiteral("charset:UTF-8"), QStringLiteral("file:") + keresFajl, QStringLiteral("url:") + TNavUnit::ApiUrl(muvelet)},
      valaszFajl, nav.HelperVarakozasMs);

  const auto torles = [&] {
    if (!nav.XMLTorles) return;
    QFile::remove(keresFajl);
    QFile::remove(valaszFajl);
  };
  if (!run.started()) {
    h.eredmeny = kCommErr;
    h.hiba = QStringLiteral("taxlink alkalmazás indítása nem sikerült");
    torles();
    return h;
  }
  QFile vf(valaszFajl);
  QByteArray bajtok;
  const bool olvasva = run.answerPresent && vf.open(QIODevice::ReadOnly) && ((bajtok = vf.readAll()), vf.error() == QFileDevice::NoError);
  vf.close();
  torles();
  if (!olvasva) {
    h.eredmeny = kCommErr;
    h.hiba = QStringLiteral("Fájl megnyitása nem sikerült: ") + valaszFajl + QStringLiteral("\r\r") +
             QStringLiteral("Ellenőrizze az internetkapcsolatot, valamint, hogy nincs-e kihirdetve NAV üzemszünet!") +
             QStringLiteral("\r\r") +
             QStringLiteral("NAV rendszer lassulás és NAV üzemszünet alatt is tud számlázni, így kérjük, hogy ennek "
                            "kapcsán megkeresésével külön ne terhelje az ügyfélszolgálatot! A számlák automatikusan "
                            "beküldésre kerülnek, amint a NAV kapcsolat ismét helyreáll!");
    // What taxlink said about it (an answer too large, a time limit, a refused certificate).
    if (!run.messages.isEmpty()) h.hiba += QStringLiteral("\r\r") + run.messages;
    return h;
  }
  h.valasz = QString::fromUtf8(bajtok);
  bajtok.clear();
  if (!h.valasz.contains(QStringLiteral("Response Code: 200"), Qt::CaseInsensitive)) {
    h.hiba = TNavUnit::HibaSzoveg(h.valasz);
    return h;
  }
  // An answer that is not of the API (not XML, another namespace) is no answer to rely on.
  if (!h.valasz.contains(kApiNevter)) {
    h.hiba = QStringLiteral("Általános kommunikációs hiba");
    return h;
  }
  if (Nagybetus(TNavUnit::ReadTagFromStr(h.valasz, QStringLiteral("<funcCode>"))) != QStringLiteral("OK")) {
    h.hiba = TNavUnit::HibaSzoveg(h.valasz);
    return h;
  }
  h.eredmeny = nav.ValaszErtelmezes(muvelet, adat, jelolo, h.valasz);
  switch (l.fajta) {
    case Fajta::ManageInvoice:
    case Fajta::ManageAnnulment:
      if (h.eredmeny.isEmpty()) h.hiba = QStringLiteral("Hiányzó transactionId bejegyzés!");
      break;
    case Fajta::Token:
      if (h.eredmeny.isEmpty()) h.hiba = QStringLiteral("Hiányzó encodedExchangeToken bejegyzés!");
      break;
    case Fajta::Status:
      // A state without its word (an unknown transaction id) is no state.
      if (!eredetiKeres(adat) && h.eredmeny.section('|', 0, 0).isEmpty()) {
        h.eredmeny.clear();
        h.hiba = QStringLiteral("Hiányzó invoiceStatus bejegyzés!");
      }
      break;
    default:
      break;
  }
  return h;
}

}  // namespace

QString TNavUnit::FuncTAXLINK(const QString& muvelet, const QString& adat, const QString& jelolo, int szamlaId,
                              bool csendes, bool statuszBeallitas) {
  const Leiras& l = leiras(muvelet);
  Hivas h;
  if (l.fajta == Fajta::TransactionList) {
    // The window around the invoice's failed reports, by the server's clock.
    db::Connection& c = CegesKapcsolat();
    QDateTime tol, ig;
    bool korai = false;
    auto q = c.select(QStringLiteral("SELECT LOGDATUMUTC, LOGDATUM FROM NAVLOG WHERE SZAMLAID=? AND STATUS='ERROR' AND "
                                     "TRANSACTIONID='MANAGEINVOICE' ORDER BY LOGDATUMUTC, ID"),
                      {szamlaId});
    QDateTime elso, utolso, utolsoHelyi;
    while (q && q->next()) {
      if (!elso.isValid()) elso = TNavUnit::NaploIdo(q->value(0));
      utolso = TNavUnit::NaploIdo(q->value(0));
      utolsoHelyi = TNavUnit::NaploIdo(q->value(1));
    }
    if (utolso.isValid()) {
      const QDateTime most = SzerverIdo(c);
      korai = !most.isValid() || most < utolsoHelyi.addSecs(5 * 60);
      tol = elso.addSecs(-60);
      ig = utolso.addSecs(6 * 60);
    } else {
      const QDateTime most = GetUTCTimestamp(GetUTCKorr(), QDateTime::currentDateTime());
      tol = most.addSecs(-60);
      ig = most.addSecs(6 * 60);
    }
    if (korai) {
      h.eredmeny = kTooSoon;
      h.hiba = QStringLiteral("A számla utolsó sikertelen beküldése óta még nem telt el 5 perc!");
    } else {
      h = egyHivas(*this, muvelet, adat, jelolo, 1, tol, ig);
      // Every page the answer announces, in order.
      const int oldalak = qMin(ReadTagFromStr(h.valasz, QStringLiteral("<availablePage>")).trimmed().toInt(), kLegtobbOldal);
      for (int oldal = 2; h.hiba.isEmpty() && oldal <= oldalak; ++oldal) {
        const Hivas kov = egyHivas(*this, muvelet, adat, jelolo, oldal, tol, ig);
        if (!kov.hiba.isEmpty()) {
          h = kov;
          break;
        }
        h.eredmeny += kov.eredmeny;
      }
    }
  } else {
    h = egyHivas(*this, muvelet, adat, jelolo, 1, QDateTime(), QDateTime());
  }
  UtolsoHiba = h.hiba;
  if (h.hiba.isEmpty()) return h.eredmeny;

  // ---- what a failed call leaves behind ----
  QString nev = QLatin1String(l.nev);
  if (l.fajta == Fajta::Status && eredetiKeres(adat)) nev += QStringLiteral("-ROR");
  static const QStringList naplozatlan{QStringLiteral("QUERYTAXPAYER"), QStringLiteral("QUERYINVOICEDATA"),
                                       QStringLiteral("QUERYTRANSACTIONLIST"), QStringLiteral("QUERYTRANSACTIONSTATUS-ROR")};
  if (!naplozatlan.contains(nev)) {
    db::Connection& c = CegesKapcsolat();
    // A failure to write it is no reason to stop: the call has failed already.
    db::Transaction t(c);
    bool ok = bool(t);
    if (ok && statuszBeallitas && l.fajta == Fajta::Token)
      ok = c.exec(QStringLiteral("UPDATE SZAMLA SET NAVSTATUS=60, BUILDNO=BUILDNO+1 WHERE ID=? AND "
                                 "(NAVSTATUS IS NULL OR NAVSTATUS<>80)"),
                  {szamlaId});
    if (ok && statuszBeallitas && l.fajta == Fajta::ManageInvoice)
      ok = c.exec(QStringLiteral("UPDATE SZAMLA SET NAVSTATUS=80, BUILDNO=BUILDNO+1 WHERE ID=?"), {szamlaId});
    if (ok) ok = NAVLOGBejegyzes(c, 0, nev, szamlaId, QStringLiteral("ERROR"), h.hiba);
    if (ok) t.commit();
  }
  if (!csendes)
    Figyelmeztetes(QStringLiteral("NAV ONLINE SZÁMLA KAPCSOLAT HIBA (") + muvelet + QStringLiteral("):") + '\r' + h.hiba);
  return h.eredmeny;
}
