#pragma once
// The base class of every list window: one read-only register grid over one query, with what
// all lists do alike:
// - quick search: a search character typed in the grid starts it; the grid follows the typed
//   text in the sort column; a calculated column cannot be searched;
// - sorting by a title click (the same column turns the direction) or from the sort caption's
//   menu, shown as "<column> szerint növekvő/csökkenő";
// - footer totals of the member's money columns, summed by the database;
// - the column layout kept per user under the member's grid-layout name;
// - the "( Szűrt lista! )" indicator (its hint: the filter description) and the
//   "Szűrés kikapcsolása" link (Shift+F4);
// - refresh (F5) keeping the current row, the current-row colour of the palette, Home/End,
//   Enter and double click for the member's default action, Esc closing (not while searching);
// - the XLS export of the visible grid (Alt+X) and the help link (F1).
//
// A member supplies its query (Lekerdezes), columns (Oszlopok on the grid), actions (buttons of
// the bar) and its differences through the settings of Beallitasok, set in its constructor.
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "core/ui/ablak.h"
#include "platform/widgets/registergrid.h"

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class LinkCimke;
class TTablaLablec;
namespace db {
class Connection;
}

class TListaAblak : public TAblak {
  Q_OBJECT

 public:
  // How a column is shown and goes into the workbook; Automatikus takes it from the value.
  // Amounts come in three kinds, each with the decimals of its kind: Penz a document total,
  // Reszosszeg a line amount, Egysegar a unit price (never summed).
  enum class MezoFajta { Automatikus, Szoveg, Szam, Penz, Datum, Szazalek, Reszosszeg, Egysegar };
  static bool PenzFajta(MezoFajta f) { return f == MezoFajta::Penz || f == MezoFajta::Reszosszeg || f == MezoFajta::Egysegar; }
  // The decimals of an amount kind (the session's decimal settings).
  static int Tizedesek(MezoFajta f);

  struct Beallitasok {
    QString racsNev;            // grid-layout name of the user's settings
    QString fejlec;             // heading; "%1" is replaced by the row count when present
    QString rendezoMezo;        // initial sort field
    QString irany = QStringLiteral("ASC");
    QString kezdoOszlop;        // initial selected column
    QString kulcs = QStringLiteral("ID");
    int minSzelesseg = 800;     // designed minimum width at 96 dpi
    bool ugrasBeallitas = false;  // "Számlák áttekintésénél ugrás az elejére" decides first/last row
    QStringList osszegMezok;    // money columns with a footer total
    QString listaJog;           // right of the XLS export (empty: none needed)
    QString xlsFajlnev;         // default file name of the export (empty: no export)
    // The member lists its own working table, indexed on the sort column it is built with
    // (createSortIndex): a sort change indexes the new sort column there, so that re-reading the
    // list in that order and finding the row again are index ranges.
    bool munkatablaIndex = false;
  };

  TListaAblak(const QString& objectName, const Beallitasok& b, QWidget* parent = nullptr);

  // The member's query: the table (or working table), condition and values; the frame adds the
  // sort. It fills SzuresLeiras with the filter description lines (one per condition). False
  // when the query cannot be built (the member has already told the user why).
  virtual bool Lekerdezes(RegisterLekerdezes& l) = 0;
  virtual db::Connection& Kapcsolat() = 0;
  // The member's default action (Enter, double click); nothing by default.
  virtual void AlapMuvelet() {}
  // A picker (the register opened to choose a row): Enter in the search field chooses at once.
  virtual bool ValasztoAblak() const { return false; }
  // Resets the member's filter to its defaults (Szűrés kikapcsolása).
  virtual void SzuresAlaphelyzet() {}
  // A row's own background colour (invalid: none).
  virtual QColor SorSzin(int /*sor*/) const { return QColor(); }
  // The columns the XLS export writes, in order: the visible ones by default.
  virtual QList<RacsMezo> ExportOszlopok() const;
  // A cell's value in the workbook (percent columns are divided by 100 by the frame).
  virtual QVariant ExportErtek(const QString& /*mezo*/, const QVariant& ertek) const { return ertek; }
  // Whether the workbook's total row sums the column (totals and line amounts by default; a
  // sum of unit prices means nothing), and the text the total row holds under a column that is
  // not summed. A member whose list has no totals answers false.
  virtual bool ExportOsszegzett(const QString& /*mezo*/, MezoFajta f) const {
    return f == MezoFajta::Penz || f == MezoFajta::Reszosszeg;
  }
  virtual QString ExportOsszegSzoveg(const QString& /*mezo*/) const { return QString(); }
  // Runs after every build of the list, with the column layout stored under the grid-layout
  // name (for the member's own column rules and footer).
  virtual void ListaElkeszult(const QString& /*taroltElrendezes*/) {}
  // A row's background in the workbook (invalid: none).
  virtual QColor ExportSorSzin(int /*sor*/) const { return QColor(); }

