#include "platform/db/sqliteengine.h"

#include <sqlite3.h>

#include <QCollator>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QSysInfo>
#include <QVarLengthArray>

#include "platform/settings/privatefiles.h"
#include "platform/settings/settingsstore.h"

namespace db {
namespace {

const QString kMachineKey = QStringLiteral("Software\\Oskavel\\Brenvik");
const QString kFileSuffix = QStringLiteral(".sqlite");

QString setError(QString* error, const QString& text) {
  if (error) *error = text;
  return text;
}

QString text16(sqlite3_value* v) {
  const void* p = sqlite3_value_text16(v);
  if (!p) return QString();
  return QString(reinterpret_cast<const QChar*>(p), sqlite3_value_bytes16(v) / int(sizeof(QChar)));
}

void resultText(sqlite3_context* ctx, const QString& s) {
  sqlite3_result_text16(ctx, s.utf16(), int(s.size() * sizeof(QChar)), SQLITE_TRANSIENT);
}

// UTF-8 into UTF-16, at most one unit a byte; a broken sequence gives U+FFFD for its first byte.
qsizetype utf16Of(const unsigned char* s, int n, char16_t* out) {
  char16_t* o = out;
  for (int i = 0; i < n;) {
    const unsigned char b = s[i];
    if (b < 0x80) {
      *o++ = b;
      ++i;
      continue;
    }
    const int len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
    char32_t c = len == 4 ? b & 0x07 : len == 3 ? b & 0x0F : b & 0x1F;
    bool jo = len > 0 && i + len <= n && b < 0xF5;
    for (int k = 1; jo && k < len; ++k) {
      jo = (s[i + k] & 0xC0) == 0x80;
      c = (c << 6) | (s[i + k] & 0x3F);
    }
    // Overlong forms and surrogates are broken too.
    if (jo) jo = !(len == 2 && c < 0x80) && !(len == 3 && c < 0x800) && !(len == 4 && c < 0x10000) &&
                 !(c >= 0xD800 && c <= 0xDFFF) && c <= 0x10FFFF;
    if (!jo) {
      *o++ = 0xFFFD;
      ++i;
      continue;
    }
    if (c >= 0x10000) {
      *o++ = char16_t(0xD800 + ((c - 0x10000) >> 10));
      *o++ = char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      *o++ = char16_t(c);
    }
    i += len;
  }
  return o - out;
}

// Letters that begin a Hungarian double or triple letter (cs, dz, dzs, gy, ly, ny, sz, ty, zs and
// the doubled ccs, ddz, ggy ...): the letter after one of them may belong to it.
bool betukapcsolatKezdete(unsigned char b) {
  switch (b | 0x20) {
    case 'c': case 'd': case 'g': case 'l': case 'n': case 's': case 't': case 'z':
      return true;
    default:
      return false;
  }
}

// The place in the alphabet of the character that starts at byte i, for a comparison that this
// character alone decides: digits first, then the letters by their base letter whatever the
// case, an accented vowel as its vowel, and ö, ő (ü, ű) as one letter after o (u). -1 for any
// other character, or where a combining mark follows that may make it another letter. `hossz`
// is the character's length in bytes.
int betuHelye(const unsigned char* s, int n, int i, int& hossz) {
  const unsigned char c = s[i];
  int hely = -1;
  hossz = 1;
  if (c >= '0' && c <= '9') {
    hely = c - '0';
  } else if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') {
    hely = 100 + ((c | 0x20) - 'a') * 2;
  } else if ((c == 0xC3 || c == 0xC5) && i + 1 < n) {
    hossz = 2;
    const int o = 100 + ('o' - 'a') * 2, u = 100 + ('u' - 'a') * 2;
    if (c == 0xC3) {
      switch (s[i + 1] | 0x20) {  // the lower-case letter and its capital
        case 0xA1: hely = 100; break;                       // á
        case 0xA9: hely = 100 + ('e' - 'a') * 2; break;     // é
        case 0xAD: hely = 100 + ('i' - 'a') * 2; break;     // í
        case 0xB3: hely = o; break;                         // ó
        case 0xB6: hely = o + 1; break;                     // ö
        case 0xBA: hely = u; break;                         // ú
        case 0xBC: hely = u + 1; break;                     // ü
      }
    } else {
      switch (s[i + 1]) {
        case 0x90: case 0x91: hely = o + 1; break;  // Ő ő
        case 0xB0: case 0xB1: hely = u + 1; break;  // Ű ű
      }
    }
  }
  // U+0300-U+036F: o with a combining diaeresis is ö.
  if (hely >= 0 && i + hossz < n && (s[i + hossz] == 0xCC || s[i + hossz] == 0xCD)) return -1;
  return hely;
}

// Whether the letter at i can begin a letter of its own: it is the first, or the character
// before it cannot be part of one with it (a printable ASCII character that begins no double
// letter, or an accented vowel).
bool betuKezdete(const unsigned char* s, int n, int i) {
  if (i == 0) return true;
  const unsigned char e = s[i - 1];
  int h = 0;
  return (e >= 0x20 && e <= 0x7E && !betukapcsolatKezdete(e)) ||
         (i >= 2 && (e & 0xC0) == 0x80 && betuHelye(s, n, i - 2, h) >= 100 && h == 2);
}

// Whether `kezdo` (one of betukapcsolatKezdete's letters) and the byte after it make a double
// letter (cs, dz, gy, ly, ny, sz, ty, zs): 1 yes, 0 no, -1 unknown (a small letter before a
// capital, which the collator may take either way).
int ketjegyu(unsigned char kezdo, unsigned char utana) {
  char m = 0;
  switch (kezdo | 0x20) {
    case 'c': case 'z': m = 's'; break;
    case 'd': case 's': m = 'z'; break;
    default: m = 'y'; break;  // g, l, n, t
  }
  if ((utana | 0x20) != m) return 0;
  return (kezdo & 0x20) && !(utana & 0x20) ? -1 : 1;
}

// The order of two texts whose bytes first differ at i, where the letters there alone decide
// it: two of betuHelye's characters in different places of the alphabet where a letter begins,
// or a letter that begins a double letter on one side only (c < cs, s < sz ...). 0 where the
// collator has to decide.
int elsoElteresSorrendje(const unsigned char* a, int na, const unsigned char* b, int nb, int i) {
  // Bytes that differ inside a character of two bytes: the character starts one byte earlier.
  if (i > 0 && (a[i] & 0xC0) == 0x80 && (b[i] & 0xC0) == 0x80 && (a[i - 1] == 0xC3 || a[i - 1] == 0xC5)) --i;
  if (i > 0 && betukapcsolatKezdete(a[i - 1])) {
    // Both go on from a letter that may begin a double letter: it does on one side, or on none
    // and the next letters decide. A doubled one (ccs, ssz ...) is the collator's.
    const unsigned char kezdo = a[i - 1];
    if (!betuKezdete(a, na, i - 1) || (a[i] | 0x20) == (kezdo | 0x20) || (b[i] | 0x20) == (kezdo | 0x20)) return 0;
    const int ka = ketjegyu(kezdo, a[i]), kb = ketjegyu(kezdo, b[i]);
    if (ka < 0 || kb < 0 || (ka && kb)) return 0;
    if (ka != kb) return ka ? 1 : -1;
  } else if (!betuKezdete(a, na, i)) {
    return 0;
  }
  int ha = 0, hb = 0;
  const int x = betuHelye(a, na, i, ha), y = betuHelye(b, nb, i, hb);
  if (x < 0 || y < 0 || x == y) return 0;
  return x < y ? -1 : 1;
}

// Hungarian order, case-insensitive and accent-sensitive (ICU secondary strength), on the UTF-8
// text the database stores. Counting or seeking over an index compares the sought text with
// every entry it passes, so the comparison is kept cheap: identical texts are equal, texts that
// their first different letters tell apart are ordered by those, and only the rest goes to the
// collator, decoded into buffers on the stack (SQLite itself would translate both sides into
// UTF-16 buffers of its own for every comparison).
int huCollate(void* arg, int n1, const void* s1, int n2, const void* s2) {
  const auto* a = static_cast<const unsigned char*>(s1);
  const auto* b = static_cast<const unsigned char*>(s2);
  const int n = qMin(n1, n2);
  int i = 0;
  while (i < n && a[i] == b[i]) ++i;
  if (i == n && n1 == n2) return 0;
  if (i < n)
    if (const int gyors = elsoElteresSorrendje(a, n1, b, n2, i)) return gyors;
  auto* coll = static_cast<QCollator*>(arg);
  QVarLengthArray<char16_t, 256> ua(n1), ub(n2);
  const qsizetype na = utf16Of(a, n1, ua.data());
  const qsizetype nb = utf16Of(b, n2, ub.data());
  const int c = coll->compare(QStringView(ua.data(), na), QStringView(ub.data(), nb));
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void destroyCollator(void* arg) { delete static_cast<QCollator*>(arg); }

// LIKE with "%" and "_", case-insensitive for every letter, "\" escaping by default.
bool likeMatch(const QString& pat, int pi, const QString& str, int si, QChar esc) {
  while (pi < pat.size()) {
    QChar pc = pat[pi];
    if (pc == esc && pi + 1 < pat.size()) {
      if (si >= str.size() || pat[pi + 1].toCaseFolded() != str[si].toCaseFolded()) return false;
      pi += 2;
      ++si;
      continue;
    }
    if (pc == '%') {
      while (pi < pat.size() && pat[pi] == '%') ++pi;
      if (pi == pat.size()) return true;
      for (int k = si; k <= str.size(); ++k)
        if (likeMatch(pat, pi, str, k, esc)) return true;
      return false;
    }
    if (si >= str.size()) return false;
    if (pc != '_' && pc.toCaseFolded() != str[si].toCaseFolded()) return false;
    ++pi;
    ++si;
  }
  return si == str.size();
}

void likeFunc(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  QChar esc('\\');
  if (argc == 3) {
    const QString e = text16(argv[2]);
    if (e.size() != 1) {
      sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
      return;
    }
    esc = e[0];
  }
  sqlite3_result_int(ctx, likeMatch(text16(argv[0]), 0, text16(argv[1]), 0, esc) ? 1 : 0);
}

void upperFunc(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  resultText(ctx, text16(argv[0]).toUpper());
}
void lowerFunc(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  resultText(ctx, text16(argv[0]).toLower());
}

QDate dateOf(sqlite3_value* v) {
  const QString s = text16(v).trimmed();
  return QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
}

template <int Part>
void datePart(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const QDate d = dateOf(argv[0]);
  if (!d.isValid()) return sqlite3_result_null(ctx);
  int r = 0;
  if constexpr (Part == 0) r = d.year();
  if constexpr (Part == 1) r = d.month();
  if constexpr (Part == 2) r = d.day();
  if constexpr (Part == 3) r = d.dayOfWeek() % 7 + 1;  // 1 = Sunday ... 7 = Saturday
  sqlite3_result_int(ctx, r);
}

// chr(n): the character of code n, as PostgreSQL's built-in chr() gives it.
void chrFunc(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  const qint64 code = sqlite3_value_int64(argv[0]);
  if (code <= 0 || code > 0x10FFFF) return sqlite3_result_error(ctx, "chr() argument out of range", -1);
  const char32_t c = char32_t(code);
  resultText(ctx, QString::fromUcs4(&c, 1));
}

void getdateFunc(sqlite3_context* ctx, int, sqlite3_value**) {
  resultText(ctx, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}
void getutcdateFunc(sqlite3_context* ctx, int, sqlite3_value**) {
  resultText(ctx, QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}
void todayFunc(sqlite3_context* ctx, int, sqlite3_value**) {
  resultText(ctx, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
}

sqlite3* handleOf(QSqlDatabase& db) {
  const QVariant v = db.driver()->handle();
  if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
  return *static_cast<sqlite3* const*>(v.data());
}

bool run(QSqlDatabase& db, const QString& sql, QString* error) {
  QSqlQuery q(db);
  if (!q.exec(sql)) {
    setError(error, q.lastError().text());
    return false;
  }
  return true;
}

QString quoteIdent(const QString& name) { return '"' + QString(name).replace('"', QStringLiteral("\"\"")) + '"'; }

bool isMasterName(const QString& database) {
  return database.isEmpty() || database.compare(QLatin1String("master"), Qt::CaseInsensitive) == 0;
}

}  // namespace

bool isThisComputer(const QString& server) {
  const QString s = server.trimmed().toUpper();
  if (s.isEmpty() || s == QLatin1String(".") || s == QLatin1String("(LOCAL)") || s == QLatin1String("LOCALHOST") ||
      s == QLatin1String("127.0.0.1"))
    return true;
  return s == QSysInfo::machineHostName().toUpper();
}

bool SqliteEngine::registerFunctions(QSqlDatabase& db, QString* error) {
  sqlite3* h = handleOf(db);
  if (!h) {
    setError(error, QStringLiteral("Az SQLite kapcsolat nem érhető el."));
    return false;
  }
  auto* coll = new QCollator(QLocale(QLocale::Hungarian, QLocale::Hungary));
  coll->setCaseSensitivity(Qt::CaseInsensitive);
  int rc = sqlite3_create_collation_v2(h, "HU", SQLITE_UTF8, coll, huCollate, destroyCollator);
  const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
  rc |= sqlite3_create_function(h, "like", 2, det, nullptr, likeFunc, nullptr, nullptr);
  rc |= sqlite3_create_function(h, "like", 3, det, nullptr, likeFunc, nullptr, nullptr);
  rc |= sqlite3_create_function(h, "upper", 1, det, nullptr, upperFunc, nullptr, nullptr);
  rc |= sqlite3_create_function(h, "lower", 1, det, nullptr, lowerFunc, nullptr, nullptr);
  rc |= sqlite3_create_function(h, "year", 1, det, nullptr, datePart<0>, nullptr, nullptr);
  rc |= sqlite3_create_function(h, "month", 1, det, nullptr, datePart<1>, nullptr, nullptr);
  rc |= sqlite3_create_function(h, "day", 1, det, nullptr, datePart<2>, nullptr, nullptr);
  rc |= sqlite3_create_function(h, "weekday", 1, det, nullptr, datePart<3>, nullptr, nullptr);
  rc |= sqlite3_create_function(h, "chr", 1, det, nullptr, chrFunc, nullptr, nullptr);
  rc |= sqlite3_create_function(h, "getdate", 0, SQLITE_UTF8, nullptr, getdateFunc, nullptr, nullptr);
  rc |= sqlite3_create_function(h, "getutcdate", 0, SQLITE_UTF8, nullptr, getutcdateFunc, nullptr, nullptr);
  rc |= sqlite3_create_function(h, "today", 0, SQLITE_UTF8, nullptr, todayFunc, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    setError(error, QString::fromUtf8(sqlite3_errmsg(h)));
    return false;
  }
  return true;
}

QString SqliteEngine::sourceDescription(const ConnectParams& p) const {
  return QStringLiteral("SQLite, adatmappa: ") + QDir::toNativeSeparators(dataFolder(p));
}

QString SqliteEngine::userDataFolder() {
  QString base = platform::SettingsStore::read(platform::Store::Machine, kMachineKey, QStringLiteral("SQLite adatmappa"),
                                               QString());
  if (base.isEmpty()) base = qEnvironmentVariable(kDataDirEnv);
  if (base.isEmpty())
    base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Oskavel/Brenvik");
  return base;
}

QString SqliteEngine::dataFolder(const ConnectParams& p) const {
  const QString base = userDataFolder();
  const DataSource ds = DataSource::parse(p.dataSource);
  QString instance = ds.instance;
  instance.replace('/', '_');
  instance.replace(QStringLiteral(".."), QStringLiteral("_"));
  return instance.isEmpty() ? base : base + '/' + instance;
}

QString SqliteEngine::databaseFile(const ConnectParams& p, const QString& database) const {
  return dataFolder(p) + '/' + database.toLower() + kFileSuffix;
}

bool SqliteEngine::open(QSqlDatabase& db, const ConnectParams& p, QString* error) const {
  const DataSource ds = DataSource::parse(p.dataSource);
  if (!isThisComputer(ds.server)) {
    setError(error, QStringLiteral("Az SQLite adatbázis csak ezen a számítógépen érhető el (%1).").arg(ds.server));
    return false;
  }
  const QString folder = dataFolder(p);
  if (isMasterName(p.database)) {
    // The "server" connection: the data folder must be usable.
    if (!platform::makePrivateDirs(folder) || !QFileInfo(folder).isWritable()) {
      setError(error, QStringLiteral("Az adatmappa nem írható: %1").arg(folder));
      return false;
    }
    db.setDatabaseName(QStringLiteral(":memory:"));
  } else {
    if (!isSafeIdentifier(p.database)) {
      setError(error, QStringLiteral("Érvénytelen adatbázisnév: %1").arg(p.database));
      return false;
    }
    const QString file = databaseFile(p, p.database);
    if (!QFileInfo::exists(file)) {
      setError(error, QStringLiteral("Az adatbázis nem létezik: %1").arg(p.database));
      return false;
    }
    db.setDatabaseName(file);
  }
  db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
  if (!db.open()) {
    setError(error, db.lastError().text());
    return false;
  }
  if (!registerFunctions(db, error)) {
    db.close();
    return false;
  }
  run(db, QStringLiteral("PRAGMA foreign_keys=ON"), nullptr);
  return true;
}

namespace {
// A database file removed (or replaced) under an open connection: SQLite would go on writing
// into the unlinked file, and everything written would be lost with it.
bool fajlEltunt(QSqlDatabase& db) {
  const QString f = db.databaseName();
  return !f.isEmpty() && f != QLatin1String(":memory:") && !QFileInfo::exists(f);
}
}  // namespace

bool SqliteEngine::statementsPossible(QSqlDatabase& db, QString* error) const {
  if (!fajlEltunt(db)) return true;
  setError(error, QStringLiteral("Az adatbázis fájlja nem található: %1").arg(db.databaseName()));
  return false;
}

bool SqliteEngine::connectionLost(QSqlDatabase& db, const QSqlError& error) const {
  bool ok = false;
  const int kod = error.nativeErrorCode().toInt(&ok) & 0xff;
  return Engine::connectionLost(db, error) || fajlEltunt(db) ||
         (ok && (kod == SQLITE_IOERR || kod == SQLITE_CANTOPEN || kod == SQLITE_NOTADB));
}

bool SqliteEngine::beginTransaction(QSqlDatabase& db, QString* error) const {
  if (fajlEltunt(db)) {
    setError(error, QStringLiteral("Az adatbázis fájlja nem található: %1").arg(db.databaseName()));
    return false;
  }
  // A deferred transaction that has read cannot wait for the write lock later: it would fail at
  // once with "database is locked". IMMEDIATE takes the lock now, waiting for the busy time-out.
  QSqlQuery q(db);
  if (q.exec(QStringLiteral("BEGIN IMMEDIATE"))) return true;
  setError(error, q.lastError().text());
  return false;
}

bool SqliteEngine::beginReadTransaction(QSqlDatabase& db, QString* error) const {
  if (fajlEltunt(db)) {
    setError(error, QStringLiteral("Az adatbázis fájlja nem található: %1").arg(db.databaseName()));
    return false;
  }
  // Deferred: in WAL mode the first read fixes what the transaction sees, and writers go on.
  QSqlQuery q(db);
  if (q.exec(QStringLiteral("BEGIN DEFERRED"))) return true;
  setError(error, q.lastError().text());
  return false;
}

QString SqliteEngine::translateDdl(const QString& sql) const {
  QString s = sql;
  // A unique index whose NULLs count as equal (NULLS NOT DISTINCT): SQLite indexes each column
  // as COALESCE(column, X'') in the Hungarian comparison. An empty blob stands for NULL: it
  // equals only itself and never a text, so one row without a value is admitted, a second one
  // refused, and an empty text stays a value of its own.
  static const QRegularExpression nullsEqual(
      QStringLiteral("^(\\s*CREATE\\s+UNIQUE\\s+INDEX\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?[^\\s(]+\\s+ON\\s+[^\\s(]+\\s*)"
                     "\\(([^)]*)\\)\\s*NULLS\\s+NOT\\s+DISTINCT"),
      QRegularExpression::CaseInsensitiveOption);
  const auto nm = nullsEqual.match(s);
  if (nm.hasMatch()) {
    QStringList cols;
    for (const QString& c : nm.captured(2).split(','))
      cols << QStringLiteral("COALESCE(%1, X'') COLLATE HU").arg(c.trimmed());
    s = nm.captured(1) + '(' + cols.join(QStringLiteral(", ")) + ')' + s.mid(nm.capturedEnd());
  }
  static const QRegularExpression identity(
      QStringLiteral("\\bint(eger)?\\s+IDENTITY\\s*(\\(\\s*\\d+\\s*,\\s*\\d+\\s*\\))?\\s*(NOT\\s+NULL\\s*)?PRIMARY\\s+KEY"),
      QRegularExpression::CaseInsensitiveOption);
  s.replace(identity, QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT"));
  static const QRegularExpression textType(
      QStringLiteral("\\b(n?varchar|n?char)\\s*\\(\\s*(\\d+|max)\\s*\\)|\\b(ntext|text)\\b(?!\\s*\\()"),
      QRegularExpression::CaseInsensitiveOption);
  // The column a sized type belongs to: the name right before it (not the AS of a CAST).
  static const QRegularExpression columnBefore(QStringLiteral("(\"[^\"]+\"|[A-Za-z_][A-Za-z0-9_]*)\\s+$"));
  QString out;
  qsizetype last = 0;
  auto it = textType.globalMatch(s);
  while (it.hasNext()) {
    const auto m = it.next();
    out += s.mid(last, m.capturedStart() - last);
    QString type = m.captured(0);
    const QString size = m.captured(2);
    if (size.compare(QLatin1String("max"), Qt::CaseInsensitive) == 0) type = QStringLiteral("text");
    out += type + QStringLiteral(" COLLATE HU");
    // SQLite ignores declared lengths; the check makes it refuse a too long text as PostgreSQL does.
    const auto c = columnBefore.match(s.left(m.capturedStart()));
    if (!size.isEmpty() && size.at(0).isDigit() && c.hasMatch() &&
        c.captured(1).compare(QLatin1String("AS"), Qt::CaseInsensitive) != 0)
      out += QStringLiteral(" CHECK (length(%1) <= %2)").arg(c.captured(1), size);
    last = m.capturedEnd();
  }
  out += s.mid(last);
  // "money" stays the declared type (numeric affinity): finishDdl finds such columns by it.
  static const QRegularExpression blob(QStringLiteral("\\b(image|varbinary\\s*\\(\\s*max\\s*\\))"),
                                       QRegularExpression::CaseInsensitiveOption);
  out.replace(blob, QStringLiteral("blob"));
  static const QRegularExpression now(QStringLiteral("\\bgetdate\\s*\\(\\s*\\)"), QRegularExpression::CaseInsensitiveOption);
  out.replace(now, QStringLiteral("datetime('now','localtime')"));
  return out;
}

bool SqliteEngine::finishDdl(QSqlDatabase& db, const QString& sql, QString* error) const {
  static const QRegularExpression table(
      QStringLiteral("^\\s*(?:CREATE\\s+(?:TEMP\\s+|TEMPORARY\\s+)?TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?|ALTER\\s+TABLE\\s+)"
                     "(\"[^\"]+\"|\\[[^\\]]+\\]|[A-Za-z_][A-Za-z0-9_]*)(?:\\s+RENAME\\s+TO\\s+(\"[^\"]+\"|[A-Za-z_][A-Za-z0-9_]*))?"),
      QRegularExpression::CaseInsensitiveOption);
  const auto m = table.match(sql);
  if (!m.hasMatch()) return true;
  QString name = m.captured(2).isEmpty() ? m.captured(1) : m.captured(2);
  if (name.startsWith('"') || name.startsWith('[')) name = name.mid(1, name.size() - 2);
  return penzOszlopKerekites(db, name, error);
}

bool SqliteEngine::penzOszlopKerekites(QSqlDatabase& db, const QString& table, QString* error) {
  QStringList money;
  {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdent(table)))) return true;
    while (q.next())
      if (q.value(2).toString().trimmed().compare(QLatin1String("money"), Qt::CaseInsensitive) == 0) money << q.value(1).toString();
  }
  for (const QString& col : money) {
    const QString t = quoteIdent(table), c = quoteIdent(col);
    const QString cond = QStringLiteral("WHEN NEW.%1 IS NOT NULL AND typeof(NEW.%1) IN ('real','integer') AND NEW.%1 <> round(NEW.%1, 4)").arg(c);
    const QString body = QStringLiteral("BEGIN UPDATE %1 SET %2 = round(NEW.%2, 4) WHERE rowid = NEW.rowid; END").arg(t, c);
    const QString stem = QStringLiteral("brenvik_penz_%1_%2").arg(table.toLower(), col.toLower());
    if (!run(db, QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER INSERT ON %2 %3 %4").arg(quoteIdent(stem + "_i"), t, cond, body),
             error) ||
        !run(db, QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER UPDATE OF %2 ON %3 %4 %5")
                     .arg(quoteIdent(stem + "_u"), c, t, cond, body),
             error))
      return false;
  }
  return true;
}

qint64 SqliteEngine::lastInsertId(QSqlDatabase& db, const QString&, bool) const {
  sqlite3* h = handleOf(db);
  return h ? sqlite3_last_insert_rowid(h) : 0;
}

bool SqliteEngine::createTempFromSelect(QSqlDatabase& db, const QString& name, const QString& select,
                                        QString* error) const {
  // CREATE TABLE AS loses the collation: make the shape first, then declare every column HU.
  const QString shape = QStringLiteral("brenvik_shape_") + name;
  dropTemp(db, shape);
  if (!run(db, QStringLiteral("CREATE TEMP TABLE %1 AS SELECT * FROM (%2) LIMIT 0").arg(quoteIdent(shape), select), error))
    return false;
  QStringList cols;
  {
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA temp.table_info(%1)").arg(quoteIdent(shape)));
    while (q.next()) {
      const QString type = q.value(2).toString();
      cols << quoteIdent(q.value(1).toString()) + ' ' + (type.isEmpty() ? QString() : type + ' ') + QStringLiteral("COLLATE HU");
    }
  }
  dropTemp(db, shape);
  if (!run(db, QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(quoteIdent(name), cols.join(", ")), error)) return false;
  if (!run(db, QStringLiteral("INSERT INTO %1 SELECT * FROM (%2)").arg(quoteIdent(name), select), error)) {
    dropTemp(db, name);
    return false;
  }
  return true;
}

bool SqliteEngine::createWorkingCopy(QSqlDatabase& db, const QString& name, const QString& table, const QString& where,
                                     QString* error) const {
  QSqlQuery q(db);
  q.prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND lower(name)=lower(?)"));
  q.addBindValue(table);
  if (!q.exec() || !q.next()) {
    setError(error, QStringLiteral("A tábla nem létezik: %1").arg(table));
    return false;
  }
  QString ddl = q.value(0).toString();
  static const QRegularExpression head(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+(\"[^\"]+\"|\\[[^\\]]+\\]|\\S+)"),
                                       QRegularExpression::CaseInsensitiveOption);
  ddl.replace(head, QStringLiteral("CREATE TEMP TABLE ") + quoteIdent(name));
  if (!run(db, ddl, error)) return false;
  const QString filter = where.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ") + where;
  if (!run(db, QStringLiteral("INSERT INTO %1 SELECT * FROM %2%3").arg(quoteIdent(name), quoteIdent(table), filter), error)) {
    dropTemp(db, name);
    return false;
  }
  return true;
}

bool SqliteEngine::dropTemp(QSqlDatabase& db, const QString& name) const {
  return run(db, QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(quoteIdent(name)), nullptr);
}

bool SqliteEngine::resetIdentity(QSqlDatabase&, const QString&, QString*) const {
  return true;  // AUTOINCREMENT already continues after the largest id inserted
}

bool SqliteEngine::tableExists(QSqlDatabase& db, const QString& table) const {
  QSqlQuery q(db);
  q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND lower(name)=lower(?) "
                           "UNION ALL SELECT 1 FROM sqlite_temp_master WHERE type='table' AND lower(name)=lower(?)"));
  q.addBindValue(table);
  q.addBindValue(table);
  return q.exec() && q.next();
}

