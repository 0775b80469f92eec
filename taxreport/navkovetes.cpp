// Status follow-up of reported invoices and the outage guess from the log. Every time
// difference is taken on the database server's clock, the one that wrote the log rows.
#include <QVariant>
#include <vector>

#include "core/common.h"
#include "core/mainform_state.h"
#include "platform/db/connection.h"
#include "taxreport/navbelso.h"
#include "taxreport/navonlineszamla.h"

namespace {

// One row of the table that turns the first word of a status answer into the log status and the
// invoice state to store.
struct Lekepezes {
  const char* szo;
  const char* naplo;  // nullptr: nothing is written
  int allapot;
  // True for the states that are not final yet (300, 350, 360): the timer is then started again
  // for another query.
  bool ujrainditas;
};

}  // namespace

// Picks the invoices in a waiting state, finds each one's latest send in NAVLOG, asks for that
// transaction's status and stores the result. kenyszer skips the outage guess; periodikus adds the
// waiting times that keep timer rounds from querying too often.
void TNavUnit::NAVSTATUSLekerdezesFrissites(int szamlaId, bool periodikus, bool kenyszer) {
  if (!FuncTAXLINKInit(true)) return;
  if (Munkamenet().HelpdeskGep || Munkamenet().OktatasiVerzio) return;
  if (!kenyszer && NavlogSzerintUzemszunet(QStringLiteral("QUERYTRANSACTIONSTATUS"))) return;
  db::Connection& c = CegesKapcsolat();
  bool ujra = false;

  bool futhat = true;
  if (periodikus) {
    // A status query of any invoice within the last minute (here or on another workstation).
    auto q = c.select(QStringLiteral("SELECT LOGDATUM FROM NAVLOG WHERE STATUS='QSTATUSBEGIN' ORDER BY ID DESC LIMIT 1"));
    if (q && q->next() && NaploKor(SzerverIdo(c), q->value(0)) < 60) {
      // The round is put off, not dropped: ujra restarts the timer at the end.
      ujra = true;
      futhat = false;
    }
  }
  if (futhat) {
    struct Szamla {
      int id;
      QString szam;
    };
    std::vector<Szamla> lista;
    auto q = c.select(QStringLiteral("SELECT ID, SZAMLASZAM FROM SZAMLA WHERE NAVSTATUS IN (200, 300, 350, 210, 360) "
                                     "AND (?=0 OR ID=?) ORDER BY ID"),
                      {szamlaId, szamlaId});
    while (q && q->next()) lista.push_back({q->value(0).toInt(), q->value(1).toString()});
    // Counts communication errors; after four the rest of the list waits for a later round.
    int hibak = 0;
    for (const Szamla& sz : lista) {
      if (hibak >= 4) break;
      const QDateTime most = SzerverIdo(c);
      QString tid;
      bool ervenytelenites = false, kihagy = false;
      auto n = c.select(QStringLiteral("SELECT STATUS, TRANSACTIONID, LOGDATUM FROM NAVLOG WHERE SZAMLAID=? ORDER BY ID DESC"),
                        {sz.id});
      // Rows come newest first, so the first SENT or ANNULSENT row decides the transaction and
      // whether it is an annulment. A QSTATUSBEGIN row newer than that and under 60 s old means a
      // query may still be running, so the invoice is skipped even in a forced call.
      while (n && n->next()) {
        const QString st = n->value(0).toString();
        if (st == QStringLiteral("QSTATUSBEGIN") && NaploKor(most, n->value(2)) < 60) {
          kihagy = true;
          break;
        }
        if (st != QStringLiteral("SENT") && st != QStringLiteral("ANNULSENT")) continue;
        // A timer round leaves a fresh send alone: sent 100 s ago it waits, sent 200 s ago it is
        // queried. A call that is not periodic asks at once.
        if (periodikus && NaploKor(most, n->value(2)) < 180) {
          kihagy = true;
          break;
        }
        tid = n->value(1).toString();
        ervenytelenites = st == QStringLiteral("ANNULSENT");
        break;
      }
      if (kihagy) {
        ujra = true;
        continue;
      }
      if (tid.isEmpty()) continue;
      // Logged before the query, because the 60-second tests above look for this row while the
      // answer is still awaited.
      NAVLOGBejegyzes(c, 0, QString(), sz.id, QStringLiteral("QSTATUSBEGIN"), QStringLiteral("Tranzakció azonosító: ") + tid);
      const QString a = FuncTAXLINK(QStringLiteral("queryTransactionStatus"), tid, sz.szam, sz.id, true, !ervenytelenites);
      QString szo, uzenetek;
      // On a communication error szo stays empty and matches no table row, so the invoice keeps
      // its state and the timer is restarted.
      if (a == QStringLiteral("COMMUNICATION_ERROR")) {
        ++hibak;
      } else {
        szo = navbelso::Nagybetus(a.section('|', 0, 0));
        uzenetek = a.section('|', 1).trimmed();
      }
      static const Lekepezes tabla[] = {
          {"NOT_VERIFIABLE", "ANNULABORTED", 510, false}, {"VERIFICATION_PENDING", "ANNULWAITING", 360, true},
          {"VERIFICATION_REJECTED", "DONE", 1005, false}, {"VERIFICATION_DONE", "ANNULDONE", 1020, false},
          {"RECEIVED", "RECEIVED", 300, true},            {"PROCESSING", "PROCESSING", 350, true},
          {"SAVED", "PROCESSING", 350, true},             {"ABORTED", "ABORTED", 500, false},
          {"DONE", "DONE", 1000, false},
      };
      const Lekepezes* l = nullptr;
      for (const Lekepezes& e : tabla)
        if (szo == QLatin1String(e.szo)) l = &e;
      if (!l) {
        ujra = true;
        continue;
      }
      ujra = ujra || l->ujrainditas;
      int allapot = l->allapot;
      // A finished report that carries messages is stored as 1005 instead of 1000.
      if (allapot == 1000 && uzenetek.contains(QStringLiteral("Üzenet: "), Qt::CaseInsensitive)) allapot = 1005;
      // 300 and 350 are also the states of an ordinary report under way, so for an annulment they
      // are only logged and the invoice keeps its annulment state.
      const bool beallit = !(ervenytelenites && (allapot == 300 || allapot == 350));
      // The state and its log row belong together: the commit comes only after both writes
      // succeeded.
      db::Transaction t(c);
      bool ok = bool(t);
      if (ok && beallit)
        ok = c.exec(QStringLiteral("UPDATE SZAMLA SET NAVSTATUS=?, BUILDNO=BUILDNO+1 WHERE ID=?"), {allapot, sz.id});
      if (ok) ok = NAVLOGBejegyzes(c, 0, QString(), sz.id, QLatin1String(l->naplo), uzenetek);
      if (ok) t.commit();
    }
  }
  if (ujra) {
    NavStatusTimer->stop();
    NavStatusTimer->start();
  }
}

