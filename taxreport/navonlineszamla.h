#pragma once
// TNavUnit, the application-wide online-reporting module: reporting states and the log,
// the request envelope and its signing, the reading of the tax authority's answers, the XML
// field types, country codes and tax-number tests, and the VAT cases of zero-rate VAT keys.
// Nothing here shows a window except the warning of FuncTAXLINKInit (through the dialog
// service); the send driver, the log window and the tests call the same routines.
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "taxreport/szurescsop.h"

namespace db {
class Connection;
}

// Reporting states of an invoice (SZAMLA.NAVSTATUS). NULL: not affected by reporting.
// 1-199 waiting to be sent, 200/210/300/350/360 being processed, 1-999 not final,
// 1000 and above final (500 and 510 are final failures).
namespace NavStatusz {
constexpr int BekuldesAlatt = 1;
constexpr int HibaXMLKeszites = 40;
constexpr int HibaKapcsolat = 60;
constexpr int HibaSikertelenBekuldes = 80;
constexpr int ErvenytelenitesJeloles = 90;
constexpr int VizsgalatraBekuldve = 200;
constexpr int ErvenytelenitesBekuldve = 210;
constexpr int VizsgalatElott = 300;
constexpr int VizsgalatFolyamatban = 350;
constexpr int ErvenytelenitesreVar = 360;
constexpr int HibaSikertelenFeldolgozas = 500;
constexpr int SikertelenErvenytelenites = 510;
constexpr int Sikeres = 1000;
constexpr int SikeresUzenettel = 1005;
constexpr int SikeresnekJelolve = 1010;
constexpr int BekuldesErvenytelenitve = 1020;
}  // namespace NavStatusz

// Reads a company setting (BEALLITASOK) with its default.
using BeallitasOlvaso = std::function<QString(const QString& kulcs, const QString& alapertek)>;

// The invoice row whose report is being checked against what the authority holds.
struct BekuldottSzamla {
  QString SZAMLASZAM;
  QDate KELT;
  QDate TELJESITES;
  double BRUTTO = 0;
  QString ESZAMLAFILE;
  // Looking for an annulment of the invoice (with the annulment code of the one being sent)
  // instead of its report.
  bool Ervenytelenites = false;
  QString ErvenytelenitesKod;
};

// A timer with the status flag of the module in its tag.
class TNavStatusTimer : public QTimer {
  Q_OBJECT

 public:
  using QTimer::QTimer;
  int Tag = 0;
};

class TNavUnit : public QObject {
  Q_OBJECT

 public:
  // The status timer: every 180000 ms it raises its tag, which asks the invoice register to
  // refresh the processing state of the reported invoices at its next listing.
  TNavStatusTimer* NavStatusTimer;
  // 1 when the company follows its reports (not a support computer, not a training company,
  // a technical user set), else 0.
  int StatuszJelzoSzabaly(bool helpdeskGep, bool oktatasiVerzio) const;
  // Company entry: the timer stops and the flag follows the rule.
  void Cegbelepeskor(bool helpdeskGep, bool oktatasiVerzio);

  // Company settings are read with BeallitasOlvas of the company connection.
  explicit TNavUnit(QObject* parent = nullptr);
  explicit TNavUnit(BeallitasOlvaso beallitasok, QObject* parent = nullptr);

  // ---- credentials and files (loaded by FuncTAXLINKInit) ---------------------------------
  QString Login;
  // The technical user's password is kept only as its SHA-512 hash (capital hex): that is all
  // the API asks for, and the company settings store nothing else.
  QString JelszoHash;
  QString AlairoKulcs;  // signing key, 32 characters
  QString CsereKulcs;   // exchange key, 16 characters
  QString CegAdoszam;   // the company's tax number as stored
  QString XmlHelye;     // folder of the request and answer files
  bool XMLTorles = true;
  QString CsereToken;   // decoded exchange token of the running send round
  // The invoice of the running send round while its list is open (duplicate search); empty
  // outside a send round.
  std::optional<BekuldottSzamla> FeladasiKorSzamla;
  // Filled by the invoice data XML generator before a manage call: the invoice data or
  // annulment XML, its appearance ("P" paper, "E" electronic, "D" EDI) and, for an electronic
  // invoice, the capital hex SHA-256 of its PDF.
  QStringList SzamlaXML;
  QString MegjelenesiForma = QStringLiteral("P");
  QString EszamlaHash;

  // The company connection the module works on: MainConnection unless another is named.
  db::Connection* Kapcsolat = nullptr;
  db::Connection& CegesKapcsolat() const;
  // How long a call waits for taxlink or docpost; 0: the helper's own limit plus a margin.
  int HelperVarakozasMs = 0;