QStringList SqliteEngine::columns(QSqlDatabase& db, const QString& table) const {
  QStringList out;
  QSqlQuery q(db);
  if (q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdent(table))))
    while (q.next()) out << q.value(1).toString();
  return out;
}

bool SqliteEngine::columnExists(QSqlDatabase& db, const QString& table, const QString& column) const {
  return columns(db, table).contains(column, Qt::CaseInsensitive);
}

bool SqliteEngine::indexExists(QSqlDatabase& db, const QString& table, const QString& index) const {
  QSqlQuery q(db);
  q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='index' AND lower(tbl_name)=lower(?) AND lower(name)=lower(?)"));
  q.addBindValue(table);
  q.addBindValue(index);
  return q.exec() && q.next();
}

int SqliteEngine::columnLength(QSqlDatabase& db, const QString& table, const QString& column) const {
  QSqlQuery q(db);
  if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdent(table)))) return -1;
  static const QRegularExpression len(QStringLiteral("\\(\\s*(\\d+)"));
  while (q.next()) {
    if (q.value(1).toString().compare(column, Qt::CaseInsensitive) != 0) continue;
    const auto m = len.match(q.value(2).toString());
    return m.hasMatch() ? m.captured(1).toInt() : -1;
  }
  return -1;
}

bool SqliteEngine::databaseExists(const ConnectParams& p, const QString& database, QString* error) const {
  if (!isSafeIdentifier(database)) {
    setError(error, QStringLiteral("Érvénytelen adatbázisnév: %1").arg(database));
    return false;
  }
  return QFileInfo::exists(databaseFile(p, database));
}