// Guesses an outage from the ERROR rows of the last 2592 s (0.03 * 86400, about 43 minutes): three
// or more mean yes. Token exchange errors count for both named operations, since each depends on a
// token or shares the service.
bool TNavUnit::NavlogSzerintUzemszunet(const QString& muvelet) {
  db::Connection& c = CegesKapcsolat();
  const QString m = navbelso::Nagybetus(muvelet);
  QString feltetel;
  if (m.isEmpty())
    feltetel = QStringLiteral(" AND TRANSACTIONID IN ('TOKENEXCHANGE', 'MANAGEINVOICE', 'QUERYTRANSACTIONSTATUS')");
  else if (m == QStringLiteral("MANAGEINVOICE"))
    feltetel = QStringLiteral(" AND TRANSACTIONID IN ('TOKENEXCHANGE', 'MANAGEINVOICE')");
  else if (m == QStringLiteral("QUERYTRANSACTIONSTATUS"))
    feltetel = QStringLiteral(" AND TRANSACTIONID IN ('TOKENEXCHANGE', 'QUERYTRANSACTIONSTATUS')");
  bool szunet = false;
  const QDateTime most = SzerverIdo(c);
  if (most.isValid()) {
    // 0.03 day back on the server's clock; the connection test's rows (invoice 0) say nothing
    // about the service.
    bool ok = false;
    const QVariant n = c.scalar(QStringLiteral("SELECT COUNT(*) FROM NAVLOG WHERE STATUS='ERROR' AND SZAMLAID<>0 AND "
                                               "LOGDATUM BETWEEN ? AND ?") +
                                    feltetel,
                                {most.addSecs(-2592), most}, &ok);
    // A failed count, like an invalid server time, gives no outage, so the callers go on.
    szunet = ok && n.toInt() > 2;
  }
  // A named operation calls the panel only when an outage was found; an empty one passes on either
  // result.
  if (UzemszunetPanel && (m.isEmpty() || szunet)) UzemszunetPanel(szunet);
  return szunet;
}