  // ---- states and log ----------------------------------------------------------------------
  // One NAVLOG row, inside whatever transaction the caller has open on the connection.
  // False (with the database's message) when the insert failed.
  static bool NAVLOGBejegyzes(db::Connection& kapcsolat, int trindex, const QString& transactionId, int szamlaId,
                              const QString& status, const QString& megjegyzes, QString* hiba = nullptr);
  static QString GetNAVStatusAllapot(int allapot);
  // The 17 state entries. Without filter mode the list is emptied and gets the captions and
  // nothing is ticked; in filter mode the list is left alone and the states 1-999 are ticked.
  static void NAVSTATUSCheckboxFeltoltes(TSzuresCsopArray& tomb, QStringList& lista, bool szuresMod);

  // ---- envelope and signing ------------------------------------------------------------------
  bool FuncTAXLINKInit(bool csendes);
  // Minutes to add to local time to get UTC (Hungary: -60 in winter, -120 in summer).
  static int GetUTCKorr();
  static int GetUTCKorr(const QDateTime& ido);
  // time + minutes, as wall-clock time (the result carries no zone of its own).
  static QDateTime GetUTCTimestamp(int perc, const QDateTime& ido);
  static QString GetTimeStampStr();
  static QString GetTimeStampStr(const QDateTime& helyiIdo);
  static QString GenerateSoftwareId();
  static QString GenerateSoftwareId(int build);
  static QString CalcSHA3_512(const QString& szoveg);
  static QString CalcrequestSignature(const QString& requestId, const QString& timestamp, const QString& hashBemenet,
                                      const QString& alairoKulcs);
  static QString DecodeToken(const QString& kodoltToken, const QString& csereKulcs);

  // Request id: prefix + time stamp text + the marker's letters and digits, at most 30 characters.
  static QString KeresAzonosito(const QString& elotag, const QString& jelolo);
  static QString KeresAzonosito(const QString& elotag, const QString& idobelyegSzoveg, const QString& jelolo);
  // The envelope's UTC timestamp, e.g. 2024-03-05T09:07:03.042Z.
  static QString KeresIdobelyeg();
  static QString KeresIdobelyeg(const QDateTime& helyiIdo);
  // Lines of a request from the XML declaration to the end of the software block, with the
  // root element's start tag. False, with a Hungarian message, when no valid request can be
  // built (a software id that the authority's schema refuses).
  bool BoritekSorok(const QString& gyokerElem, const QString& keresAzonosito, const QString& idobelyeg,
                    const QString& muveletHashBemenet, QStringList& sorok, QString* hiba = nullptr) const;

  // The stored forms of the technical-user settings.
  static QString JelszoHashSzamitas(const QString& jelszo);
  static QString JelszoTaroltFormaja(const QString& jelszo);      // NAVONLINE-PASSWORD
  static QString JelszoHashTaroltbol(const QString& tarolt);
  static QString JelszoTaroltFormajaHashbol(const QString& hash);
  static QString BeallitasKodolas(const QString& ertek);          // NAVONLINE-USER, -XMLALAIRO, -XMLCSERE
  static QString BeallitasDekodolas(const QString& tarolt);

  // ---- answers -------------------------------------------------------------------------------
  static QString NameSpaceDetektalas(const QString& szoveg, const QString& tag);
  static QString ReadTagFromStr(const QString& szoveg, const QString& tag);
  static QString ReadTagFromStrExtended(QString& szoveg, const QString& tag, bool fogyaszt);
  // Error text of an answer that lacks "Response Code: 200".
  static QString HibaSzoveg(const QString& valasz);
  // Result text of a successful answer (funcCode OK) of the named operation.
  QString ValaszErtelmezes(const QString& muvelet, const QString& adat, const QString& jelolo,
                           const QString& valasz) const;
  // queryTransactionStatus with a transaction id: status word, "|" and messages.
  static QString FeldolgozasiAllapot(const QString& valasz);
  // queryTaxpayer: "1|<vatcode>...", "0|", "-1|" or empty.
  static QString AdozoAdatok(const QString& valasz);
  static QString CegformaReplace(const QString& nev, const QString& forma);
  static bool BekuldottSzamlaEllenorzesOk(const QString& xml, const BekuldottSzamla& szamla);
  // The annulment document the authority returned is one of this invoice with the same code.
  static bool BekuldottErvenytelenitesEllenorzesOk(const QString& xml, const BekuldottSzamla& szamla);

