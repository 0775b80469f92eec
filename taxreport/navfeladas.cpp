// The send driver: every invoice that waits to be reported (or annulled) is built, given an
// exchange token and sent; before a failed report is sent again, the authority is asked whether
// it holds the report after all, so that no invoice is reported twice.
#include <vector>

#include "core/common.h"
#include "core/mainform_state.h"
#include "platform/db/connection.h"
#include "taxreport/navbelso.h"
#include "taxreport/navonlineszamla.h"

using navbelso::Nagybetus;

namespace {

const QString kKommHiba = QStringLiteral("COMMUNICATION_ERROR");
// An attempt logged "TRYSEND" less than this long ago may still be running on another
// workstation: its token exchange and report each wait up to 210 s for taxlink, the upload of
// an electronic invoice up to 150 s. Sending it again meanwhile would report it twice.
constexpr qint64 kKiserletMasodperc = 600;

struct FeladasiSor {
  int id = 0;
  QString szam;
  QDate kelt, teljesites;
  double brutto = 0;
  QString hivatkozasiSzam, hivatkozasJelzo, eszamla;
};

QDate datum(const QVariant& v) {
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
  if (v.typeId() == QMetaType::QDate) return v.toDate();
  return ISODatumbol(v.toString());
}

QDateTime naploIdo(const QVariant& v) {
  if (v.typeId() == QMetaType::QDateTime) {
    const QDateTime t = v.toDateTime();
    return QDateTime(t.date(), t.time());
  }
  return QDateTime::fromString(v.toString().left(19).replace(u'T', u' '), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

bool vegleges(int allapot) {
  return allapot == NavStatusz::Sikeres || allapot == NavStatusz::SikeresUzenettel ||
         allapot == NavStatusz::SikeresnekJelolve || allapot == NavStatusz::BekuldesErvenytelenitve ||
         allapot == NavStatusz::HibaSikertelenFeldolgozas || allapot == NavStatusz::SikertelenErvenytelenites;
}

// One NAVLOG row and, when allapot is set, the invoice's new state, in one transaction.
bool naploEsAllapot(db::Connection& c, int szamlaId, int trindex, const QString& tid, const QString& status,
                    const QString& megjegyzes, std::optional<int> allapot) {
  db::Transaction t(c);
  if (!t) return false;
  if (allapot &&
      c.execCount(QStringLiteral("UPDATE SZAMLA SET NAVSTATUS = ?, BUILDNO = BUILDNO + 1 WHERE ID = ?"), {*allapot, szamlaId}) != 1)
    return false;
  if (!TNavUnit::NAVLOGBejegyzes(c, trindex, tid, szamlaId, status, megjegyzes)) return false;
  return t.commit();
}

}  // namespace

void TNavUnit::SzamlaFeladas(int szamlaId, bool kenyszer) {
  CsereToken.clear();
  if (!FuncTAXLINKInit(false)) return;
  if (Munkamenet().HelpdeskGep || Munkamenet().OktatasiVerzio) return;
  if (!kenyszer && NavlogSzerintUzemszunet(QStringLiteral("MANAGEINVOICE"))) return;
  db::Connection& c = CegesKapcsolat();

  std::vector<FeladasiSor> lista;
  {
    QString sql = QStringLiteral(
        "SELECT ID, SZAMLASZAM, KELT, TELJESITES, BRUTTO, HIVATKOZASISZAM, HIVATKOZASJELZO, ESZAMLAFILE FROM SZAMLA "
        "WHERE NAVSTATUS >= 1 AND NAVSTATUS < 200");
    QVariantList ertekek;
    if (szamlaId != 0) {
      sql += QStringLiteral(" AND ID = ?");
      ertekek << szamlaId;
    }
    auto q = c.select(sql + QStringLiteral(" ORDER BY ID"), ertekek);
    while (q && q->next())
      lista.push_back({q->value(0).toInt(), q->value(1).toString(), datum(q->value(2)), datum(q->value(3)),
                       q->value(4).toDouble(), q->value(5).toString().trimmed(),
                       Nagybetus(q->value(6).toString().trimmed()), q->value(7).toString()});
  }
  if (lista.empty()) return;
  if (!NavStatusTimer->isActive()) NavStatusTimer->start();

  int hibak = 0;  // calls of this round that found no answer
  for (const FeladasiSor& sor : lista) {
    if (hibak >= 4) break;
    // The invoice of the round while it is being sent: the duplicate search compares with it.
    FeladasiKorSzamla = BekuldottSzamla{sor.szam, sor.kelt, sor.teljesites, sor.brutto, sor.eszamla};

    // Its current state and latest log row: another workstation may have sent it meanwhile,
    // or be sending it right now.
    auto q = c.select(QStringLiteral("SELECT s.NAVSTATUS, s.BUILDNO, "
                                     "(SELECT n.STATUS FROM NAVLOG n WHERE n.SZAMLAID = s.ID ORDER BY n.ID DESC LIMIT 1), "
                                     "(SELECT n.LOGDATUM FROM NAVLOG n WHERE n.SZAMLAID = s.ID ORDER BY n.ID DESC LIMIT 1), "
                                     "(SELECT n.MEGJEGYZES FROM NAVLOG n WHERE n.SZAMLAID = s.ID ORDER BY n.ID DESC LIMIT 1) "
                                     "FROM SZAMLA s WHERE s.ID = ?"),
                      {sor.id});
    if (!q || !q->next()) continue;
    const int allapot = q->value(0).isNull() ? 0 : q->value(0).toInt();
    const int buildno = q->value(1).toInt();
    if (allapot < NavStatusz::BekuldesAlatt || allapot >= NavStatusz::VizsgalatraBekuldve) continue;
    // An attempt that logged nothing after its "TRYSEND" (a workstation that stopped, a
    // transaction id that could not be stored) may have reached the authority.
    bool bizonytalan = false;
    if (q->value(2).toString() == u"TRYSEND") {
      const QDateTime most = SzerverIdo(c);
      const QDateTime t = naploIdo(q->value(3));
      if (most.isValid() && t.isValid() && t.secsTo(most) < kKiserletMasodperc) continue;
      bizonytalan = q->value(4).toString().isEmpty();
    }
    q.reset();
    const bool annul = allapot == NavStatusz::ErvenytelenitesJeloles;

    // A change waits until the report of the invoice it changes has been processed.
    if (sor.hivatkozasJelzo == u"H" || sor.hivatkozasJelzo == u"S") {
      const QString alap = GetOrigBizonylatHivszam(c, sor.hivatkozasiSzam, sor.hivatkozasJelzo);
      auto a = c.select(QStringLiteral("SELECT NAVSTATUS FROM SZAMLA WHERE SZAMLASZAM = ? AND NAVSTATUS IS NOT NULL AND "
                                       "NAVSTATUS >= 1"),
                        {alap});
      if (a && a->next() && !vegleges(a->value(0).toInt())) {
        NAVLOGBejegyzes(c, 0, QString(), sor.id, QStringLiteral("TRYSEND"),
                        QStringLiteral("Várakozik, mert az érvénytelenítés/helyesbítés alapbizonylatának (") + alap +
                            QStringLiteral(") NAV adatszolgáltatása még nincs feldolgozva!"));
        continue;
      }
    }

    // The attempt is claimed with the row version read above: of two workstations that read
    // the invoice at the same moment only one sends it.
    if (FeladasElott) FeladasElott(sor.id);
    {
      db::Transaction t(c);
      if (!t) continue;
      if (c.execCount(QStringLiteral("UPDATE SZAMLA SET BUILDNO = BUILDNO + 1 WHERE ID = ? AND BUILDNO = ?"),
                      {sor.id, buildno}) != 1)
        continue;
      if (!NAVLOGBejegyzes(c, 0, QString(), sor.id, QStringLiteral("TRYSEND"), QString()) || !t.commit()) continue;
    }

    SzamlaXML.clear();
    MegjelenesiForma = QStringLiteral("P");
    EszamlaHash.clear();
    const QString r = NavOnlineSzamlaXMLGenerate(sor.id, sor.szam);
    if (Nagybetus(r.section(u'|', 0, 0)) == u"HIBA") {
      // An annulment stays marked: its next round tries again, instead of the invoice being
      // reported once more as new data.
      naploEsAllapot(c, sor.id, 0, QString(), QStringLiteral("XMLGENERROR"), r.section(u'|', 1),
                     annul ? std::nullopt : std::optional<int>(NavStatusz::HibaXMLKeszites));
      continue;
    }

    CsereToken = FuncTAXLINK(QStringLiteral("tokenExchange"), QString(), sor.szam, sor.id, false, r != u"ANNUL");
    if (CsereToken == kKommHiba) {
      CsereToken.clear();
      ++hibak;
    }
    if (CsereToken.isEmpty()) continue;

    QString tid;
    if (r != u"ANNUL") {
      // A report whose earlier sending failed or ended unknown may have reached the authority
      // all the same, whatever its kind: look for it before sending it again.
      if (allapot == NavStatusz::HibaSikertelenBekuldes || bizonytalan) {
        tid = FuncTAXLINK(QStringLiteral("queryInvoiceData"), sor.szam, QStringLiteral("GETTRANSID"), sor.id, true, false);
        if (tid == kKommHiba) ++hibak;
        if (tid.isEmpty()) {
          QString l = FuncTAXLINK(QStringLiteral("queryTransactionList"), sor.szam, QString(), sor.id, true, false);
          if (l == kKommHiba || l == u"TOOSOON") {
            if (l == kKommHiba) ++hibak;
            tid = kKommHiba;  // nothing is sent for this invoice in this round
            l.clear();
          }
          for (const QString& jelolt : l.split(u';', Qt::SkipEmptyParts)) {
            if (!tid.isEmpty()) break;
            const QString v = FuncTAXLINK(QStringLiteral("queryTransactionStatus"),
                                          QStringLiteral("RETURNORIGINALREQUEST:") + jelolt, sor.szam, sor.id, true, false);
            if (v == kKommHiba) {
              ++hibak;
              tid = kKommHiba;
            } else if (v == u"1") {
              tid = jelolt;
            }
          }
        }
      }
      if (tid.isEmpty()) {
        tid = FuncTAXLINK(QStringLiteral("manageInvoice"), r, sor.szam, sor.id, false, true);
        if (tid == kKommHiba) ++hibak;
      }
    } else {
      tid = FuncTAXLINK(QStringLiteral("manageAnnulment"), QStringLiteral("ANNUL"), sor.szam, sor.id, false, false);
      if (tid == kKommHiba) {
        tid.clear();
        ++hibak;
      } else if (tid.isEmpty()) {
        // The authority refused the annulment: it is not sent again until the user asks for it.
        naploEsAllapot(c, sor.id, 0, QString(), QStringLiteral("ANNULABORTED"),
                       QStringLiteral("A technikai érvénytelenítést a NAV elutasította: ") + UtolsoHiba,
                       NavStatusz::SikertelenErvenytelenites);
        continue;
      }
    }

    if (tid.isEmpty() || tid == kKommHiba) continue;
    const bool ervenytelenites = r == u"ANNUL";
    while (!naploEsAllapot(c, sor.id, 1, tid, ervenytelenites ? QStringLiteral("ANNULSENT") : QStringLiteral("SENT"),
                           QStringLiteral("Tranzakció azonosító: ") + tid,
                           ervenytelenites ? NavStatusz::ErvenytelenitesBekuldve : NavStatusz::VizsgalatraBekuldve)) {
      if (Kerdes(QStringLiteral("A számla feladása a NAV-nak megtörtént, de a tranzakció azonosító letárolása nem "
                                "sikerült!\rKívánja újra megismételni az azonosító letárolását? (javasolt)"),
                 QStringLiteral("Figyelem")))
        continue;
      Figyelmeztetes(QStringLiteral("A számla feladása a NAV-nak megtörtént, de a tranzakció azonosító letárolása nem "
                                    "sikerült!\rJegyezze fel a következő adatokat és hívja fel ügyfélszolgálatunkat: "
                                    "\r\rAzonosító: ") +
                         tid + QStringLiteral("\r") + QStringLiteral("Számla bizonylatszáma: ") + sor.szam,
                     QStringLiteral("Figyelmeztetés"));
      break;
    }
  }
  FeladasiKorSzamla.reset();
}
