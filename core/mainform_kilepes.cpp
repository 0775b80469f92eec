// Leaving the program or the current company: the online-reporting check, the automatic
// backup with its pruning and the backup reminder.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>

#include "core/adatbazis.h"
#include "core/cegek.h"
#include "core/common.h"
#include "core/dmunit.h"
#include "core/jogosultsag.h"
#include "core/mainform.h"
#include "core/splash.h"
#include "platform/backup/mentesfajlok.h"
#include "platform/dialogs/dialogservice.h"
#include "platform/settings/privatefiles.h"

namespace {

// Turns a database value into a point in time. Null gives an invalid QDateTime, a stored QDateTime
// is returned as it is, and other types go through their trimmed text.
QDateTime idopont(const QVariant& v) {
  if (v.isNull()) return {};
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
  const QString s = v.toString().trimmed();
  // A format has to fit the whole text, so "2024-03-05 10:20:30" fails the first one, which wants
  // milliseconds, and is read by the second. A text that fits none ends as an invalid value, which
  // FormCloseQuery treats as no known backup.
  for (const char* forma : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd"}) {
    const QDateTime t = QDateTime::fromString(s, QString::fromLatin1(forma));
    if (t.isValid()) return t;
  }
  return {};
}

bool kerdezIgen(const QString& fejlec, const QString& szoveg) {
  return platform::DialogService::instance().question(fejlec, szoveg) == platform::Answer::Yes;
}

}  // namespace

// Decides whether the company or the program may be left: true lets it go on, false stops it. It
// first brings the invoice statuses up to date where it can, then counts the unfinished ones in
// the database and asks the user when there are some.
bool TMainForm::NAVStatusCegkilepesvaltasOk() {
  const TMainFormState& m = Munkamenet();
  if (m.HelpdeskGep || m.OktatasiVerzio || BeallitasOlvas(QStringLiteral("NAVONLINE-USER"), QString()).isEmpty()) return true;
  // Both hooks must be set before the refresh is tried; without them the count below works from
  // the statuses already stored. SzamlaFeladas is tested on its own, because it may be missing
  // while these two are set.
  if (NavKilepes.NavlogSzerintUzemszunet && NavKilepes.NAVSTATUSLekerdezesFrissites) {
    TFolyamatbanForm& f = Folyamatban();
    // The window comes back on every path, also when a hook throws: the error then reaches
    // the main window's handler, and the exit or the switch does not happen.
    struct Visszaallitas {
      TMainForm* w;
      TFolyamatbanForm& f;
      ~Visszaallitas() {
        w->setEnabled(true);
        f.Bezar();
        QGuiApplication::restoreOverrideCursor();
      }
    };
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    setEnabled(false);
    // Declared after the cursor and the window were changed, so its destructor undoes both at the
    // end of this block. The main window is therefore usable again before the count and the
    // question that follow.
    Visszaallitas visszaallitas{this, f};
    f.ProgressBar1->hide();
    f.Mutat();
    f.Uzenet(QStringLiteral("NAV számla lekérdezés..."));
    // With no outage in the log the refresh runs without a question. Otherwise the user decides,
    // as the attempt may take minutes; on No the stored statuses stay as they are.
    if (!NavKilepes.NavlogSzerintUzemszunet()) {
      NavKilepes.NAVSTATUSLekerdezesFrissites(false);
    } else if (kerdezIgen(QStringLiteral("Figyelem"),
                          QStringLiteral("A program az elmúlt 1 órában kapcsolódási problémákat észlelt, melynek oka lehet a NAV Online "
                                         "Számla rendszer lassulása vagy NAV üzemszünet.") +
                              QStringLiteral("\r") +
                              QStringLiteral("Amennyiben a lassulás / üzemszünet továbbra is fennáll, úgy az újrakapcsolódási "
                                             "próbálkozások több percet is igénybe vehetnek!") +
                              QStringLiteral("\r\r") +
                              QStringLiteral("Biztosan szeretné most megkísérelni a NAV kapcsolat helyreállítását?"))) {
      NavKilepes.NAVSTATUSLekerdezesFrissites(true);
      if (NavKilepes.SzamlaFeladas) NavKilepes.SzamlaFeladas();
    }
  }
  // Counts statuses from 1 up to 999: of the values 0, 1, 999 and 1000, two are counted.
  const int n = DataModule1()
                    .MainConnection
                    .scalar(QStringLiteral("select count(id) db from szamla where navstatus>=") + QStringLiteral("1") +
                            QStringLiteral(" and navstatus<") + QStringLiteral("1000") + QStringLiteral(" "))
                    .toInt();
  if (n <= 0) return true;
  // The user's right picks the question. With it Yes means looking at the pending invoices,
  // without it Yes means giving up the exit.
  const bool jog = JogosultsagFelhasznalora(QStringLiteral("NAVBEKOTES"), m.AktualisCegID, m.FelhasznaloID, true);
  const QString kerdes = jog ? (n == 1 ? QStringLiteral("Szeretné megtekinteni a folyamatban lévő számlát?")
                                       : QStringLiteral("Szeretné megtekinteni a folyamatban lévő számlákat?"))
                             : QStringLiteral("Kívánja megszakítani az állományból történő kilépést?");
  const QString szoveg =
      QStringLiteral("FIGYELEM!") + QStringLiteral("\r\r") + QString::number(n) +
      QStringLiteral(" db NAV bekötést érintő számla adatszolgáltatása még nem teljesült!") + QStringLiteral("\r") +
      QStringLiteral("Az adatszolgáltatást legkésőbb a kiállítástól számított 24 órán belül kell megtenni, az ezt meghaladó késedelmes "
                     "adatszolgáltatás számlánként 500 ezer forint bírsággal járhat!") +
      QStringLiteral("\r") +
      QStringLiteral("A programból most is kiléphet, de ebben az esetben gondoskodjon róla, hogy legkésőbb 24 órán belül ismét "
                     "indítsa el azt, hogy a feladási folyamat sikeresen lezáruljon!") +
      QStringLiteral("\r\r") + kerdes;
  // Both questions are worded so that Yes stays in the company and No leaves it. A new wording has
  // to keep that direction, since Yes ends in false either way.
  if (!kerdezIgen(QStringLiteral("Kérdés"), szoveg)) return true;
  if (jog) SzamlakNyilvantartasa(1);
  return false;
}