  // ---- API operations ------------------------------------------------------------------------
  // One call of the tax authority's API through taxlink: builds the request, writes it, runs
  // taxlink, reads and interprets the answer. Result: the operation's success result, an empty
  // text when the authority refused or answered incompletely, "COMMUNICATION_ERROR" when no
  // answer could be had, "TOOSOON" from a transaction list asked too early. Failures of the
  // calls that change an invoice's reporting are logged (NAVLOG "ERROR"), may move the
  // invoice's state and are shown unless silent. Never raises.
  QString FuncTAXLINK(const QString& muvelet, const QString& adat, const QString& jelolo, int szamlaId, bool csendes,
                      bool statuszBeallitas);
  // The error text of the last FuncTAXLINK call (empty after a success), and the error code
  // of the authority's error answer when it gave one.
  QString UtolsoHiba;
  QString UtolsoHibakod;
  // The result of one answer file's text (the helper's status lines, the marker, the body)
  // for the operation; `hiba` gets the error text of a failed call, empty on success. An
  // answer that is not one whole XML document of the API fails, whatever it seems to say.
  QString ValaszFeldolgozas(const QString& muvelet, const QString& adat, const QString& jelolo, const QString& valasz,
                            QString& hiba, QString* hibakod = nullptr) const;
  // Lines of one request: the envelope and the operation's elements (page and time window are
  // used by queryTransactionList only, the window as UTC times).
  bool KeresSorok(const QString& muvelet, const QString& adat, const QString& keresAzonosito, const QString& idobelyeg,
                  int oldal, const QDateTime& ablakTol, const QDateTime& ablakIg, QStringList& sorok,
                  QString* hiba = nullptr) const;
  // "https://" + the API host of the settings + "/invoiceService/v3/" + operation.
  static QString ApiUrl(const QString& muvelet);
  // The database server's current local time (invalid when it cannot be read). Every time
  // difference against LOGDATUM is taken on this clock, the one that wrote the rows, so that
  // workstations with wrong clocks keep the one-minute and five-minute rules.
  static QDateTime SzerverIdo(db::Connection& kapcsolat);
  // The database server's current UTC time, whatever the time zones of the server and the
  // workstation (invalid when it cannot be read).
  static QDateTime SzerverUTCIdo(db::Connection& kapcsolat);
  // A LOGDATUM or LOGDATUMUTC value as either engine returns it.
  static QDateTime NaploIdo(const QVariant& ertek);
  // Seconds from a log row's time to `most`; very large when either cannot be read.
  static qint64 NaploKor(const QDateTime& most, const QVariant& naploIdo);

  // ---- status follow-up and outage guess ----------------------------------------------------
  void NAVSTATUSLekerdezesFrissites(int szamlaId, bool periodikus, bool kenyszer);
  // More than two failures of the operation (empty: of the token exchange, invoice report and
  // status query) logged in the last 0.03 day of the server's clock. Connection tests of the
  // settings window are not counted.
  bool NavlogSzerintUzemszunet(const QString& muvelet);
  // The main window's outage panel: shown (true) or hidden (false), then the message panels
  // re-arranged. Set by the main window; nothing happens while it is not set.
  std::function<void(bool lathato)> UzemszunetPanel;

  // ---- taxpayer query and VAT rates ------------------------------------------------------------
  struct TNAVAdoszambolCim {
    bool Elfogadva = true;
    QString VatCode, CountyCode, Nev, Orszag, Irsz, Varos, Cim;
  };
  void ValosAdoszamEllenorzes(const QString& szoveg, bool online, TNAVAdoszambolCim& cim, bool huElotag, bool csendes);
  void AdoszambolCimkitoltes(QString& eredmeny, QString& adoszam, QString& nev, QString& orszag, QString& irsz,
                             QString& varos, QString& cim, bool kenyszer);
  QString NavOnlineSzamlaErvenyesAfakulcsok(const QString& tetelTabla, bool bruttoAlap, const QString& vevoAdoszam,
                                            const QString& vevoEUAdoszam, const QString& vevoOrszag,
                                            bool alapszamlaBekuldve, bool csendes, bool sztorno,
                                            const QDate& teljesites);

  // ---- next-number check and e-invoice PDF upload ---------------------------------------------------
  bool OnlineKovSorszamEllenorzesMehet();
  QString LetezoSzamla(int szamlaId, const QString& szamlaszam, bool csendes);
  QString SzamlaPDFFeltoltese(const QString& pdf, const QString& adoszam, int fajlFormatum, const QString& hash,
                              const QString& szamlaszam, const QDate& kelt);
  static QString GetSHA256FromFile(const QString& utvonal);
  // The checksum of an upload, as the e-invoice service checks it.
  static qint32 FeltoltesEllenorzoOsszeg(const QString& hash, const QString& szamlaszam, const QString& adoszam);
  // "https://" + the e-invoice service's host of the settings + "/eszamlaupload.php".
  static QString EszamlaFeltoltoUrl();

  // ---- connection test of the settings window --------------------------------------------------------
  // 0: no usable answer; 1: the token decrypts to rubbish (wrong exchange key); 2: the settings work.
  int Tokentesztbeall(const QString& adoszam, const QString& login, const QString& jelszoHash, const QString& alairoKulcs,
                      const QString& csereKulcs);

