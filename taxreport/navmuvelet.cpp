// The API operations: the request of each operation, the call through taxlink, the reading of
// the answer and what a failed call leaves behind (log row, state, message).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariant>
#include <QXmlStreamReader>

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

// Given as the result when no request could be made or no answer file could be read. An answer
// that was read but refused or incomplete gives an empty result instead, so a caller can tell the
// two cases apart.
const QString kCommErr = QStringLiteral("COMMUNICATION_ERROR");
const QString kTooSoon = QStringLiteral("TOOSOON");
const QString kApiNevter = QStringLiteral("http://schemas.nav.gov.hu/OSA/3.0/api");
// More pages than this are not followed (a list of so many pages is no answer to our window).
constexpr int kLegtobbOldal = 100;

enum class Fajta { Token, ManageInvoice, ManageAnnulment, Taxpayer, Status, InvoiceData, TransactionList };

// One row per operation. The same root name opens the envelope in BoritekSorok and closes the
// request at the end of KeresSorok, and the prefix begins the request id.
struct Leiras {
  Fajta fajta;
  const char* nev;  // in capitals, as the log names it
  const char* gyoker;
  const char* elotag;
};

// The name is compared in capitals, so its case does not matter here. The table is static, so the
// returned reference stays valid after the call.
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
  // Only the first colon splits, and the word before it may be in any case:
  // "returnOriginalRequest:AB:1" gives "AB:1", while "AB1" gives nullopt. With nothing after the
  // colon the result is an empty id, which still counts as a request for the original.
  const qsizetype k = adat.indexOf(':');
  if (k < 0 || Nagybetus(adat.left(k)) != QStringLiteral("RETURNORIGINALREQUEST")) return std::nullopt;
  return adat.mid(k + 1);
}

QString xmlSzoveg(const QString& s) { return QString::fromUtf8(AnsibolUTF8(s)); }

// The "Z" is only appended and nothing is converted, so the time passed in must already be UTC
// wall-clock time.
QString utcSzoveg(const QDateTime& t) { return ISODatumIdo(t) + 'Z'; }

// Every line ends in CRLF, the last one too, before the UTF-8 bytes are encoded. An empty list
// therefore encodes a single CRLF, not an empty text.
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
  // The operation is appended exactly as the caller spelled it. leiras() ignores case but this
  // path does not, so the spelling passed to FuncTAXLINK reaches the server.
  return QStringLiteral("https://") + host + QStringLiteral("/invoiceService/v3/") + muvelet;
}

