/*
 * Turns a short period code into a from and a to date, and builds the menu that produces such
 * codes. A chosen menu item passes its object name to the caller's function, and that name can go
 * straight to the date routines, which use the part after the underscore. The field version reads
 * both edits, lets the date version work on copies and writes back what changed. In the fields
 * made here one fixed date stands for "no date", so creating, reading and setting them must share
 * it.
 */
#include "core/common_idoszak.h"

#include <QDateEdit>
#include <QDateTimeEdit>
#include <QMenu>

#include "core/common.h"
#include "platform/widgets/datumszerkeszto.h"

namespace {
const QDate kUres(1899, 12, 30);
QDateTime nap(int ev, int ho, int napja) { return QDateTime(QDate(ev, ho, napja), QTime(0, 0)); }
}  // namespace

void IdoszakBeallit(QDateTime& tol, QDateTime& ig, const QString& kod) {
  const QString k = kod.contains('_') ? KarakterUtan(kod, '_') : kod;
  // Copied before tol is overwritten. NAP hands on this whole value, time of day included; the
  // other periods use only its date and start at midnight.
  const QDateTime referencia = tol.isValid() ? tol : QDateTime(QDate::currentDate(), QTime(0, 0));
  const QDate d = referencia.date();
  const int ev = d.year();

  struct Szakasz {
    const char* kod;
    int tolHo, tolNap, igHo, igNap;
  };
  static const Szakasz kSzakaszok[] = {
      {"EV", 1, 1, 12, 31}, {"F1", 1, 1, 6, 30}, {"F2", 7, 1, 12, 31},  {"N1", 1, 1, 3, 31},
      {"N2", 4, 1, 6, 30},  {"N3", 7, 1, 9, 30}, {"N4", 10, 1, 12, 31},
  };
  for (const Szakasz& s : kSzakaszok) {
    if (k == QLatin1String(s.kod)) {
      tol = nap(ev, s.tolHo, s.tolNap);
      ig = nap(ev, s.igHo, s.igNap);
      return;
    }
  }
  if (k.startsWith(QLatin1String("HO"))) {
    int ho = d.month();
    if (k.size() == 4) {
      bool ok = false;
      ho = k.mid(2, 2).toInt(&ok);
      if (!ok || ho < 1 || ho > 12) return;  // not a month: nothing changes
    }
    // The month's length depends on the year: HO02 gives 1 to 29 February for a reference date in
    // 2024, but 1 to 28 in 2023.
    const QDate elso(ev, ho, 1);
    tol = nap(ev, ho, 1);
    ig = nap(ev, ho, elso.daysInMonth());
    return;
  }
  if (k == QLatin1String("HET")) {
    // A Thursday (4) steps back three days; a Sunday (7) steps back six, so it closes its week.
    const QDate hetfo = d.addDays(1 - d.dayOfWeek());  // Qt: Monday 1 ... Sunday 7
    tol = QDateTime(hetfo, QTime(0, 0));
    ig = QDateTime(hetfo.addDays(6), QTime(0, 0));
    return;
  }
  if (k == QLatin1String("NAP")) {
    tol = referencia;
    ig = referencia;
  }
}

namespace {
QDateTime mezoErtek(const QDateTimeEdit* mezo) {
  if (!mezo->specialValueText().isEmpty() && mezo->dateTime() == mezo->minimumDateTime()) return QDateTime();
  return mezo->dateTime();
}
}  // namespace

void IdoszakDatummezokre(QDateTimeEdit* tol, QDateTimeEdit* ig, const QString& kod) {
  if (!tol || !ig) return;
  QDateTime t = mezoErtek(tol);
  QDateTime i = mezoErtek(ig);
  const QDateTime regiT = t, regiI = i;
  IdoszakBeallit(t, i, kod);
  // Only a changed, valid date is written, so an unknown code leaves an empty field empty.
  if (t != regiT && t.isValid()) tol->setDateTime(t);
  if (i != regiI && i.isValid()) ig->setDateTime(i);
}

QDateEdit* UresDatumMezo(QWidget* parent, const QString& nev) {
  auto* d = new DatumSzerkeszto(parent, kUres);
  d->setObjectName(nev);
  return d;
}

QDate DatumMezoErtek(const QDateEdit* mezo) { return mezo->date() == kUres ? QDate() : mezo->date(); }

void DatumMezoBeallit(QDateEdit* mezo, const QDate& datum) { mezo->setDate(datum.isValid() ? datum : kUres); }

QMenu* IdoszakMenu(QWidget* parent, const std::function<void(const QString& nev)>& valasztas) {
  auto* m = new QMenu(parent);
  m->setObjectName(QStringLiteral("DatumPopup"));
  const char* honapok[] = {"Január", "Február", "Március",    "Április",  "Május",    "Június",
                           "Július", "Augusztus", "Szeptember", "Október", "November", "December"};
  auto elem = [&](const QString& felirat, const QString& nev) {
    QAction* a = m->addAction(felirat);
    a->setObjectName(nev);
    // Each item keeps its own copy of the function, and the menu as context ends the connection
    // with it.
    QObject::connect(a, &QAction::triggered, m, [valasztas, nev] { valasztas(nev); });
  };
  // The month is padded to two digits because IdoszakBeallit reads a month number only from a
  // four-character code: HO03, not HO3.
  for (int i = 0; i < 12; ++i)
    elem(QString::fromUtf8(honapok[i]), QStringLiteral("DatumPopup_HO%1").arg(i + 1, 2, 10, QChar('0')));
  m->addSeparator();
  for (int i = 1; i <= 4; ++i) elem(QStringLiteral("%1. negyedév").arg(i), QStringLiteral("DatumPopup_N%1").arg(i));
  m->addSeparator();
  elem(QStringLiteral("1. félév"), QStringLiteral("DatumPopup_F1"));
  elem(QStringLiteral("2. félév"), QStringLiteral("DatumPopup_F2"));
  m->addSeparator();
  elem(QStringLiteral("Teljes év"), QStringLiteral("DatumPopup_EV"));
  return m;
}