  // ---- XML field types, countries and tax numbers -----------------------------------------------
  static QString PatternSzamEsVagyBetu(const QString& szoveg, bool nagybetus, bool betuk, bool szamok, bool szokozok,
                                       bool kotojelek);
  static QString PostalCodeType(const QString& szoveg);
  static QString SimpleText512NotBlankType(const QString& szoveg);
  static QString SimpleText255NotBlankType(const QString& szoveg);
  static QString SimpleText50NotBlankType(const QString& szoveg);
  static QString TaxpayerIdType(const QString& szoveg);
  static QString VatCodeType(const QString& szoveg);
  static QString CountyCodeType(const QString& szoveg);
  static QString CommunityVatNumberType(const QString& szoveg);
  static QString CurrencyType(const QString& szoveg);
  static const QStringList& OrszagKodokMemo();
  static QString GetCountryFromISO(const QString& kod);
  QString CountryCodeType(const QString& orszagNev, const QString& kod) const;
  static QString OrszagISODetekt(const QString& szoveg);
  static QString GetAdoszamFromString(const QString& szoveg, const QString& cimke, bool normalizal);
  void AdoszamDetektFromBox(const QString& oldal, const QString& cimMemo, QString& adoszam, QString& euAdoszam,
                            bool megadott, const QString& orszag) const;
  static QString CsopAdoszamDetektFromBox(const QString& cimMemo);
  static QString GetCustomerVatStatus(const QString& adoszam, const QString& euAdoszam, const QString& orszag);
  static bool AdoszamCDVEllenorzes(const QString& szoveg);
  static bool IsMagyarAdoszam(const QString& szoveg, const QString& orszag);
  static int CsoportosAdoszam(const QString& szoveg);
  static QString CorrectVarosresz(const QString& szoveg);
  static QString GetHashFromEszamlafilename(const QString& fajlnev);

  // ---- send driver ----------------------------------------------------------------------------------
  // Reports every invoice that waits to be sent (NAVSTATUS 1-199), or the one given; force
  // skips the outage guess. The outcome is in SZAMLA.NAVSTATUS and NAVLOG.
  void SzamlaFeladas(int szamlaId, bool kenyszer);
  // What the search for an earlier report (or annulment) of an invoice found: the transaction
  // id of the one the authority holds, nothing, or no answer (the search could not be made,
  // or the transaction list was asked for too early).
  struct KorabbiBekuldes {
    enum { Nincs, Talalt, Sikertelen } Eredmeny = Nincs;
    QString TranzakcioId;
    QString Hiba;
    bool TulKorai = false;
  };
  // Runs inside a send round (FeladasiKorSzamla set); calls without an answer add to kommHibak.
  KorabbiBekuldes KorabbiBekuldesKeresese(const QString& szamlaszam, int szamlaId, bool ervenytelenites, int& kommHibak);
  // Test seam: called with the invoice's id after its state was read and before the attempt is
  // claimed (another workstation's round can run there).
  std::function<void(int szamlaId)> FeladasElott;

  // ---- invoice data XML -----------------------------------------------------------------------------
  // Renders the invoice as a PDF file for its upload (108 pixels per inch, fonts not
  // embedded) and returns the file's path, empty when it could not. Set by the printouts;
  // without it an electronic invoice that waits for its upload cannot be reported.
  std::function<QString(int szamlaId)> SzamlaPDFKeszites;

  // Builds the invoice's data document (or its annulment) into SzamlaXML: "CREATE", "MODIFY",
  // "STORNO", "ANNUL", or "HIBA|" + message when nothing usable was built.
  QString NavOnlineSzamlaXMLGenerate(int szamlaId, const QString& szamlaszam);
  // The number a change reports against: for a storno ("S") of a modifying invoice, the
  // number that one refers to; otherwise the number itself. One level only.
  QString GetOrigBizonylatHivszam(const QString& szam, const QString& jelzo) const;
  static QString GetOrigBizonylatHivszam(db::Connection& kapcsolat, const QString& szam, const QString& jelzo);
  // Key of a VAT group: the rate x 100 truncated, "_", and for a zero rate the code of its case.
  static QString AfaCsoportKulcs(int esetId, const QString& rovidNev, double kulcs);

  // ---- VAT cases ---------------------------------------------------------------------------------
  static QString GetAfaCaseReason(int esetId, bool elemNev, bool csakKod, bool csakSzoveg);
  static int GetAfaCaseReasonID(const QString& szoveg, const QString& rovidNev);
  // The pick list of the VAT-rate editor: "<Nincs megadva>" and 18 cases.
  static void AfaCaseFeltolt(QStringList& lista);

 private:
  QString beallitas(const QString& kulcs, const QString& alapertek) const;
  // "XML helye" and "XML delete" of the user's settings.
  void XmlBeallitasokBetoltese();
  BeallitasOlvaso beallitasok_;
};