// Backs up one company into the configured folder and then prunes the old files. It gives no
// result, and the conditions that end it early do so without a message.
void TMainForm::AutomataMentes(int cegId) {
  try {
    const TMainFormState& m = Munkamenet();
    const mentes::AutomataBeallitasok b = mentes::AutomataBeallitasokOlvasasa();
    if (b.mod == 0 || !SzerverEzAGep(m)) return;
    if (!QFileInfo(b.mappa).isDir() && !platform::makePrivateDirs(b.mappa)) return;
    auto q = DataModule1().RendszerConnection.select(QStringLiteral("select * from cegek where id=?"), {cegId});
    if (!q || !q->next()) return;
    const QString cegnev = q->value(QStringLiteral("CEGNEV")).toString();
    const QString adatbazis = q->value(QStringLiteral("ADATBAZIS")).toString();
    // A second row also ends the backup: the id must stand for exactly one company.
    if (q->next()) return;
    q.reset();
    // The day is taken once, so the file name, the suffix and the pruning agree even when midnight
    // passes during the backup.
    const QDate ma = Ma();
    const QString fajl = QDir(b.mappa).filePath(mentes::AutomataCegMentesNev(cegnev, adatbazis, ma));
    // A file already there for this company and day is enough, except in mode 2, which makes the
    // backup again under the same name.
    if (QFileInfo::exists(fajl) && b.mod != 2) return;
    bool ok;
    {
      // The form lives in its own block, so it is destroyed before the pruning starts.
      TCegekForm f;
      ok = f.AdatbazisMentes(fajl, false, '_' + mentes::DatumJegyek(ma), cegId);
    }
    // Old files are pruned only after a successful backup, so a failed one does not cost an
    // earlier copy.
    if (ok)
      mentes::RegiMentesekTorlese(
          b.mappa,
          [&](const QDate& d) {
            // Each day is looked up under two names, with the database in it and without, so files
            // of both naming forms take part in the pruning.
            return QStringList{mentes::AutomataCegMentesNev(cegnev, adatbazis, d), mentes::RegiAutomataCegMentesNev(cegnev, d)};
          },
          ma, b.maxFajlok);
  } catch (...) {
    // The automatic backup never stops the exit or the company switch.
  }
}