bool TNavUnit::KeresSorok(const QString& muvelet, const QString& adat, const QString& keresAzonosito,
                          const QString& idobelyeg, int oldal, const QDateTime& ablakTol, const QDateTime& ablakIg,
                          QStringList& sorok, QString* hiba) const {
  const Leiras& l = leiras(muvelet);
  const bool manage = l.fajta == Fajta::ManageInvoice || l.fajta == Fajta::ManageAnnulment;
  // Encoded once and used twice: after the operation word as the hash input of the signature, and
  // as the content of the body. The two must stay the same text, so SzamlaXML must be filled
  // before the call and not encoded again separately.
  const QString adatB64 = manage ? sorokBase64(SzamlaXML) : QString();
  // Opens the document with the envelope and the root's start tag. Queries and the token exchange
  // pass an empty hash input, since only the manage operations sign their content. On failure
  // nothing of the operation is added.
  if (!BoritekSorok(QLatin1String(l.gyoker), keresAzonosito, idobelyeg, manage ? adat + adatB64 : QString(), sorok,
                    hiba))
    return false;
  const QString b1 = QStringLiteral("  "), b2 = QStringLiteral("    "), b3 = QStringLiteral("      ");
  // Built for every operation, but only the two manage operations put it in the request. They need
  // the CsereToken of an earlier token exchange.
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
      // The hash element goes in only for the electronic appearance, and EszamlaHash must already
      // hold the value for this invoice.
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
      // One operation serves two queries: a plain id asks for the processing state, and the
      // prefixed form also asks the authority to return the document that was sent.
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

// Success is decided by hiba alone, not by eredmeny: a taxpayer query, for example, may succeed
// with an empty result.
struct Hivas {
  QString eredmeny;
  QString hiba;     // empty: the call succeeded
  QString hibakod;  // the authority's error code of an error answer
  QString valasz;   // the answer file's text
};

const QString kValaszJelolo = QStringLiteral("<<<<<<<<<<RESPONSE BODY>>>>>>>>>>");

// Why the body is not a whole XML document (empty when it is one), and its root's namespace.
QString jolFormazottsag(const QString& torzs, QString& gyokerNevter) {
  QXmlStreamReader r(torzs);
  bool gyoker = false;
  // The reader has to run to the end, because a cut-off document shows its error only there:
  // "<a><b></b>" reads well until the missing "</a>". Only the first start element sets the
  // namespace, so nested elements cannot replace it.
  while (!r.atEnd()) {
    r.readNext();
    if (r.isStartElement() && !gyoker) {
      gyoker = true;
      gyokerNevter = r.namespaceUri().toString();
    }
  }
  if (!r.hasError() && gyoker) return QString();
  const QString ok = r.hasError() ? r.errorString() : QStringLiteral("üres válasz");
  return QStringLiteral("A NAV válasza hibás vagy csonka, nem teljes XML dokumentum (%1; sor: %2, oszlop: %3)!")
      .arg(ok)
      .arg(r.lineNumber())
      .arg(r.columnNumber());
}

// One request through taxlink.
Hivas egyHivas(TNavUnit& nav, const QString& muvelet, const QString& adat, const QString& jelolo, int oldal,
               const QDateTime& tol, const QDateTime& ig) {
  const Leiras& l = leiras(muvelet);
  Hivas h;
  // The id goes into the envelope and also names both files, so a request "X.xml" and its answer
  // "X-ok.xml" can be paired in the folder.
  const QString azonosito = TNavUnit::KeresAzonosito(QLatin1String(l.elotag), jelolo);
  QString mappa = nav.XmlHelye;
  while (mappa.endsWith('/') || mappa.endsWith('\\')) mappa.chop(1);
  const QString keresFajl = mappa + '/' + azonosito + QStringLiteral(".xml");
  const QString valaszFajl = mappa + '/' + azonosito + QStringLiteral("-ok.xml");

  QStringList sorok;
  QString hiba;
  // A request that cannot be built ends here, before any file is written or taxlink is started.
  if (!nav.KeresSorok(muvelet, adat, azonosito, TNavUnit::KeresIdobelyeg(), oldal, tol, ig, sorok, &hiba)) {
    h.eredmeny = kCommErr;
    h.hiba = hiba;
    return h;
  }
  {
    // The request holds the technical user's login and password hash: the owner's alone.
    platform::makePrivateDirs(mappa);
    // Declared inside this block so that the file is closed when the block ends, before taxlink
    // opens it.
    QFile f(keresFajl);
    const QByteArray tartalom = (sorok.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
    // The order matters: the private file is created first and opened for writing afterwards, so
    // the credentials go into a file that already has its restricted access. A short write or a
    // failed flush also counts as failure, so taxlink is not given half a request.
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

  // Used on both ways out after taxlink was called. With XMLTorles off both files stay in the
  // folder, including the request with the login and password hash.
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
  // The error state is tested after readAll, because readAll hands back whatever it got and does
  // not itself report a read that broke off. An answer file left without answerPresent is not
  // opened.
  const bool olvasva = run.answerPresent && vf.open(QIODevice::ReadOnly) && ((bajtok = vf.readAll()), vf.error() == QFileDevice::NoError);
  vf.close();
  // Runs only after the answer is in memory and the file is closed, since Windows does not delete
  // a file that is held open.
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
  h.eredmeny = nav.ValaszFeldolgozas(muvelet, adat, jelolo, h.valasz, h.hiba, &h.hibakod);
  return h;
}

}  // namespace

QString TNavUnit::ValaszFeldolgozas(const QString& muvelet, const QString& adat, const QString& jelolo,
                                   const QString& valasz, QString& hiba, QString* hibakod) const {
  // The tests below run in a fixed order: status line, whole XML, namespace, funcCode, and only
  // then the operation's own result. Each step relies on the one before it, so ValaszErtelmezes
  // sees only a complete OK answer of the API.
  const Leiras& l = leiras(muvelet);
  hiba.clear();
  if (hibakod) hibakod->clear();
  // The status line of the helper, then the marker, then the body as the authority sent it.
  const qsizetype hatar = valasz.indexOf(kValaszJelolo);
  // Without the marker the whole text counts as status lines and the body is empty, so even a
  // status of 200 then fails the XML test.
  const QString fej = hatar < 0 ? valasz : valasz.left(hatar);
  QString torzs = hatar < 0 ? QString() : valasz.mid(hatar + kValaszJelolo.size());
  // One line break after the marker belongs to the helper's layout, not to the body. It has to go
  // because an XML declaration is allowed only at the very start of a document.
  if (torzs.startsWith(QStringLiteral("\r\n")))
    torzs.remove(0, 2);
  else if (torzs.startsWith(u'\n'))
    torzs.remove(0, 1);
  QString nevter;
  const QString xmlHiba = jolFormazottsag(torzs, nevter);

  // Only the first line is compared, trimmed of its carriage return, so the same words further
  // down do not make a success.
  if (fej.section(u'\n', 0, 0).trimmed().compare(QStringLiteral("Response Code: 200"), Qt::CaseInsensitive) != 0) {
    hiba = HibaSzoveg(valasz);
    // An error status carries the body in its "ErrorMessage" line, before the status lines.
    // Only a whole answer's code is the authority's word (a temporary failure or a refusal).
    const qsizetype eleje = valasz.indexOf(QStringLiteral("ErrorMessage: "));
    // Searched from the end, so that the same words inside the body do not cut it short. The 14 is
    // the length of "ErrorMessage: ": with eleje 0 and vege 214 the body is the 200 characters
    // from position 14.
    const qsizetype vege = valasz.lastIndexOf(QStringLiteral("\r\nResponse Code: "));
    if (hibakod && eleje >= 0 && vege > eleje) {
      const QString hibaTorzs = valasz.mid(eleje + 14, vege - eleje - 14);
      QString hibaNevter;
      if (jolFormazottsag(hibaTorzs, hibaNevter).isEmpty() &&
          Nagybetus(ReadTagFromStr(hibaTorzs, QStringLiteral("<funcCode>"))) == u"ERROR")
        *hibakod = Nagybetus(ReadTagFromStr(hibaTorzs, QStringLiteral("<errorCode>")).trimmed());
    }
    return QString();
  }
  // Half an answer is no answer: its elements cannot be told from what was cut away.
  if (!xmlHiba.isEmpty()) {
    hiba = xmlHiba;
    return QString();
  }
  // An answer that is not of the API (another namespace) is no answer to rely on.
  if (nevter != kApiNevter) {
    hiba = QStringLiteral("Általános kommunikációs hiba");
    return QString();
  }
  if (Nagybetus(ReadTagFromStr(torzs, QStringLiteral("<funcCode>"))) != QStringLiteral("OK")) {
    hiba = HibaSzoveg(torzs);
    if (hibakod && Nagybetus(ReadTagFromStr(torzs, QStringLiteral("<funcCode>"))) == u"ERROR")
      *hibakod = Nagybetus(ReadTagFromStr(torzs, QStringLiteral("<errorCode>")).trimmed());
    return QString();
  }
  QString eredmeny = ValaszErtelmezes(muvelet, adat, jelolo, torzs);
  switch (l.fajta) {
    case Fajta::ManageInvoice:
    case Fajta::ManageAnnulment:
      // An id of blanks is no id: it would be stored and queried for ever.
      if (eredmeny.trimmed().isEmpty()) {
        eredmeny.clear();
        hiba = QStringLiteral("Hiányzó transactionId bejegyzés!");
      }
      break;
    case Fajta::Token:
      if (eredmeny.isEmpty()) hiba = QStringLiteral("Hiányzó encodedExchangeToken bejegyzés!");
      break;
    case Fajta::Status:
      // A state without its word (an unknown transaction id) is no state.
      if (!eredetiKeres(adat) && eredmeny.section('|', 0, 0).isEmpty()) {
        eredmeny.clear();
        hiba = QStringLiteral("Hiányzó invoiceStatus bejegyzés!");
      }
      break;
    // The remaining operations may return an empty result without an error, so their callers must
    // handle an empty text with UtolsoHiba empty.
    default:
      break;
  }
  return eredmeny;
}

QString TNavUnit::FuncTAXLINK(const QString& muvelet, const QString& adat, const QString& jelolo, int szamlaId,
                              bool csendes, bool statuszBeallitas) {
  const Leiras& l = leiras(muvelet);
  Hivas h;
  if (l.fajta == Fajta::TransactionList) {
    // The window around the invoice's failed reports, by the server's clock.
    db::Connection& c = CegesKapcsolat();
    QDateTime tol, ig;
    bool korai = false;
    // The failed sends of what is being looked for: the reports of the invoice, or, for an
    // annulment, its annulments since it was last chosen.
    const bool ervenytelenites = FeladasiKorSzamla && FeladasiKorSzamla->Ervenytelenites;
    const QString muveletNev = ervenytelenites ? QStringLiteral("MANAGEANNULMENT") : QStringLiteral("MANAGEINVOICE");
    // COALESCE turns a missing ANNULSELECTED row into 0, which lets every row of the invoice
    // through. The subquery has its own placeholder, which is why the id is bound twice for an
    // annulment.
    const QString ota = ervenytelenites ? QStringLiteral(" AND ID > (SELECT COALESCE(MAX(ID), 0) FROM NAVLOG WHERE "
                                                         "SZAMLAID=? AND STATUS='ANNULSELECTED')")
                                        : QString();
    const QVariantList ertekek = ervenytelenites ? QVariantList{szamlaId, szamlaId} : QVariantList{szamlaId};
    QDateTime elso, utolso, utolsoHelyi;
    // In ERROR rows TRANSACTIONID holds the operation's name, as the logging at the end of this
    // method writes it. Changing the names there would leave this search without rows. The UTC
    // column gives the window, the local one the five-minute rule.
    auto q = c.select(QStringLiteral("SELECT LOGDATUMUTC, LOGDATUM FROM NAVLOG WHERE SZAMLAID=? AND STATUS='ERROR' AND "
                                     "TRANSACTIONID='") + muveletNev + "'" + ota + QStringLiteral(" ORDER BY LOGDATUMUTC, ID"),
                      ertekek);
    while (q && q->next()) {
      // The rows come in time order, so the first one sets the start and each later one moves the
      // end.
      if (!elso.isValid()) elso = TNavUnit::NaploIdo(q->value(0));
      utolso = TNavUnit::NaploIdo(q->value(0));
      utolsoHelyi = TNavUnit::NaploIdo(q->value(1));
    }
    q.reset();
    // Without a failed send, the attempts that ended without an outcome give the window.
    QDateTime kiserletElso, kiserletUtolso;
    if (!utolso.isValid()) {
      auto k = c.select(QStringLiteral("SELECT LOGDATUMUTC FROM NAVLOG WHERE SZAMLAID=? AND STATUS='TRYSEND' AND "
                                       "MEGJEGYZES IS NULL") + ota + QStringLiteral(" ORDER BY LOGDATUMUTC, ID"),
                        ertekek);
      while (k && k->next()) {
        if (!kiserletElso.isValid()) kiserletElso = TNavUnit::NaploIdo(k->value(0));
        kiserletUtolso = TNavUnit::NaploIdo(k->value(0));
      }
    }
    if (utolso.isValid()) {
      const QDateTime most = SzerverIdo(c);
      // The waiting time is taken between two local times of the server, never against the UTC
      // column. After a failure at 10:00:00, a call at 10:04:59 is too early and one at 10:05:00
      // goes ahead. An unreadable server clock counts as too early.
      korai = !most.isValid() || most < utolsoHelyi.addSecs(5 * 60);
      // The window reaches one minute before the first failure and six minutes past the last:
      // failures at 09:00 and 09:20 UTC give 08:59 to 09:26.
      tol = elso.addSecs(-60);
      ig = utolso.addSecs(6 * 60);
    } else if (kiserletUtolso.isValid()) {
      tol = kiserletElso.addSecs(-60);
      ig = kiserletUtolso.addSecs(6 * 60);
    } else {
      // With neither failures nor open attempts the window lies around the present. The
      // workstation's clock, shifted to UTC, is used only when the server's cannot be read.
      QDateTime most = SzerverUTCIdo(c);
      if (!most.isValid()) most = GetUTCTimestamp(GetUTCKorr(), QDateTime::currentDateTime());
      tol = most.addSecs(-60);
      ig = most.addSecs(6 * 60);
    }
    if (korai) {
      // No request is sent in this case, but the error text is set, so the call continues below as
      // a failed one.
      h.eredmeny = kTooSoon;
      h.hiba = QStringLiteral("A számla utolsó sikertelen beküldése óta még nem telt el 5 perc!");
    } else {
      h = egyHivas(*this, muvelet, adat, jelolo, 1, tol, ig);
      // Every page the answer announces, in order.
      const int oldalak = qMin(ReadTagFromStr(h.valasz, QStringLiteral("<availablePage>")).trimmed().toInt(), kLegtobbOldal);
      for (int oldal = 2; h.hiba.isEmpty() && oldal <= oldalak; ++oldal) {
        // Each page is a full request with its own id and files but the same window. If one fails,
        // its outcome replaces everything gathered so far, so a caller does not take a partial
        // list for a whole one.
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
  // Set before the success return, so that a success also clears the error text and code of the
  // previous call.
  UtolsoHiba = h.hiba;
  UtolsoHibakod = h.hibakod;
  if (h.hiba.isEmpty()) return h.eredmeny;

  // ---- what a failed call leaves behind ----
  QString nev = QLatin1String(l.nev);
  // The suffix keeps a failed request for the original document out of the log, while a failed
  // plain status query is logged.
  if (l.fajta == Fajta::Status && eredetiKeres(adat)) nev += QStringLiteral("-ROR");
  static const QStringList naplozatlan{QStringLiteral("QUERYTAXPAYER"), QStringLiteral("QUERYINVOICEDATA"),
                                       QStringLiteral("QUERYTRANSACTIONLIST"), QStringLiteral("QUERYTRANSACTIONSTATUS-ROR")};
  if (!naplozatlan.contains(nev)) {
    db::Connection& c = CegesKapcsolat();
    // A failure to write it is no reason to stop: the call has failed already.
    db::Transaction t(c);
    bool ok = bool(t);
    // A failed token exchange sets 60 (HibaKapcsolat) but leaves an invoice at 80
    // (HibaSikertelenBekuldes) as it is. The IS NULL test is needed because in SQL NULL<>80 is not
    // true, and such rows would be skipped.
    if (ok && statuszBeallitas && l.fajta == Fajta::Token)
      ok = c.exec(QStringLiteral("UPDATE SZAMLA SET NAVSTATUS=60, BUILDNO=BUILDNO+1 WHERE ID=? AND "
                                 "(NAVSTATUS IS NULL OR NAVSTATUS<>80)"),
                  {szamlaId});
    // A failed report sets 80 whatever the state was. A failed annulment changes no state here and
    // leaves only its log row.
    if (ok && statuszBeallitas && l.fajta == Fajta::ManageInvoice)
      ok = c.exec(QStringLiteral("UPDATE SZAMLA SET NAVSTATUS=80, BUILDNO=BUILDNO+1 WHERE ID=?"), {szamlaId});
    if (ok) ok = NAVLOGBejegyzes(c, 0, nev, szamlaId, QStringLiteral("ERROR"), h.hiba);
    if (ok) t.commit();
  }
  if (!csendes)
    Figyelmeztetes(QStringLiteral("NAV ONLINE SZÁMLA KAPCSOLAT HIBA (") + muvelet + QStringLiteral("):") + '\r' + h.hiba);
  return h.eredmeny;
}