  // Quick filter: true when a search in the sort column narrows the list itself (the member
  // filters on the typed text in VillamSzures) instead of moving the cursor.
  virtual bool VillamSzuresMezo() const { return false; }
  virtual void VillamSzures(const QString& /*szoveg*/) {}
  // Searches the typed text in the sort column (or filters the list with it, see above).
  void KeresesAlkalmazas(const QString& szoveg);

  void SzinekBeallitasa() override;
  void FormShow() override;
  void FormActivate() override;

  // Builds the query and the common end (layout, caption, heading, indicator, totals, row).
  bool GenerateQuery();
  // Refresh keeping the remembered row (set EmlekezettSor before to follow a new row).
  void Frissites();
  void FrissitActExecute();
  void SzuresKiActExecute();
  virtual void ExcelActExecute();
  // The export with the member's extra columns (remarks, say): the list is read again with
  // `bovitett` set, exported, and `bovitett` is cleared afterwards.
  void BovitettExport(bool& bovitett, bool kell);
  // Appends a column to an export column list unless it is there already.
  static void ExportOszlop(QList<RacsMezo>& oszlopok, const QString& nev, const QString& felirat);
  // Writes the visible grid into a workbook; false after the warning when it failed.
  bool XLSKeszites(const QString& fajl);
  // Title click, menu item: the sort field and direction; the rows are re-read in that order.
  void wwDBGrid1TitleButtonClick(const QString& mezo);
  void Rendezes(const QString& mezo, const QString& irany);
  void RendezettsegfeliratFrissites();
  void KeresoMezoEnter();
  void KeresoMezoExit();
  void MezoFajtaja(const QString& mezo, MezoFajta f) { fajtak_.insert(mezo.toUpper(), f); }
  // A column's kind: as the member set it; a total column is money.
  MezoFajta Fajta(const QString& mezo) const;
  // A cell's shown text and alignment by its column's kind: amounts with the decimals of their
  // kind and " Ft", percents with two decimals, numbers to the right, dates centred. A value the member
  // has already turned into text keeps its text and only takes the alignment.
  QString CellaSzoveg(const QVariant& ertek, const QString& mezo, Qt::Alignment* igazitas = nullptr) const;

  int AktualisKulcs() const;  // key of the current row (0 when the list is empty)
  int SorokSzama() const;
  double Osszeg(const QString& mezo) const { return osszegek_.value(mezo.toUpper()); }
  // The footer cell under a field's column (nothing happens without the column).
  QString LablecSzoveg(const QString& mezo) const;
  void LablecIras(const QString& mezo, const QString& szoveg, Qt::Alignment igazitas = Qt::AlignRight);
  const Beallitasok& ListaBeallitasok() const { return b_; }
  // A window that shows several tables keeps one column layout per table.
  void RacsNev(const QString& nev) { b_.racsNev = nev; }

  RegisterGrid* wwDBGrid1;
  QWidget* KeresoPanel;
  QLineEdit* KeresoMezo;
  QLabel* KeresesInfoLabel;
  QLabel* szurtlistajelzo;
  LinkCimke* labelszureskikapcs;
  QLabel* LabelSorrendelotag;
  LinkCimke* SorrendFelirat;
  QMenu* RendezPopup;
  TTablaLablec* Lablec;  // the footer row: the totals under their columns
  QPushButton* FrissitBtn;
  QPushButton* ExcelBtn = nullptr;
  QPushButton* MegseBtn = nullptr;

  QString RendezoMezo;
  QString Irany;
  int EmlekezettSor = 0;
  QStringList SzuresLeiras;
  // A condition the filter builders do not report (a line filter) still marks the list filtered.
  bool SzuresAktiv = false;

 protected:
  // The bar's close button; members add theirs before calling it so that it stands last.
  void BezarasGomb(const QString& felirat = QStringLiteral("Bezárás [Esc]"));
  bool eventFilter(QObject* o, QEvent* e) override;
  // Puts the text into the search field (the cursor after it) and searches for it.
  void KeresoKarakter(const QString& szoveg);

 private:
  void OsszegekSzamitasa(const RegisterLekerdezes& l);
  QString MezoFelirat(const QString& mezo) const;
  bool Szamitott(const QString& mezo) const;

  Beallitasok b_;
  QHash<QString, MezoFajta> fajtak_;
  QHash<QString, double> osszegek_;
  QSet<QString> indexeltMezok_;  // sort columns indexed in the current working set
  bool elrendezesBetoltes_ = false;  // the grid's columns are being set up, not moved by the user
  int aktualisSorKulcs_ = 0;
  QString keresoOszlop_;  // the column a search typed into the box sorts by (empty: none pending)
};