void TMainForm::KilepesEllenorzesekBekotese() {
  // Leaving the company for another one: the online-reporting check, then the automatic backup.
  CegkilepesEllenorzes = [this] {
    if (!NAVStatusCegkilepesvaltasOk()) return false;
    // The id is read when the hook runs, so the hook must be called while the company being left
    // is still the current one.
    AutomataMentes(Munkamenet().AktualisCegID);
    return true;
  };
}

// Answers whether the main window may close. The invoice check comes first, then the optional
// confirmation, the automatic backup and last the reminder, which can still call the exit off.
bool TMainForm::FormCloseQuery() {
  const TMainFormState& m = Munkamenet();
  bool c = NAVStatusCegkilepesvaltasOk();
  if (c && RegistryOlvas(1, QStringLiteral("Beállítások"), QStringLiteral("Program kilépéskor üzenet"), QStringLiteral("1")) ==
               QLatin1String("1"))
    c = kerdezIgen(QStringLiteral("Kilépés"), QStringLiteral("Biztos benne, hogy ki szeretne lépni a programból?"));
  if (c) AutomataMentes(m.AktualisCegID);
  db::Connection& r = DataModule1().RendszerConnection;
  // A text that is no number becomes 0, and 0 or less turns the reminder off.
  const int d = RegistryOlvas(1, QStringLiteral("Beállítások"), QStringLiteral("Mentés figyelmeztetés nap"), QStringLiteral("7"))
                    .trimmed()
                    .toInt();
  if (!c || !r.isOpen() || d <= 0) return c;
  auto q = r.select(QStringLiteral("select * from cegek where id=?"), {m.AktualisCegID});
  if (!q || !q->next()) return c;
  const QDateTime l = idopont(q->value(QStringLiteral("UTOLSOMENTES")));
  q.reset();
  const QString t = l.isValid() ? QStringLiteral("\r\r") + QStringLiteral("Az utolsó mentés dátuma: ") +
                                      QLocale().toString(l, QLocale::ShortFormat)
                                : QString();
  const QDate ma = Ma();
  // With d = 7 on the 15th the limit is the 8th: a backup of the 9th passes quietly, one of the
  // 8th brings the reminder. Without a valid date the reminder always comes.
  if (l.isValid() && l.date() > ma.addDays(-d)) return c;
  const QString visszaallithato = QStringLiteral("A mentésállomány alapján a jelenlegi állapot a későbbiekben bármikor visszaállítható!");
  // Whether the label is shown stands for whether this user can open the backup window.
  // isVisibleTo gives the right answer even when the main window itself is hidden.
  if (!LabelCegKarb->isVisibleTo(this)) {
    Figyelmeztetes(QStringLiteral("Értesítse a Rendszergazdát, hogy készítsen biztonsági mentést a program adatairól!") +
                   QStringLiteral("\r") + visszaallithato + t);
  } else if (!SzerverEzAGep(m)) {
    Figyelmeztetes(m.SzerverNev + QStringLiteral(" nevű kiszolgáló gépre bejelentkezve készítsen biztonsági mentést a program adatairól!") +
                   QStringLiteral("\r") + visszaallithato + t);
  } else if (kerdezIgen(QStringLiteral("Kérdés"),
                        QStringLiteral("A programból történő kilépés előtt készítsen adatairól biztonsági mentést!") +
                            QStringLiteral("\r") + visszaallithato + t + QStringLiteral("\r\r") +
                            QStringLiteral("Kívánja megnyitni a mentés elkészítésére szolgáló ablakot?"))) {
    // Yes keeps the program open and goes to the backup window. The two warnings above leave c
    // true, so the exit goes on after them.
    c = false;
    LabelCegKarbClick();
  }
  return c;
}