bool SqliteEngine::createDatabase(const ConnectParams& p, const QString& database, QString* error) const {
  if (!isSafeIdentifier(database)) {
    setError(error, QStringLiteral("Érvénytelen adatbázisnév: %1").arg(database));
    return false;
  }
  const QString folder = dataFolder(p);
  if (!platform::makePrivateDirs(folder)) {
    setError(error, QStringLiteral("Az adatmappa nem hozható létre: %1").arg(folder));
    return false;
  }
  const QString file = databaseFile(p, database);
  if (QFileInfo::exists(file)) {
    setError(error, QStringLiteral("Az adatbázis már létezik: %1").arg(database));
    return false;
  }
  // The file is the owner's alone: its -wal and -shm files take its mode.
  if (!platform::createPrivateFile(file)) {
    setError(error, QStringLiteral("Az adatbázis fájlja nem hozható létre: %1").arg(file));
    return false;
  }
  bool ok = false;
  {
    const QString cname = QStringLiteral("brenvik-create-") + database;
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(driverName(), cname);
      db.setDatabaseName(file);
      if (db.open()) {
        // The after-creation settings of a database of ours.
        ok = run(db, QStringLiteral("PRAGMA journal_mode=WAL"), error) &&
             run(db, QStringLiteral("PRAGMA application_id=1112690259"), error) &&
             run(db, QStringLiteral("CREATE TABLE brenvik_engine (version text)"), error) &&
             run(db, QStringLiteral("DROP TABLE brenvik_engine"), error);
        db.close();
      } else {
        setError(error, db.lastError().text());
      }
    }
    QSqlDatabase::removeDatabase(cname);
  }
  if (!ok) {
    QFile::remove(file);
    QFile::remove(file + QStringLiteral("-wal"));
    QFile::remove(file + QStringLiteral("-shm"));
  }
  return ok;
}

