#pragma once
// Small questions to the database that every window asks: does a table, a column or a row
// exist, how many rows match, a row's version, the id of the last insert, the next serial, the
// town of a postcode, the id of a group, payment method or VAT rate, plus the removal of
// working tables and two file and user lookups. Text values reach SQL only through SQLSzoveg;
// ids and numbers taken from text are parsed as numbers first.
#include <QString>
#include <QVariantList>

namespace db {
class Connection;
}

// One VAT rate (AfakulcsKeres).
struct TAfakulcs {
  int ID = 0;
  QString RovidNev;
  QString HosszuNev;
  bool Alapertelmezett = false;
  double Kulcs = 0;
};

bool TablaLetezik(db::Connection& kapcsolat, const QString& tabla);
bool MezoLetezik(db::Connection& kapcsolat, const QString& tabla, const QString& mezo);
// The declared length of a text column; -1 when the column is missing or has no length.
int MezoHossz(db::Connection& kapcsolat, const QString& tabla, const QString& mezo);
// Whether the table has a row whose column holds the id. A query that could not run answers
// false and clears *ok: callers that decide a delete or a change on the answer must refuse then.
bool RekordLetezik(db::Connection& kapcsolat, int azonosito, const QString& tabla, const QString& mezo, bool* ok = nullptr);
// Whether any table of the comma-separated list has a row whose column holds the value. Without
// the text flag the value must be a number; anything else finds nothing. *ok as above.
bool RekordLetezikTablakban(db::Connection& kapcsolat, const QString& tablak, const QString& mezo, const QString& ertek,
                            bool szoveges, bool* ok = nullptr);
// Inside a transaction: holds the table's rows matching the condition ("?" for the values) until
// it ends, with a write that changes nothing. A delete of another workstation then waits for
// this transaction, or this one finds the row gone. The number of rows held; -1 on an error.
int SorokTartasa(db::Connection& kapcsolat, const QString& tabla, const QString& feltetel, const QVariantList& ertekek = {});
// Inside a document's saving transaction: holds the partner (0: none), the payment method (0:
// none) and the products and VAT keys that the lines of the working table refer to, so that
// none of them is deleted before the document is committed, and tells when one is gone.
enum class BizonylatHivatkozas { Rendben, VevoNincs, AdatNincs, Hiba };
BizonylatHivatkozas BizonylatHivatkozasokTartasa(db::Connection& kapcsolat, int ugyfelId, int fizmodKod, const QString& tetelTabla);
// The SQL condition "a row refers to this id": each "TABLE.COLUMN" of the list names rows that
// hold the id in that column; `egyeb` is a further condition of the caller's (may be empty).
QString HivatkozasFeltetel(const QStringList& hivatkozok, int azonosito, const QString& egyeb = QString());
// Delete-or-hide of a master row, in one transaction: the row is held, its references are
// looked for, and it is hidden (`rejtes`, the SET list of the hide) when referred to, else
// deleted by a statement that repeats the reference test (and `torlesFeltetel`, when given), so
// that no order of events removes a row in use. Nincs: the row was gone already; Megmaradt:
// the delete's own condition kept it. A failed step rolls back and gives Hiba with the error.
enum class TorlesEredmeny { Torolve, Rejtve, Nincs, Megmaradt, Hiba };
TorlesEredmeny TorlesVagyRejtes(db::Connection& kapcsolat, const QString& tabla, int azonosito, const QStringList& hivatkozok,
                                const QString& egyebHivatkozas, const QString& rejtes, const QString& torlesFeltetel = QString(),
                                QString* hiba = nullptr);
// count(column) of the rows matching the condition (SQL text of the caller; may be empty).
// An SQL error gives -1 and clears *ok.
int RekordokSzama(db::Connection& kapcsolat, const QString& mezo, const QString& tabla, const QString& feltetel,
                  bool* ok = nullptr);
// The same with "?" in the condition standing for the bound values in order.
int RekordokSzama(db::Connection& kapcsolat, const QString& mezo, const QString& tabla, const QString& feltetel,
                  const QVariantList& ertekek, bool* ok = nullptr);
// BUILDNO of the row (for BEALLITASOK: the "Build" row); -1 when there is no row. An SQL error
// (or a "Build" that is not a number) gives -1 and clears *ok.
int SorVerzio(db::Connection& kapcsolat, int azonosito, const QString& tabla, bool* ok = nullptr);
// The id of MainConnection's last insert (never another session's); 0 for a blank name.
int UtolsoIdentity(const QString& mezoNev);
// The highest value of the column + 1, or the company setting "Kezdő sorszám (<table>)" for an
// empty table. Called inside the saving transaction, it first holds the table against other
// writers, so that the number stays this transaction's until it commits.
int KovetkezoSorszam(const QString& tabla, const QString& mezo, bool* ok = nullptr);
int LogoAzonosito();
void TempTablaTorles(db::Connection& kapcsolat, const QString& tabla);
QString VarosIranyitoszambol(const QString& iranyitoszam);
QString IranyitoszamVarosbol(const QString& varos);
int CsoportAzonosito(const QString& nev, const QString& tipus, bool letrehoz);
int FizmodAzonosito(const QString& nev, bool letrehoz);
void AfakulcsKeres(const QString& szoveg, bool azonositoAlapjan, TAfakulcs& rekord);
QString FelhasznaloTeljesNeve(const QString& loginNev);
qint64 FajlMeret(const QString& utvonal);

// The row-version rule of the editors, with the check in the WHERE of the write: the row is
// changed only while its BUILDNO is still the loaded one (or lower), and BUILDNO is raised by 1
// in the same statement. `beallitas` is the SET list without BUILDNO, its values bound
// ("NEV=?, KOD=?" with {nev, kod}).
enum class SorIrasEredmeny { Sikeres, Torolt, Modositott, Hiba };
SorIrasEredmeny SorVerzioIras(db::Connection& kapcsolat, const QString& tabla, int azonosito, int betoltottVerzio,
                              const QString& beallitas, const QVariantList& ertekek = {});
