// Reporting states, the NAVLOG log and the state check list.
#include <QVariant>
#include <limits>

#include "core/common.h"
#include "platform/db/connection.h"
#include "taxreport/navonlineszamla.h"
#include "core/dmunit.h"

// Holds the unit's settings access and status timer, writes NAVLOG rows, and turns state codes
// into texts for filters and lists. Settings pass through a replaceable reader function, by
// default BeallitasOlvas. Log rows and the server time methods share szerverIdok, which takes
// local and UTC time from the database in one query. Times are handled as plain wall-clock values
// without a zone, and NaploIdo reads logged times in the same form, so that NaploKor can subtract
// them.
TNavUnit::TNavUnit(QObject* parent)
    : TNavUnit([](const QString& kulcs, const QString& alap) { return BeallitasOlvas(kulcs, alap); }, parent) {}

// The timer is a child of this object, so Qt deletes it together with the unit.
TNavUnit::TNavUnit(BeallitasOlvaso beallitasok, QObject* parent)
    : QObject(parent), NavStatusTimer(new TNavStatusTimer(this)), beallitasok_(std::move(beallitasok)) {
  setObjectName(QStringLiteral("NavUnit"));
  NavStatusTimer->setObjectName(QStringLiteral("NavStatusTimer"));
  // 180000 ms is three minutes between ticks.
  NavStatusTimer->setInterval(180000);
  // A tick only sets Tag to 1; no query or sending runs inside the timer handler.
  connect(NavStatusTimer, &QTimer::timeout, this, [this] { NavStatusTimer->Tag = 1; });
}

// Gives 1 only when neither flag is set and a user is stored. The stored text is tested as it is,
// without decoding.
int TNavUnit::StatuszJelzoSzabaly(bool helpdeskGep, bool oktatasiVerzio) const {
  return !helpdeskGep && !oktatasiVerzio && !beallitas(QStringLiteral("NAVONLINE-USER"), QString()).isEmpty() ? 1 : 0;
}

// The timer is stopped before Tag is set from the rule, and it is still stopped on return.
void TNavUnit::Cegbelepeskor(bool helpdeskGep, bool oktatasiVerzio) {
  NavStatusTimer->stop();
  NavStatusTimer->Tag = StatuszJelzoSzabaly(helpdeskGep, oktatasiVerzio);
}

// Without a reader function every key yields its default.
QString TNavUnit::beallitas(const QString& kulcs, const QString& alapertek) const {
  return beallitasok_ ? beallitasok_(kulcs, alapertek) : alapertek;
}