bool SqliteEngine::dropDatabase(const ConnectParams& p, const QString& database, QString* error) const {
  if (!isSafeIdentifier(database)) {
    setError(error, QStringLiteral("Érvénytelen adatbázisnév: %1").arg(database));
    return false;
  }
  const QString file = databaseFile(p, database);
  // A file another process has open is never removed under it: it would go on writing into
  // the deleted file and lose everything it writes.
  const std::optional<QStringList> others = otherSessions(p, database, error);
  if (!others) return false;
  if (!others->isEmpty()) {
    setError(error, QStringLiteral("Az adatbázist egy másik folyamat használja: ") + others->join(QStringLiteral("; ")));
    return false;
  }
  QFile::remove(file + QStringLiteral("-wal"));
  QFile::remove(file + QStringLiteral("-shm"));
  if (QFileInfo::exists(file) && !QFile::remove(file)) {
    setError(error, QStringLiteral("Az adatbázis fájlja nem törölhető: %1").arg(file));
    return false;
  }
  return true;
}

QStringList SqliteEngine::listDatabases(const ConnectParams& p, QString*) const {
  QStringList out;
  const QDir dir(dataFolder(p));
  for (const QString& f : dir.entryList({QStringLiteral("*") + kFileSuffix}, QDir::Files, QDir::Name))
    out << f.chopped(kFileSuffix.size());
  return out;
}

