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

// A change is reported against its base only while the authority holds the base's report:
// processed (with or without messages, or marked done by hand), or still valid after an
// annulment that did not go through.
bool alapElfogadva(int allapot) {
  return allapot == NavStatusz::Sikeres || allapot == NavStatusz::SikeresUzenettel ||
         allapot == NavStatusz::SikeresnekJelolve || allapot == NavStatusz::SikertelenErvenytelenites;
}

// The authority refused the base's report or it was annulled: the authority holds no report to
// change, and until the base is reported again a change would point at nothing.
bool alapNincsANAVnal(int allapot) {
  return allapot == NavStatusz::HibaSikertelenFeldolgozas || allapot == NavStatusz::BekuldesErvenytelenitve;
}

// Error codes of an answer that say nothing about the annulment itself: the service, the
// technical user, the token or the clock. The annulment is tried again in a later round.
bool atmenetiHibakod(const QString& kod) {
  static const QStringList kodok{
      QStringLiteral("OPERATION_FAILED"),      QStringLiteral("MAINTANCE_MODE"),
      QStringLiteral("INVALID_EXCHANGE_TOKEN"), QStringLiteral("INVALID_TIMESTAMP"),
      QStringLiteral("REQUEST_ID_NOT_UNIQUE"),  QStringLiteral("INVALID_SECURITY_USER"),
      QStringLiteral("INVALID_REQUEST_SIGNATURE"), QStringLiteral("INVALID_CUSTOMER"),
      QStringLiteral("INVALID_USER_RELATION"),  QStringLiteral("FORBIDDEN"),
      QStringLiteral("INVALID_REQUEST"),        QStringLiteral("REQUEST_VERSION_NOT_ALLOWED"),
      QStringLiteral("STATUS_QUERY_NOT_ALLOWED")};
  return kod.isEmpty() || kodok.contains(kod);
}

const QString kKeresesHibaMegjegyzes = QStringLiteral(
    "Várakozik, mert nem sikerült megállapítani, hogy a korábbi beküldés megérkezett-e a NAV-hoz (a program később "
    "újra megpróbálja): ");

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

