/*
 * Gives the windows one way to show messages, keep their layout, and turn texts, numbers and dates
 * into each other. Warnings and information pass a gate that holds them back while a lost database
 * connection is unrecovered; questions do not. Window sizes and grid columns go to the registry
 * store as small delimited texts, whereas window positions live in one list in the session object,
 * so each loader must read exactly the format its saver writes. The number readers share one
 * strict parser and differ in how they prepare the text for it. Most failures come back as an
 * empty, zero or default value, not as an error.
 */
#include "core/common.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QMenu>
#include <QScreen>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QWidget>
#include <cmath>
#include <cstdio>

#include "core/mainform_state.h"
#include "platform/backup/mentesfajlok.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogservice.h"

namespace {

// While a message is shown the arrow cursor is on; a long operation's hourglass comes back.
class NyilKurzor {
 public:
  // Qt keeps override cursors on a stack, so the arrow is pushed over the hourglass and popped
  // again in the destructor. Without an hourglass nothing is pushed, and volt_ remembers that so
  // that push and pop stay in balance.
  NyilKurzor() : volt_(QGuiApplication::overrideCursor() != nullptr) {
    if (volt_) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
  }
  ~NyilKurzor() {
    if (volt_) QGuiApplication::restoreOverrideCursor();
  }

 private:
  bool volt_;
};

}  // namespace

// ---- messages -------------------------------------------------------------------------

namespace {
// A counter and not a flag, so that guards can be nested: messages stay open until the outermost
// guard is gone.
int gVesztesUzenetei = 0;
// While a lost database connection is not yet recovered, a warning or information built on what
// was read from it (an empty setting, a missing name) would only mislead: it is held back, and
// only the recovery's own messages reach the user.
bool VesztesMiattVisszatartva(const QString& uzenet) {
  // A message passes when the recovery itself is speaking or when no loss is pending; otherwise it
  // goes to the log only, and the caller is not told.
  if (gVesztesUzenetei > 0 || !db::Connection::lossUnresolved()) return false;
  qWarning("Az adatbázis-kapcsolat helyreállításáig visszatartott üzenet: %s", qUtf8Printable(uzenet));
  return true;
}
}  // namespace

KapcsolatVesztesUzenetei::KapcsolatVesztesUzenetei() { ++gVesztesUzenetei; }
KapcsolatVesztesUzenetei::~KapcsolatVesztesUzenetei() { --gVesztesUzenetei; }

void Figyelmeztetes(const QString& uzenet, const QString& fejlec) {
  if (VesztesMiattVisszatartva(uzenet)) return;
  NyilKurzor k;
  platform::DialogService::instance().message(platform::MessageKind::Warning, fejlec, uzenet);
}

void Informacio(const QString& uzenet, const QString& fejlec) {
  if (VesztesMiattVisszatartva(uzenet)) return;
  NyilKurzor k;
  platform::DialogService::instance().message(platform::MessageKind::Information, fejlec, uzenet);
}

// Questions are not held back during a connection loss, because the caller needs an answer to go
// on. Any answer other than Yes counts as false.
bool Kerdes(const QString& uzenet, const QString& fejlec, bool alapIgen) {
  NyilKurzor k;
  return platform::DialogService::instance().question(fejlec, uzenet, false, alapIgen) == platform::Answer::Yes;
}

// ---- settings --------------------------------------------------------------------------

QString BeallitasOlvasKapcsolaton(db::Connection& kapcsolat, const QString& kulcs, const QString& alapertek) {
  auto q = kapcsolat.select(QStringLiteral("select ertek from beallitasok where cim=?"), {kulcs});
  // A failed query and a missing row both give the default, but a row whose value is NULL gives an
  // empty text: the setting exists and is empty.
  if (!q || !q->next()) return alapertek;
  return q->value(0).isNull() ? QString() : q->value(0).toString();
}