bool SqliteEngine::endConnections(const ConnectParams&, const QString&, QString*) const {
  // Other processes' connections to a file cannot be ended; the file lock tells them apart.
  return true;
}

QString SqliteEngine::serverVersion(const ConnectParams&, QString*) const {
  return QStringLiteral("SQLite ") + QString::fromLatin1(sqlite3_libversion());
}

bool SqliteEngine::startLocalServer(const ConnectParams& p, QString* error) const {
  const QString folder = dataFolder(p);
  if (!platform::makePrivateDirs(folder)) {
    setError(error, QStringLiteral("Az adatmappa nem hozható létre: %1").arg(folder));
    return false;
  }
  return true;
}

}  // namespace db

namespace db {
namespace {

// The top-level items of a CREATE TABLE column list, with the text before and after the list.
struct TableDdl {
  QString head, tail;
  QStringList items;
};

bool splitTableDdl(const QString& ddl, TableDdl& out) {
  const int open = int(ddl.indexOf('('));
  if (open < 0) return false;
  int depth = 0;
  bool quoted = false;
  int start = open + 1;
  for (int i = open; i < ddl.size(); ++i) {
    const QChar c = ddl[i];
    if (c == '\'') quoted = !quoted;
    if (quoted) continue;
    if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (--depth == 0) {
        out.items << ddl.mid(start, i - start);
        out.head = ddl.left(open + 1);
        out.tail = ddl.mid(i);
        return true;
      }
    } else if (c == ',' && depth == 1) {
      out.items << ddl.mid(start, i - start);
      start = i + 1;
    }
  }
  return false;
}

QString itemName(const QString& item) {
  QString n = item.trimmed().section(QRegularExpression(QStringLiteral("\\s+")), 0, 0);
  if (n.size() >= 2 && (n.front() == '"' || n.front() == '[' || n.front() == '`')) n = n.mid(1, n.size() - 2);
  return n;
}

}  // namespace