TNavUnit::KorabbiBekuldes TNavUnit::KorabbiBekuldesKeresese(const QString& szamlaszam, int szamlaId, bool ervenytelenites,
                                                            int& kommHibak) {
  KorabbiBekuldes k;
  const auto sikertelen = [&](const QString& v) {
    if (v == kKommHiba) ++kommHibak;
    k.Eredmeny = KorabbiBekuldes::Sikertelen;
    k.Hiba = UtolsoHiba;
    k.TulKorai = v == u"TOOSOON";
    return k;
  };
  // The authority's copy of the invoice (reports only: annulments are not invoice data).
  if (!ervenytelenites) {
    const QString v = FuncTAXLINK(QStringLiteral("queryInvoiceData"), szamlaszam, QStringLiteral("GETTRANSID"), szamlaId,
                                  true, false);
    if (!UtolsoHiba.isEmpty()) return sikertelen(v);
    if (!v.isEmpty()) {
      k.Eredmeny = KorabbiBekuldes::Talalt;
      k.TranzakcioId = v;
      return k;
    }
  }
  // Every transaction around the failed sends, each asked for what it carried.
  const QString lista = FuncTAXLINK(QStringLiteral("queryTransactionList"), szamlaszam, QString(), szamlaId, true, false);
  if (!UtolsoHiba.isEmpty()) return sikertelen(lista);
  for (const QString& jelolt : lista.split(u';', Qt::SkipEmptyParts)) {
    const QString v = FuncTAXLINK(QStringLiteral("queryTransactionStatus"), QStringLiteral("RETURNORIGINALREQUEST:") + jelolt,
                                  szamlaszam, szamlaId, true, false);
    if (!UtolsoHiba.isEmpty()) return sikertelen(v);
    if (v == u"1") {
      k.Eredmeny = KorabbiBekuldes::Talalt;
      k.TranzakcioId = jelolt;
      return k;
    }
  }
  return k;
}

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
    // An annulment tried before since it was chosen may have reached the authority, whatever
    // that attempt logged (an answer that never came, a workstation that stopped).
    if (annul) {
      bool ok = false;
      const QVariant n = c.scalar(QStringLiteral("SELECT COUNT(*) FROM NAVLOG WHERE SZAMLAID = ? AND STATUS = 'TRYSEND' AND "
                                                 "MEGJEGYZES IS NULL AND ID > (SELECT COALESCE(MAX(ID), 0) FROM NAVLOG "
                                                 "WHERE SZAMLAID = ? AND STATUS = 'ANNULSELECTED')"),
                                  {sor.id, sor.id}, &ok);
      if (!ok) continue;  // what decides a resend could not be read
      bizonytalan = n.toInt() > 0;
    }

    // A change waits until the authority holds the report of the invoice it changes.
    if (!annul && (sor.hivatkozasJelzo == u"H" || sor.hivatkozasJelzo == u"S")) {
      const QString alap = GetOrigBizonylatHivszam(c, sor.hivatkozasiSzam, sor.hivatkozasJelzo);
      auto a = c.select(QStringLiteral("SELECT NAVSTATUS FROM SZAMLA WHERE SZAMLASZAM = ? AND NAVSTATUS IS NOT NULL AND "
                                       "NAVSTATUS >= 1"),
                        {alap});
      if (!a) continue;
      if (a->next() && !alapElfogadva(a->value(0).toInt())) {
        const bool nincs = alapNincsANAVnal(a->value(0).toInt());
        a.reset();
        NAVLOGBejegyzes(c, 0, QString(), sor.id, QStringLiteral("TRYSEND"),
                        nincs ? QStringLiteral("Várakozik, mert az érvénytelenítés/helyesbítés alapbizonylatának (") + alap +
                                    QStringLiteral(") NAV adatszolgáltatását a NAV nem fogadta el vagy érvénytelenítették: "
                                                   "előbb az alapbizonylatot kell újra beküldeni!")
                              : QStringLiteral("Várakozik, mert az érvénytelenítés/helyesbítés alapbizonylatának (") + alap +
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
    const bool ervenytelenites = r == u"ANNUL";
    if (ervenytelenites) {
      FeladasiKorSzamla->Ervenytelenites = true;
      FeladasiKorSzamla->ErvenytelenitesKod =
          ReadTagFromStr(SzamlaXML.join(QStringLiteral("\r\n")), QStringLiteral("<annulmentCode>")).trimmed();
    }

    CsereToken = FuncTAXLINK(QStringLiteral("tokenExchange"), QString(), sor.szam, sor.id, false, !ervenytelenites);
    if (CsereToken == kKommHiba) {
      CsereToken.clear();
      ++hibak;
    }
    if (CsereToken.isEmpty()) continue;

    // A report whose earlier sending failed or ended unknown, and an annulment tried before,
    // may have reached the authority all the same: look for it before sending it again. A
    // search that could not be made is no "not there": the invoice waits for a later round.
    QString tid;
    if ((!ervenytelenites && allapot == NavStatusz::HibaSikertelenBekuldes) || bizonytalan) {
      const KorabbiBekuldes k = KorabbiBekuldesKeresese(sor.szam, sor.id, ervenytelenites, hibak);
      if (k.Eredmeny == KorabbiBekuldes::Sikertelen) {
        if (!k.TulKorai)
          naploEsAllapot(c, sor.id, 0, QString(), QStringLiteral("TRYSEND"), kKeresesHibaMegjegyzes + k.Hiba,
                         ervenytelenites ? std::nullopt : std::optional<int>(NavStatusz::HibaSikertelenBekuldes));
        continue;
      }
      tid = k.TranzakcioId;
    }
    if (tid.isEmpty() && !ervenytelenites) {
      tid = FuncTAXLINK(QStringLiteral("manageInvoice"), r, sor.szam, sor.id, false, true);
      if (tid == kKommHiba) ++hibak;
    } else if (tid.isEmpty()) {
      tid = FuncTAXLINK(QStringLiteral("manageAnnulment"), QStringLiteral("ANNUL"), sor.szam, sor.id, false, false);
      if (tid == kKommHiba) {
        tid.clear();
        ++hibak;
      } else if (tid.isEmpty() && !atmenetiHibakod(UtolsoHibakod)) {
        // The authority refused the annulment itself: it is not sent again until the user asks.
        naploEsAllapot(c, sor.id, 0, QString(), QStringLiteral("ANNULABORTED"),
                       QStringLiteral("A technikai érvénytelenítést a NAV elutasította: ") + UtolsoHiba,
                       NavStatusz::SikertelenErvenytelenites);
        continue;
      }
      // Any other failure leaves the mark: the next round looks for it first, then sends again.
    }

    if (tid.isEmpty() || tid == kKommHiba) continue;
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