bool BeallitasIrKapcsolaton(db::Connection& kapcsolat, const QString& kulcs, const QString& ertek) {
  // One statement: two workstations writing a new setting at once cannot both insert it.
  const bool ok = kapcsolat.exec(QStringLiteral("insert into beallitasok (cim, ertek) values (?, ?) "
                                                "on conflict (cim) do update set ertek = excluded.ertek"),
                                 {kulcs, ertek});
  // The warning may be held back while the connection is lost, so the return value is the only
  // dependable sign of a failed write.
  if (!ok) Figyelmeztetes(QStringLiteral("A beállítást (") + kulcs + QStringLiteral(") nem sikerült elmenteni!"));
  return ok;
}

// ---- window layout ---------------------------------------------------------------------

namespace {
QString ablakNev(QWidget* ablak) { return ablak->objectName().toUpper(); }
}  // namespace

void AblakMeretBetolt(QWidget* ablak) {
  if (!ablak) return;
  const QString nev = ablakNev(ablak);
  // The stored value is either "MAX" or width and height as "800x720". Only the main window has a
  // default; another window without a stored value keeps the size it was built with.
  const QString ertek = RegistryOlvas(1, QStringLiteral("AblakMeret"), nev,
                                      nev == QLatin1String("MAINFORM") ? QStringLiteral("800x720") : QString());
  if (ertek.isEmpty()) return;
  if (ertek == QLatin1String("MAX")) {
    ablak->setWindowState(ablak->windowState() | Qt::WindowMaximized);
    return;
  }
  // A text without "x" gives -1 here. The two conversions still run, and the check after them
  // rejects the value before the window is touched.
  const int x = ertek.indexOf('x');
  bool okw = false, okh = false;
  const int w = ertek.left(x).toInt(&okw);
  const int h = ertek.mid(x + 1).toInt(&okh);
  if (x < 0 || !okw || !okh) return;
  // The window is taken out of the maximised or minimised state first, so that the stored size
  // applies to a normal window.
  ablak->setWindowState(ablak->windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
  ablak->resize(w, h);
}

// Saves the position as well, but AblakMeretBetolt restores the size only: the position needs its
// own call of AblakPozicioBetolt or AblakPozicioIgazitas.
void AblakMeretMent(QWidget* ablak) {
  if (!ablak) return;
  const QString ertek = ablak->isMaximized() ? QStringLiteral("MAX")
                                             : QStringLiteral("%1x%2").arg(ablak->width()).arg(ablak->height());
  RegistryIr(1, QStringLiteral("AblakMeret"), ablakNev(ablak), ertek);
  AblakPozicioMent(ablak);
}

namespace {
// Position of the window's entry in the list: at its start or right after a "|".
int bejegyzesHelye(const QString& lista, const QString& nev) {
  // The "=" and the leading "|" make the whole name match: a search for "Form" does not stop at
  // the end of "MainForm=10,20|". The comparison is case-sensitive, unlike the upper-cased names
  // used for sizes.
  const QString minta = nev + '=';
  if (lista.startsWith(minta)) return 0;
  const int i = lista.indexOf('|' + minta);
  return i < 0 ? -1 : i + 1;
}
}  // namespace

// Keeps at most one entry per window, the latest saved in front. With "A=1,2|B=3,4|", saving B at
// 5,6 finds its entry at 6 and its bar at 11, removes 6 characters and leaves "B=5,6|A=1,2|".
void AblakPozicioMent(QWidget* ablak) {
  if (!ablak) return;
  QString& lista = Munkamenet().AblakPoziciok;
  const QString nev = ablak->objectName();
  // The window's own area is stored and restored, not its frame: a window that is restored
  // before the window manager has framed it would otherwise take the frame's corner for its own
  // and climb by a title bar at every opening.
  const QPoint p = ablak->geometry().topLeft();
  const QString e = QStringLiteral("%1=%2,%3|").arg(nev).arg(p.x()).arg(p.y());
  const int i = bejegyzesHelye(lista, nev);
  if (i >= 0) {
    const int vege = lista.indexOf('|', i);
    lista.remove(i, vege < 0 ? lista.size() - i : vege - i + 1);
  }
  lista.prepend(e);
}

// Reads the entry written by AblakPozicioMent. A window without an entry, or with coordinates that
// are not numbers, stays where it is.
void AblakPozicioBetolt(QWidget* ablak) {
  if (!ablak) return;
  const QString& lista = Munkamenet().AblakPoziciok;
  const int i = bejegyzesHelye(lista, ablak->objectName());
  if (i < 0) return;
  const int egyenlo = lista.indexOf('=', i);
  const int vesszo = lista.indexOf(',', egyenlo);
  const int vege = lista.indexOf('|', vesszo);
  bool okx = false, oky = false;
  const int x = lista.mid(egyenlo + 1, vesszo - egyenlo - 1).toInt(&okx);
  const int y = lista.mid(vesszo + 1, vege - vesszo - 1).toInt(&oky);
  if (!okx || !oky) return;
  ablak->setWindowState(ablak->windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
  // setGeometry places the area without the frame, which matches what was saved; move() would
  // place the frame's corner instead. The current size is kept.
  ablak->setGeometry(QRect(QPoint(x, y), ablak->size()));
}

void AblakPozicioIgazitas(QWidget* ablak) {
  if (!ablak) return;
  if (ablak->isMaximized()) {
    // A maximised window is left to the window manager; with several screens it is maximised
    // again so that it fills the screen it is on.
    if (QGuiApplication::screens().size() > 1) {
      ablak->showNormal();
      ablak->showMaximized();
    }
    return;
  }
  AblakPozicioBetolt(ablak);
}

// Centres on the reference window if there is one, else on the visible main window, else on the
// primary screen. With none of them the rectangle is empty and the window is centred around the
// origin.
void AblakKozepre(QWidget* ablak, QWidget* referencia) {
  if (!ablak) return;
  QRect r;
  if (referencia) {
    r = referencia->frameGeometry();
  } else {
    QWidget* fo = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String("MainForm") && w->isVisible()) fo = w;
    if (fo) {
      r = fo->frameGeometry();
    } else if (QScreen* s = QGuiApplication::primaryScreen()) {
      r = QRect(QPoint(0, 0), s->size());
    }
  }
  // Halves go to the even neighbour, as the rounding of the original layout did.
  const int x = int(std::nearbyint(r.left() + r.width() / 2.0 - ablak->width() / 2.0));
  // For example, a 600 high window over a reference 801 high at top 0 gives 100.5 and goes to 100;
  // over one 803 high it gives 101.5 and goes to 102.
  const int y = int(std::nearbyint(r.top() + r.height() / 2.0 - ablak->height() / 2.0));
  ablak->move(x, y);
}

QSize AblakKeretMeret(const QWidget* ablak) {
  QSize k(kAblakKeretSzelesseg, kAblakKeretMagassag);
  // Width and height are compared separately: a known frame of 2 x 38 pixels yields 10 x 38.
  // Before the window is framed the difference is zero and the constants apply.
  if (ablak) k = k.expandedTo(ablak->frameGeometry().size() - ablak->geometry().size());
  return k;
}

QSize AblakHelye(const QWidget* ablak) {
  const QScreen* s = ablak ? ablak->screen() : QGuiApplication::primaryScreen();
  const QSize kepernyo = s ? s->availableGeometry().size() : QSize(1024, 600);
  // A free area of 1024x600 with the smallest frame leaves 1014x570. The lower limit keeps the
  // size from turning negative on a tiny screen.
  return (kepernyo - AblakKeretMeret(ablak)).expandedTo(QSize(0, 0));
}

void AblakKepernyore(QWidget* ablak) {
  const QScreen* s = ablak ? ablak->screen() : nullptr;
  if (!s) return;
  // The frame counts as large as a desktop's even before the window manager has told it.
  const QRect hely = s->availableGeometry();
  const QRect k(ablak->frameGeometry().topLeft(), ablak->size() + AblakKeretMeret(ablak));
  // QRect::right() is the last pixel inside, hence the + 1: in an area from 0 to 1023 a window 510
  // wide with its frame may start at 514 at most. The inner qMax keeps the upper bound from
  // falling below the lower one, so a window larger than the screen is put at the left and top
  // edge, where its title bar can be reached.
  const int x = qBound(hely.left(), k.left(), qMax(hely.left(), hely.right() - k.width() + 1));
  const int y = qBound(hely.top(), k.top(), qMax(hely.top(), hely.bottom() - k.height() + 1));
  if (x != k.left() || y != k.top()) ablak->move(x, y);
}

void AblakKozeppontOlvas(QWidget* ablak, int& x, int& y) {
  x = int(std::nearbyint(ablak->width() / 2.0)) + ablak->x();
  y = int(std::nearbyint(ablak->height() / 2.0)) + ablak->y();
}

// The inverse of AblakKozeppontOlvas. Both round the half size the same way, so an unchanged
// window returns to exactly the same place, and a resized one keeps its centre.
void AblakKozeppontraHelyez(QWidget* ablak, int x, int y) {
  ablak->move(x - int(std::nearbyint(ablak->width() / 2.0)), y - int(std::nearbyint(ablak->height() / 2.0)));
}

// The index counts all descendants in findChildren order, not only direct children, so it holds
// only as long as no child is added or removed. The first match wins; -1 means no window or no
// such name.
int KomponensIndex(QWidget* ablak, const QString& nev) {
  if (!ablak) return -1;
  const QList<QObject*> elemek = ablak->findChildren<QObject*>();
  for (int i = 0; i < elemek.size(); ++i)
    if (elemek[i]->objectName().compare(nev, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// Writes the visible columns in their current order as "NAME&width|". Hidden ones are left out, so
// loading leaves them untouched.
void RacsOszlopokMent(const RacsMezoLista& racs, const QString& nev) {
  QString s;
  for (const RacsMezo& m : racs.mezok())
    if (m.lathato) s += m.nev.toUpper() + '&' + QString::number(m.szelesseg) + '|';
  RegistryIr(1, QStringLiteral("GridParameter"), nev, s);
}

QString RacsOszlopokBetolt(RacsMezoLista& racs, const QString& nev) {
  const QString tarolt = RegistryOlvas(1, QStringLiteral("GridParameter"), nev, QString());
  // The names are copied first, because the loop below changes the field list through racs and
  // must not walk that list at the same time.
  QStringList nevek;
  for (const RacsMezo& m : racs.mezok()) nevek << m.nev;
  QString s = tarolt;
  int p = 0;
  while (!s.isEmpty()) {
    const int vege = s.indexOf('|');
    const QString bejegyzes = vege < 0 ? s : s.left(vege);
    s = vege < 0 ? QString() : s.mid(vege + 1);
    // An entry without "&" gives an empty name here and so matches no named field.
    const QString mezo = KarakterElott(bejegyzes, '&');
    for (const QString& n : nevek) {
      if (n.compare(mezo, Qt::CaseInsensitive) != 0) continue;
      racs.mezoIndex(n, p);
      bool ok = false;
      const int w = KarakterUtan(bejegyzes, '&').toInt(&ok);
      // An unreadable width leaves the column's width alone, although its position has already
      // been set.
      if (ok) racs.mezoSzelesseg(n, w);
      break;
    }
    // The position advances for unknown names too: in "A&50|X&30|B&70|" with no field X, A is
    // given position 0 and B position 2.
    ++p;
  }
  // The raw stored text is returned so that the caller can tell whether there was a saved layout;
  // it is empty if nothing was stored.
  return tarolt;
}

void RendezesMenu(QMenu* menu, const QList<RacsMezo>& mezok, const QString& rendezoMezo, const QString& irany,
                  const std::function<void(QAction*)>& kezelo) {
  if (!menu) return;
  menu->clear();
  int db = 0;
  for (const RacsMezo& m : mezok) {
    if (!m.lathato || m.szamitott) continue;
    const bool aktualis = m.nev.compare(rendezoMezo, Qt::CaseInsensitive) == 0;
    for (int k = 0; k < 2; ++k) {
      // The limit is checked before each item, so the menu may end after the ascending item of a
      // field, without its descending pair.
      if (db >= 255) return;
      QAction* a = menu->addAction(m.felirat + (k == 0 ? QStringLiteral(" (növekvő)") : QStringLiteral(" (csökkenő)")));
      // The action carries the field name in its hints, from which the handler can read it; the
      // visible caption is only for the user.
      a->setToolTip(m.nev);
      a->setStatusTip(m.nev);
      a->setCheckable(true);
      // The field name is compared without regard to case, but the direction must be exactly "ASC"
      // or "DESC"; with anything else no item is ticked.
      a->setChecked(aktualis && irany == (k == 0 ? QLatin1String("ASC") : QLatin1String("DESC")));
      // The handler is copied into the connection, so it may outlive the caller's own object.
      if (kezelo) QObject::connect(a, &QAction::triggered, menu, [kezelo, a] { kezelo(a); });
      ++db;
    }
  }
}

// ---- texts -----------------------------------------------------------------------------

QString KarakterElott(const QString& szoveg, QChar c) {
  // A missing separator gives an empty text here, while KarakterUtan returns the whole text in
  // that case.
  const int i = szoveg.indexOf(c);
  return i < 0 ? QString() : szoveg.left(i);
}

QString KarakterUtan(const QString& szoveg, QChar c) {
  const int i = szoveg.indexOf(c);
  return i < 0 ? szoveg : szoveg.mid(i + 1);
}

// Positions count from 1, so 0 means that the character does not occur.
int UtolsoPozicio(QChar c, const QString& szoveg) { return int(szoveg.lastIndexOf(c)) + 1; }

QString UtolsoKarakterNelkul(const QString& szoveg) { return szoveg.isEmpty() ? szoveg : szoveg.chopped(1); }

QString NagyKezdobetu(const QString& szoveg) {
  if (szoveg.isEmpty()) return szoveg;
  return szoveg.left(1).toUpper() + szoveg.mid(1);
}

QString SortoresekNelkul(const QString& szoveg) {
  QString s = szoveg;
  // The two-character line ends go first, so that each becomes one blank; replacing the single
  // characters first would leave two.
  s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  s.replace(QStringLiteral("\n\r"), QStringLiteral(" "));
  s.replace('\n', ' ');
  s.replace('\r', ' ');
  return s;
}

int ReszszovegDarab(const QString& resz, const QString& szoveg, bool kisNagyBetuErzekeny) {
  // An empty search text would be found at position 0 again and again, and the loop below would
  // never end.
  if (resz.isEmpty()) return 0;
  const QString r = kisNagyBetuErzekeny ? resz : resz.toUpper();
  QString s = kisNagyBetuErzekeny ? szoveg : szoveg.toUpper();
  int db = 0;
  for (int i = s.indexOf(r); i >= 0; i = s.indexOf(r)) {
    s.remove(i, r.size());
    ++db;
  }
  return db;
}

QString TagoltSzovegMezo(const QString& szoveg, QChar elvalaszto, int n) {
  if (n < 1) return QString();
  QString s = szoveg.trimmed();
  // The closing separator makes "a;b" and "a;b;" equal: both split into "a", "b" and an empty
  // piece, so fields 1 and 2 exist and field 3 gives an empty text.
  if (!s.endsWith(elvalaszto)) s += elvalaszto;
  const QStringList mezok = s.split(elvalaszto);
  // split leaves an empty piece after the final separator
  return n <= mezok.size() - 1 ? mezok[n - 1] : QString();
}

void SzuresLeirasLezaras(QStringList& sorok) {
  if (sorok.isEmpty()) return;
  QString& utolso = sorok.last();
  // The last line is expected to end in a separator, which is dropped whatever it is: "Kft.,"
  // becomes "Kft." without a second full stop, and "2024," becomes "2024.".
  utolso = UtolsoKarakterNelkul(utolso);
  if (!utolso.endsWith('.')) utolso += '.';
}

QString KovetkezoOszlopBetu(const QString& oszlop) {
  // Works on one or two letters: an empty text gives "A", "C" gives "D", "Z" gives "AA", "AB"
  // gives "AC" and "AZ" gives "BA".
  const QString o = oszlop.left(2).toUpper();
  if (o.isEmpty()) return QStringLiteral("A");
  if (o.size() == 1) return o == QLatin1String("Z") ? QStringLiteral("AA") : QString(QChar(o[0].unicode() + 1));
  if (o[1] == 'Z') return QString(QChar(o[0].unicode() + 1)) + 'A';
  return QString(o[0]) + QChar(o[1].unicode() + 1);
}

// For example, '0' and 2 give ".00"; without decimals the point is left out too.
QString TizedesMaszk(QChar c, int n) { return n <= 0 ? QString() : '.' + QString(n, c); }

QString FajlnevTisztitas(const QString& szoveg) { return mentes::FajlnevTisztitas(szoveg); }

QString SQLSzoveg(const QString& ertek, bool like) {
  QString s = ertek;
  // A NUL would end the statement's text where it stands: it is never part of a value.
  s.remove(QChar(0));
  s.replace('\'', QStringLiteral("''"));
  if (!like) return s;
  // The backslash must be escaped before the other two signs, or the backslashes added for "%" and
  // "_" would be doubled themselves.
  s.replace('\\', QStringLiteral("\\\\"));
  s.replace('%', QStringLiteral("\\%"));
  s.replace('_', QStringLiteral("\\_"));
  // The user's wildcards: "**" is a literal "*", "*" any text, "?" one character.
  QString out;
  // Runs after the escaping, so the "%" and "_" produced here stay wildcards: "50%*" becomes
  // "50\%%", and "a**b?" becomes "a*b_". Pairs are taken from the left, so "***" is a literal star
  // followed by any text.
  for (int i = 0; i < s.size(); ++i) {
    if (s[i] == '*') {
      if (i + 1 < s.size() && s[i + 1] == '*') {
        out += '*';
        ++i;
      } else {
        out += '%';
      }
    } else if (s[i] == '?') {
      out += '_';
    } else {
      out += s[i];
    }
  }
  return out;
}

QString VesszoPontra(const QString& szoveg) { return QString(szoveg).replace(',', '.'); }

QString LogikaiSzoveg(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

// ---- numbers from text -----------------------------------------------------------------

QChar TizedesJel() { return QChar(','); }

QChar EzresJel() { return QChar(0x00A0); }

QLocale SzamLocale() { return QLocale(QLocale::Hungarian, QLocale::Hungary); }

namespace {
// A number in the plain form "-12.5" / "12,5" with the given decimal separator only.
bool szamOlvas(const QString& szoveg, QChar tizedes, double& ertek) {
  const QString t = szoveg.trimmed();
  if (t.isEmpty()) return false;
  int i = 0;
  if (t[0] == '-' || t[0] == '+') ++i;
  bool szamjegy = false, jel = false;
  QString c = t.left(i);
  for (; i < t.size(); ++i) {
    // isDigit also accepts the digits of other scripts; the limit of 128 leaves only 0 to 9.
    if (t[i].isDigit() && t[i].unicode() < 128) {
      szamjegy = true;
      c += t[i];
    } else if (t[i] == tizedes && !jel) {
      jel = true;
      c += '.';
    } else if ((t[i] == 'e' || t[i] == 'E') && szamjegy) {
      // Everything after the "e" must be one whole number, so the exponent is taken over in one
      // piece and the loop ends.
      const QString kitevo = t.mid(i + 1);
      bool ok = false;
      kitevo.toInt(&ok);
      if (!ok) return false;
      c += 'e' + kitevo;
      break;
    } else {
      return false;
    }
  }
  // A lone sign or separator has passed the loop but is no number.
  if (!szamjegy) return false;
  bool ok = false;
  ertek = c.toDouble(&ok);
  return ok && std::isfinite(ertek);
}
}  // namespace

double SzovegbolSzam(const QString& szoveg) {
  QString s = szoveg;
  // The first point is turned into a comma, so "12.5" and "12,5" both give 12.5. Grouping by
  // points is not understood: "1.234,5" then has two commas and gives 0, which the caller cannot
  // tell from a real zero.
  const int pont = s.indexOf('.');
  if (pont >= 0) s[pont] = ',';
  double v = 0;
  if (szamOlvas(s, TizedesJel(), v)) return v;
  const int vesszo = s.indexOf(',');
  if (vesszo >= 0) s[vesszo] = '.';
  if (szamOlvas(s, TizedesJel(), v)) return v;
  return 0;
}

// Takes the number at the start of a text and ignores what follows: "12 500,50 Ft" loses its
// blanks, is cut at the "F" and gives 12500.5. A text that begins with anything else, a sign
// included, gives 0.
double SzamKinyerese(const QString& szoveg) {
  QString s = szoveg.trimmed();
  s.remove(' ');
  s.remove(QChar(0xA0));
  int vege = 0;
  while (vege < s.size() && ((s[vege].isDigit() && s[vege].unicode() < 128) || s[vege] == ',' || s[vege] == '.')) ++vege;
  s = s.left(vege);
  if (s.isEmpty()) return 0;
  double v = 0;
  if (szamOlvas(s, TizedesJel(), v)) return v;
  if (s.contains('.') && !s.contains(','))
    s[s.indexOf('.')] = ',';
  else if (!s.contains('.') && s.contains(','))
    s[s.indexOf(',')] = '.';
  if (szamOlvas(s, TizedesJel(), v)) return v;
  return 0;
}

int BuildSzam(const QString& verzio) {
  const int i = verzio.lastIndexOf('.');
  const QString s = i < 0 ? verzio : verzio.mid(i + 1);
  bool ok = false;
  const int n = s.toInt(&ok);
  return ok ? n : 0;
}

QString NullakkalKiegeszit(int szam, int szelesseg) {
  // Only widths 2 and 3 are padded: 7 gives "007" or "07", 42 at width 3 gives "042". Longer
  // numbers are never cut, and other widths return the plain number.
  if (szelesseg == 3) {
    if (szam < 10) return QStringLiteral("00") + QString::number(szam);
    if (szam < 100) return QStringLiteral("0") + QString::number(szam);
  } else if (szelesseg == 2 && szam < 10) {
    return QStringLiteral("0") + QString::number(szam);
  }
  return QString::number(szam);
}

// ---- dates -----------------------------------------------------------------------------

QString SQLDatum(const QDate& datum) { return '\'' + datum.toString(QStringLiteral("yyyy-MM-dd")) + '\''; }

QString SQLDatumIdo(const QDateTime& ido) { return '\'' + ido.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + '\''; }

QString ISODatum(const QDate& datum) { return datum.toString(QStringLiteral("yyyy-MM-dd")); }

QString ISODatumIdo(const QDateTime& ido) { return ido.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")); }

// Reads fixed positions and does not look at the separators, so "2024.03.05" and
// "2024-03-05T14:07" both work. A day that does not exist, such as 2024-02-30, gives an invalid
// date.
QDate ISODatumbol(const QString& szoveg) {
  bool oky = false, okm = false, okd = false;
  const int y = szoveg.mid(0, 4).toInt(&oky);
  const int m = szoveg.mid(5, 2).toInt(&okm);
  const int d = szoveg.mid(8, 2).toInt(&okd);
  if (!oky || !okm || !okd) return QDate();
  return QDate(y, m, d);
}

QString RovidDatumFormatum() {
  // This is the default locale, not the fixed Hungarian one used for numbers, so the order of
  // year, month and day follows the user's setting.
  QString f = QLocale().dateFormat(QLocale::ShortFormat);
  f.remove(' ');
  return f;
}

// The digits keep the order of the short format: 5 March 2024 gives "20240305" with "yyyy.MM.dd."
// but "532024" with "d/M/yyyy". The result therefore suits neither sorting nor storing.
QString DatumSzamjegyek(const QDate& datum) {
  QString s = datum.toString(RovidDatumFormatum());
  QString out;
  for (QChar c : s)
    if (c >= '0' && c <= '9') out += c;
  return out;
}

qint16 DatumEve(const QDate& datum) { return qint16(datum.year()); }
int DatumEvSzam(const QDate& datum) { return datum.year(); }
int DatumHonapSzam(const QDate& datum) { return datum.month(); }

QString HonapNev(int honap, bool rovid) {
  static const char* nevek[] = {"január", "február", "március",   "április", "május",    "június",
                                "július", "augusztus", "szeptember", "október", "november", "december"};
  static const char* rovidek[] = {"jan.", "febr.", "márc.", "ápr.", "máj.", "jún.",
                                  "júl.", "aug.",  "szept.", "okt.", "nov.", "dec."};
  if (honap < 1 || honap > 12) return QString();
  return QString::fromUtf8(rovid ? rovidek[honap - 1] : nevek[honap - 1]);
}

QString NapNev(int nap) {
  // Sunday stands at both ends: days may be counted from Sunday as 1, or be QDate's day of the
  // week plus one, where Monday is 2 and Sunday is 8.
  static const char* nevek[] = {"vasárnap", "hétfő", "kedd", "szerda", "csütörtök", "péntek", "szombat", "vasárnap"};
  if (nap < 1 || nap > 8) return QString();
  return QString::fromUtf8(nevek[nap - 1]);
}

// ---- code page and XML -----------------------------------------------------------------

namespace {
bool cp1250Karakter(QChar c) {
  // C1 control codes are no characters of the code page; the converter maps its five undefined
  // bytes onto some of them, which would let them pass as if they were.
  if (c.unicode() >= 0x80 && c.unicode() <= 0x9F) return false;
  QStringEncoder enc("windows-1250");
  const QByteArray b = enc.encode(QString(c));
  if (enc.hasError() || b.size() != 1) return false;
  // The byte is decoded again and compared, so a substitute that the encoder might put in place of
  // an unknown character is not taken for the character itself.
  QStringDecoder dec("windows-1250");
  return QString(dec.decode(b)) == QString(c);
}
}  // namespace

QByteArray AnsibolUTF8(const QString& szoveg) {
  QString s = szoveg;
  // The ampersand goes first; later it would also hit the ampersands of the entities just written.
  s.replace('&', QStringLiteral("&amp;"));
  s.replace('<', QStringLiteral("&lt;"));
  s.replace('>', QStringLiteral("&gt;"));
  s.replace('\'', QStringLiteral("&apos;"));
  s.replace('"', QStringLiteral("&quot;"));
  QString out;
  out.reserve(s.size());
  for (QChar c : s) {
    const ushort u = c.unicode();
    // Of the control codes below 32 only the line feed survives; a tab or a carriage return
    // becomes "?". The test runs on UTF-16 units, so a character stored as a surrogate pair
    // becomes two question marks.
    if (u == 10 || (u >= 32 && u <= 127))
      out += c;
    else if (u < 32)
      out += '?';
    else
      out += cp1250Karakter(c) ? c : QChar('?');
  }
  return out.toUtf8();
}

QString UTF8bolAnsi(const QByteArray& utf8) {
  QString s = QString::fromUtf8(utf8);
  s.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
  s.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
  s.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
  s.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
  // The ampersand comes last, so that "&amp;lt;" turns back into the text "&lt;" and not into "<".
  s.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
  return s;
}

// ---- system and files ------------------------------------------------------------------

QString GepNev() { return QSysInfo::machineHostName(); }

QString FajlKonyvtara(const QString& utvonal) {
  // Both kinds of separator are accepted and the last one stays in the result: "/a/b.txt" gives
  // "/a/". A bare file name gives an empty text.
  const int i = int(std::max(utvonal.lastIndexOf('\\'), utvonal.lastIndexOf('/')));
  return i < 0 ? QString() : utvonal.left(i + 1);
}

void FajlTorles(const QString& fajl) {
  // A missing file is no error, and a removal that fails is not reported either.
  if (!fajl.isEmpty() && QFileInfo::exists(fajl)) QFile::remove(fajl);
}

QString TempUtvonal() {
  const QString t = QDir::tempPath();
  if (t.isEmpty()) return Munkamenet().ProgramUtvonal;
  return t.endsWith('/') ? t : t + '/';
}

QString AdatMappa() { return mentes::AlapMentesMappa(); }

QString SajatTempMappa() {
  // Being static, the folder is created at the first call, shared by all later ones, and removed
  // with its contents by QTemporaryDir's destructor at the end of the run. If it cannot be
  // created, the common temporary folder is used instead.
  static QTemporaryDir mappa(TempUtvonal() + QStringLiteral("brenvik-XXXXXX"));
  if (!mappa.isValid()) return TempUtvonal();
  return mappa.path() + '/';
}