namespace {

// The result brings its own quotes or is a bare NULL, so its placeholder in the SQL must stand
// unquoted.
QString sqlSzovegVagyNull(const QString& s) { return s.isEmpty() ? QStringLiteral("NULL") : '\'' + SQLSzoveg(s) + '\''; }

// A time as either engine returns it, as wall-clock time without a zone.
QDateTime faliIdo(const QVariant& v) {
  QDateTime t;
  // For text values, the first 19 characters hold the time to the second; cutting there drops
  // fractions and any zone suffix before parsing.
  if (v.typeId() == QMetaType::QDateTime)
    t = v.toDateTime();
  else
    t = QDateTime::fromString(v.toString().left(19).replace(u'T', u' '), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  // Rebuilding from date and time keeps the clock digits and discards the zone, so no later
  // conversion can shift them.
  return t.isValid() ? QDateTime(t.date(), t.time()) : QDateTime();
}

// The server's local time and its UTC time to the second, read together (getdate() and
// getutcdate() of the engine layer): the UTC time does not depend on the time zone of the
// workstation or on whether it shares the server's.
std::optional<std::pair<QDateTime, QDateTime>> szerverIdok(db::Connection& kapcsolat, QString* hiba) {
  auto q = kapcsolat.select(QStringLiteral("SELECT getdate(), getutcdate()"));
  if (!q || !q->next()) {
    if (hiba) *hiba = kapcsolat.lastError();
    return std::nullopt;
  }
  const QDateTime helyi = faliIdo(q->value(0)), utc = faliIdo(q->value(1));
  // One unreadable time rejects both, so callers never get half a pair.
  if (!helyi.isValid() || !utc.isValid()) {
    if (hiba) *hiba = QStringLiteral("A szerver ideje nem olvasható: ") + q->value(0).toString();
    return std::nullopt;
  }
  return std::pair{helyi, utc};
}

}  // namespace

// Adds one log row. False means that the clock could not be read, in which case nothing is
// inserted, or that the INSERT failed.
bool TNavUnit::NAVLOGBejegyzes(db::Connection& kapcsolat, int trindex, const QString& transactionId, int szamlaId,
                               const QString& status, const QString& megjegyzes, QString* hiba) {
  // Both times come from one reading of the server's clock.
  const auto idok = szerverIdok(kapcsolat, hiba);
  if (!idok) return false;
  const QDateTime* helyi = &idok->first;
  const QDateTime& utc = idok->second;
  // All values go into one arg call, which fills the placeholders in a single pass: a "%3" inside
  // a remark stays text. A trindex of 0 is stored as NULL.
  const QString sql =
      QStringLiteral("INSERT INTO NAVLOG (TRINDEX, TRANSACTIONID, SZAMLAID, LOGDATUM, LOGDATUMUTC, STATUS, MEGJEGYZES) "
                     "VALUES (%1, %2, %3, %4, %5, '%6', %7)")
          .arg(trindex == 0 ? QStringLiteral("NULL") : QString::number(trindex), sqlSzovegVagyNull(transactionId),
               QString::number(szamlaId), SQLDatumIdo(*helyi), SQLDatumIdo(utc), SQLSzoveg(status),
               sqlSzovegVagyNull(megjegyzes));
  return kapcsolat.exec(sql, hiba);
}

// A code without a text gives an empty string.
QString TNavUnit::GetNAVStatusAllapot(int allapot) {
  switch (allapot) {
    case 1: return QStringLiteral("Beküldés alatt");
    case 40: return QStringLiteral("Hiba: XML készítés");
    case 60: return QStringLiteral("Hiba: Kapcsolat");
    case 80: return QStringLiteral("Hiba: Sikertelen beküldés");
    case 90: return QStringLiteral("Érvénytelenítés jelölés");
    case 200: return QStringLiteral("Vizsgálatra beküldve");
    case 210: return QStringLiteral("Érvénytelenítés beküldve");
    case 300: return QStringLiteral("Vizsgálat előtt");
    case 350: return QStringLiteral("Vizsgálat folyamatban");
    case 360: return QStringLiteral("Érvénytelenítésre vár");
    case 500: return QStringLiteral("Hiba: Sikertelen feldolgozás");
    case 510: return QStringLiteral("Sikertelen érvénytelenítés");
    case 1000: return QStringLiteral("Sikeres");
    case 1005: return QStringLiteral("Sikeres (üzenettel)");
    case 1010: return QStringLiteral("Sikeresnek jelölve");
    case 1020: return QStringLiteral("Beküldés érvénytelenítve");
    default: return QString();
  }
}

void TNavUnit::NAVSTATUSCheckboxFeltoltes(TSzuresCsopArray& tomb, QStringList& lista, bool szuresMod) {
  static const int kodok[] = {1, 200, 300, 350, 1000, 1005, 1010, 90, 210, 360, 1020, 510, 60, 40, 80, 500};
  tomb.clear();
  tomb.append({QStringLiteral("NULL"), QStringLiteral("(Üres / Nem érintett)"), false});
  // In filter mode the codes from 1 to 999 start with the flag set: 500 has it, 1000 does not.
  for (int kod : kodok) tomb.append({QString::number(kod), GetNAVStatusAllapot(kod), szuresMod && kod >= 1 && kod <= 999});
  // Filter mode fills only tomb and leaves lista as the caller passed it.
  if (szuresMod) return;
  lista.clear();
  for (const TSzuresCsopRecord& r : tomb) lista << r.Felirat;
}

// Gives an invalid QDateTime when the server cannot be read; the error text is dropped.
QDateTime TNavUnit::SzerverIdo(db::Connection& kapcsolat) {
  const auto t = szerverIdok(kapcsolat, nullptr);
  return t ? t->first : QDateTime();
}

// Runs its own query, so a separate SzerverIdo call belongs to a different moment.
QDateTime TNavUnit::SzerverUTCIdo(db::Connection& kapcsolat) {
  const auto t = szerverIdok(kapcsolat, nullptr);
  return t ? t->second : QDateTime();
}

QDateTime TNavUnit::NaploIdo(const QVariant& ertek) {
  if (ertek.typeId() == QMetaType::QDateTime) {
    const QDateTime t = ertek.toDateTime();
    return QDateTime(t.date(), t.time());
  }
  const QString s = ertek.toString().replace('T', ' ');
  // Milliseconds are tried first; a text without them fails this format and is read to the second.
  QDateTime t = QDateTime::fromString(s.left(23), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
  if (!t.isValid()) t = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  return t;
}

// Age in seconds, for instance 180 for an entry three minutes old, and negative for one later than
// most. An unreadable time counts as the oldest possible. Both times must come from the same
// clock, local or UTC.
qint64 TNavUnit::NaploKor(const QDateTime& most, const QVariant& naploIdo) {
  const QDateTime t = NaploIdo(naploIdo);
  return t.isValid() && most.isValid() ? t.secsTo(most) : std::numeric_limits<qint64>::max();
}