QString SqliteEngine::databaseVersion(const ConnectParams& p, const QString& database, QString* error) const {
  if (isMasterName(database)) return QString::number(sqlite3_libversion_number());
  if (!isSafeIdentifier(database)) {
    setError(error, QStringLiteral("Érvénytelen adatbázisnév: %1").arg(database));
    return QString();
  }
  // The file header keeps the version number of the library that wrote the file last.
  QFile f(databaseFile(p, database));
  if (!f.open(QIODevice::ReadOnly)) {
    setError(error, QStringLiteral("Az adatbázis nem létezik: %1").arg(database));
    return QString();
  }
  const QByteArray h = f.read(100);
  if (h.size() < 100 || !h.startsWith("SQLite format 3")) return QString();
  const auto* b = reinterpret_cast<const uchar*>(h.constData()) + 96;
  const quint32 v = (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | quint32(b[3]);
  return QString::number(v);
}

QStringList SqliteEngine::databaseFiles(const ConnectParams& p, const QString& database) const {
  if (!isSafeIdentifier(database)) return {};
  const QString file = databaseFile(p, database);
  return {file, file + QStringLiteral("-wal")};
}

bool SqliteEngine::fileInUse(const ConnectParams& p, const QString& path) const {
  // A file of the data folder is in use while the database file it belongs to exists; a file
  // anywhere else cannot be told apart, so it counts as used and is never offered for deletion.
  const QFileInfo fi(path);
  if (QDir::cleanPath(fi.absolutePath()) != QDir::cleanPath(QFileInfo(dataFolder(p)).absoluteFilePath())) return true;
  QString base = fi.absoluteFilePath();
  for (const char* companion : {"-wal", "-shm", "-journal"})
    if (base.endsWith(QLatin1String(companion))) base.chop(int(qstrlen(companion)));
  if (!base.endsWith(kFileSuffix)) return true;
  return QFileInfo::exists(base);
}

bool SqliteEngine::alterColumn(QSqlDatabase& db, const QString& table, const QString& column, const QString& definition,
                               QString* error) const {
  // SQLite changes a column only by rebuilding the table: the new table takes the stored CREATE
  // text with that one column replaced, then the rows, the indexes and the identity counter.
  QString ddl;
  {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type='table' AND lower(name)=lower(?)"));
    q.addBindValue(table);
    if (!q.exec() || !q.next()) {
      setError(error, QStringLiteral("A tábla nem létezik: %1").arg(table));
      return false;
    }
    ddl = q.value(1).toString();
  }
  TableDdl parts;
  if (!splitTableDdl(ddl, parts)) {
    setError(error, QStringLiteral("A tábla szerkezete nem értelmezhető: %1").arg(table));
    return false;
  }
  bool found = false;
  for (QString& item : parts.items) {
    const QString n = itemName(item);
    if (n.compare(column, Qt::CaseInsensitive) != 0) continue;
    item = ' ' + translateDdl(quoteIdent(n) + ' ' + definition).trimmed();
    found = true;
  }
  if (!found) {
    setError(error, QStringLiteral("A mező nem létezik: %1.%2").arg(table, column));
    return false;
  }
  const QString tmp = QStringLiteral("brenvik_alter_") + table.toLower();
  static const QRegularExpression head(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+(\"[^\"]+\"|\\[[^\\]]+\\]|\\S+?)\\s*\\("),
                                       QRegularExpression::CaseInsensitiveOption);
  QString newHead = parts.head;
  newHead.replace(head, QStringLiteral("CREATE TABLE ") + quoteIdent(tmp) + QStringLiteral(" ("));
  const QString newDdl = newHead + parts.items.join(',') + parts.tail;

  QStringList indexes;
  qint64 seq = -1;
  {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE type='index' AND lower(tbl_name)=lower(?) AND sql IS NOT NULL"));
    q.addBindValue(table);
    if (q.exec())
      while (q.next()) indexes << q.value(0).toString();
    QSqlQuery s(db);
    s.prepare(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE lower(name)=lower(?)"));
    s.addBindValue(table);
    if (s.exec() && s.next()) seq = s.value(0).toLongLong();
  }
  if (!run(db, QStringLiteral("SAVEPOINT brenvik_alter"), error)) return false;
  bool ok = run(db, newDdl, error) &&
            run(db, QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(quoteIdent(tmp), quoteIdent(table)), error) &&
            run(db, QStringLiteral("DROP TABLE %1").arg(quoteIdent(table)), error) &&
            run(db, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteIdent(tmp), quoteIdent(table)), error);
  for (const QString& ix : indexes)
    if (ok) ok = run(db, ix, error);
  if (ok && seq >= 0) {
    QSqlQuery s(db);
    s.prepare(QStringLiteral("UPDATE sqlite_sequence SET seq=? WHERE lower(name)=lower(?) AND seq<?"));
    s.addBindValue(seq);
    s.addBindValue(table);
    s.addBindValue(seq);
    ok = s.exec();
    if (!ok) setError(error, s.lastError().text());
  }
  if (ok) ok = penzOszlopKerekites(db, table, error);
  if (!ok) {
    run(db, QStringLiteral("ROLLBACK TO SAVEPOINT brenvik_alter"), nullptr);
    run(db, QStringLiteral("RELEASE SAVEPOINT brenvik_alter"), nullptr);
    return false;
  }
  return run(db, QStringLiteral("RELEASE SAVEPOINT brenvik_alter"), error);
}

bool SqliteEngine::lockTable(QSqlDatabase& db, const QString& table, QString* error) const {
  // A write statement takes the database's write lock, which SQLite holds until the transaction
  // ends; other connections wait for it (busy time-out) before they can write.
  return run(db, QStringLiteral("DELETE FROM %1 WHERE 0=1").arg(quoteIdent(table)), error);
}

}  // namespace db
