#pragma once
// The shared routines that every window calls: messages, settings, window layout, grid
// columns, texts, numbers, dates and the code page conversions.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/registry.h"
#include "platform/widgets/racsmezo.h"

class QWidget;
class QMenu;
class QAction;
class QHeaderView;
namespace db {
class Connection;
}

// ---- messages -------------------------------------------------------------------------
void Figyelmeztetes(const QString& uzenet, const QString& fejlec = QStringLiteral("Figyelmeztetés"));
// Figyelmeztetes and Informacio hold their message back while a lost database connection is not
// recovered (db::Connection::lossUnresolved); the recovery shows its own under this guard.
struct KapcsolatVesztesUzenetei {
  KapcsolatVesztesUzenetei();
  ~KapcsolatVesztesUzenetei();
  KapcsolatVesztesUzenetei(const KapcsolatVesztesUzenetei&) = delete;
  KapcsolatVesztesUzenetei& operator=(const KapcsolatVesztesUzenetei&) = delete;
};
void Informacio(const QString& uzenet, const QString& fejlec = QStringLiteral("Információ"));
// Yes/No question through the dialog service; true on Yes.
bool Kerdes(const QString& uzenet, const QString& fejlec = QStringLiteral("Kérdés"), bool alapIgen = true);

// ---- settings --------------------------------------------------------------------------
// The settings stores (RegistryOlvas, RegistryIr) are core/registry.h; the current company's
// settings (BeallitasOlvas, BeallitasIr) are the data module's (core/dmunit.h).
// A setting of BEALLITASOK on the connection; the write is one upsert.
QString BeallitasOlvasKapcsolaton(db::Connection& kapcsolat, const QString& kulcs, const QString& alapertek);
bool BeallitasIrKapcsolaton(db::Connection& kapcsolat, const QString& kulcs, const QString& ertek);

// ---- window layout ---------------------------------------------------------------------
void AblakMeretBetolt(QWidget* ablak);
void AblakMeretMent(QWidget* ablak);
void AblakPozicioBetolt(QWidget* ablak);
void AblakPozicioMent(QWidget* ablak);
void AblakPozicioIgazitas(QWidget* ablak);
void AblakKozepre(QWidget* ablak, QWidget* referencia = nullptr);
// Moves a window, its frame included, within its screen's free area where it stands over an edge.
void AblakKepernyore(QWidget* ablak);
// What a desktop's window manager adds around a window (title bar and borders, 20 + 2 x 5 pixels
// under openbox) as long as the window does not know its frame yet. The offscreen platform adds
// nothing, so a window sized to the whole 1024x600 screen there would be cut on a desktop.
inline constexpr int kAblakKeretMagassag = 30;
inline constexpr int kAblakKeretSzelesseg = 10;
// The frame's width and height around the window: the known one, at least the sizes above.
QSize AblakKeretMeret(const QWidget* ablak);
// The largest size of a window's own area (without its frame) on its screen's free area; the
// smallest supported screen (1024x600) when the window has no screen.
QSize AblakHelye(const QWidget* ablak);
void AblakKozeppontOlvas(QWidget* ablak, int& x, int& y);
void AblakKozeppontraHelyez(QWidget* ablak, int x, int y);
int KomponensIndex(QWidget* ablak, const QString& nev);

void RacsOszlopokMent(const RacsMezoLista& racs, const QString& nev);
QString RacsOszlopokBetolt(RacsMezoLista& racs, const QString& nev);
// Sort menu: two items per visible, not calculated field (at most 255); hint = field name.
void RendezesMenu(QMenu* menu, const QList<RacsMezo>& mezok, const QString& rendezoMezo, const QString& irany,
                  const std::function<void(QAction*)>& kezelo);

// ---- texts -----------------------------------------------------------------------------
QString KarakterElott(const QString& szoveg, QChar c);
QString KarakterUtan(const QString& szoveg, QChar c);
int UtolsoPozicio(QChar c, const QString& szoveg);
QString UtolsoKarakterNelkul(const QString& szoveg);
QString NagyKezdobetu(const QString& szoveg);
QString SortoresekNelkul(const QString& szoveg);
int ReszszovegDarab(const QString& resz, const QString& szoveg, bool kisNagyBetuErzekeny);
QString TagoltSzovegMezo(const QString& szoveg, QChar elvalaszto, int n);
void SzuresLeirasLezaras(QStringList& sorok);
QString KovetkezoOszlopBetu(const QString& oszlop);
QString TizedesMaszk(QChar c, int n);
QString FajlnevTisztitas(const QString& szoveg);
// A value made safe inside an SQL string literal; with the LIKE flag also a LIKE pattern
// ("%", "_" and "\" escaped with "\", the user's "*" and "?" wildcards translated).
QString SQLSzoveg(const QString& ertek, bool like = false);
QString VesszoPontra(const QString& szoveg);
QString LogikaiSzoveg(bool b);

// ---- numbers from text -----------------------------------------------------------------
double SzovegbolSzam(const QString& szoveg);
double SzamKinyerese(const QString& szoveg);
int BuildSzam(const QString& verzio);
QString NullakkalKiegeszit(int szam, int szelesseg);
// The signs of the program's number texts on screen and paper: Hungarian whatever the system's
// locale (a Hungarian invoice must not read 2,500 as two and a half on an English desktop).
QChar TizedesJel();  // ','
QChar EzresJel();    // U+00A0, a no-break space: a grouped number never breaks across lines
// The locale that number edits (spin boxes, validators) of the program's windows use: Hungarian.
QLocale SzamLocale();

// ---- dates -----------------------------------------------------------------------------
// An SQL date literal with its apostrophes, in the ISO form both engines read: '2024-03-05'.
QString SQLDatum(const QDate& datum);
// The same for a moment: '2024-03-05 14:07:00'.
QString SQLDatumIdo(const QDateTime& ido);
QString ISODatum(const QDate& datum);
QString ISODatumIdo(const QDateTime& ido);
QDate ISODatumbol(const QString& szoveg);
QString DatumSzamjegyek(const QDate& datum);
qint16 DatumEve(const QDate& datum);
int DatumEvSzam(const QDate& datum);
int DatumHonapSzam(const QDate& datum);
QString HonapNev(int honap, bool rovid);
QString NapNev(int nap);
// The user's short date format without blanks (start-up removes them), e.g. "yyyy.MM.dd.".
QString RovidDatumFormatum();

// ---- code page and XML -----------------------------------------------------------------
QByteArray AnsibolUTF8(const QString& szoveg);
QString UTF8bolAnsi(const QByteArray& utf8);

// ---- system and files ------------------------------------------------------------------
QString GepNev();
QString FajlKonyvtara(const QString& utvonal);
void FajlTorles(const QString& fajl);
QString TempUtvonal();
// The user's data folder (beside the SQLite databases), without a trailing "/": where backups by
// hand and exports are offered until the user names another folder. An installed program's own
// folder is not writable for its users.
QString AdatMappa();
// A folder of this program run's own (only its user may enter it), removed when the program
// ends: documents written for an e-mail attachment keep their readable names there without
// meeting another run's or another user's files in the shared temporary folder. Ends with '/'.
QString SajatTempMappa();

// Further shared routines live in units of their own, included where they are used:
// common_idoszak (periods), common_kerekites (rounding), common_megjelenes (looks),
// common_riport (printouts), common_sugo (help), common_szovegek (texts), common_verzio (version).
