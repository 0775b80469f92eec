#pragma once
// The frame of the spreadsheet import wizards (partners, products): four pages (the workbook
// and the row range, the column of each field, the check log, the preview), the column lists
// "A" .. "IV" remembered per field in the user's settings, the reading of cells with their
// normalisation and the too-long rule, the staging table of the preview and the busy state
// that refuses navigation and closing while rows are read or written.
//
// A member lists its fields, reads one row into a staged record (Sorbeolvasas), tells which
// rows and columns the preview shows and writes the staged rows (ImportalasVeglegesitese).
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

#include "core/ui/ablak.h"
#include "platform/widgets/registergrid.h"
#include "platform/xls/reader.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
namespace db {
class Connection;
}

class TImportVarazslo : public TAblak {
  Q_OBJECT

 public:
  // One field of page 2.
  struct Mezo {
    QString kulcs;        // staging column ("SZLANEV")
    QString felirat;      // label on page 2
    QString regNev;       // value name in the user's settings ("OszlopSzlaNev")
    QString megjegyzes;   // note beside the list (may be empty)
    QString csoport;      // group heading it stands under (a new heading starts a new group)
    int hossz = 0;        // staging width of a text field (0: none)
    QString fonev;        // noun of the too-long message
  };

  // `szekcio`: the user's settings section ("Partnerimport"); `mod`: 'U' new rows, 'M' update.
  TImportVarazslo(const QString& objectName, const QString& szekcio, QChar mod, QWidget* parent = nullptr);
  ~TImportVarazslo() override;

  QChar ImportMod;
  bool Frissites() const { return ImportMod == QLatin1Char('M'); }

  void FormShow() override;
  void FormClose() override;
  void reject() override;

  void TovabbBtnClick();
  void VisszaBtnClick();
  void TallozBtnClick();
  // Reads the rows of the range into the staging table and the log (page 3).
  void TablazatBeolvasasa();
  // Writes the staged rows; true when committed.
  virtual bool ImportalasVeglegesitese() = 0;
  void ImportFolyamatjelzoalaphelyzet();
  int Oldal() const;
  bool Foglalt() const { return foglalt_; }

  // Controls (object names as in the window's design, for tests).
  QStackedWidget* PageControl1;
  QLabel* OldalCim;
  QLabel* FejlecInfo;
  QLineEdit* EditXLSFile;
  QPushButton* TallozBtn;
  QLineEdit* EditInduloSor;
  QLineEdit* EditZaroSor;
  QComboBox* OszlopAzo;  // update mode: the column of the identifying value
  QLabel* OszlopAzoLabel;
  QPlainTextEdit* HibaMemo;
  QLabel* ImportFolyamatjelzo;  // progress and preview label
  RegisterGrid* wwDBGrid1;
  QPushButton* TovabbBtn;
  QPushButton* VisszaBtn;
  QPushButton* MegseBtn;
  QComboBox* OszlopCombo(const QString& kulcs) const { return oszlopok_.value(kulcs); }
  QStringList Naplo() const;

 protected:
  // Builds the field lists of page 2 (call once from the member's constructor).
  void MezokLetrehozasa(const QList<Mezo>& mezok);
  // Page 1 holds a grid the member may add rows to (update mode's identification).
  QGridLayout* Oldal1Racs() const { return oldal1_; }
  QGridLayout* Oldal2Racs() const { return oldal2_; }

  // Per-member hooks.
  virtual QString StagingSelect() const = 0;      // the staging table's shape: a select of no rows
  virtual void BeolvasasElott() {}                // settings and defaults of one reading
  // One row of the sheet into `sor` (upper-case staging columns); false drops the row with the
  // "kihagyva" line (the member has logged why).
  virtual bool Sorbeolvasas(int r, QVariantMap& sor) = 0;
  // A row the staging table cannot take (a NULL in a column that must have a value).
  virtual bool Tarolhato(const QVariantMap& sor) const = 0;
  virtual QList<RegisterGrid::Oszlop> ElonezetOszlopok() const = 0;
  virtual QVariant ElonezetErtek(const QString& /*mezo*/, const QVariant& /*ertek*/) const { return QVariant(); }
  virtual bool Oldal1Ellenorzes() { return true; }
  virtual void Oldal1Mentes() {}
  virtual void Oldal4Megjelenites() {}
  // Applies what the member's fields depend on (rights, settings) after the lists were loaded.
  virtual void MezokElerhetosege() {}

  // Column mapping.
  bool Lekepezve(const QString& kulcs) const;
  // "B5": the field's column letters and the row.
  QString Cella(const QString& kulcs, int r) const;
  QString CellaOszlop(QComboBox* c, int r) const;
  // Focuses a list without a column, warns and returns true.
  bool OszlopHianyzik(QComboBox* c);
  // Cell reads: nothing when the cell holds no value or cannot be taken as the wanted type.
  std::optional<QString> SzovegCella(QComboBox* c, int r, bool nyers = false) const;
  std::optional<QString> Szoveg(const QString& kulcs, int r, bool nyers = false) const;
  std::optional<double> Szam(const QString& kulcs, int r) const;
  std::optional<double> SzamCella(QComboBox* c, int r) const;
  xls::CellValue NyersCella(const QString& kulcs, int r) const;
  // The text cut to the field's width, with the log line when it was longer.
  QString Csonkit(const QString& kulcs, int r, const QString& szoveg);
  void Naplozas(const QString& sor);
  // The progress label: the pattern's %1 and %2 are the row and the count.
  void FolyamatKijelzes(const QString& minta, int i, int n);
  // Busy state: the hourglass, and navigation and closing refused.
  void Foglalas(bool foglalt);

  // The write of the staged rows: the warning for none, the question (its first line given), the
  // busy state, one transaction around `iras`, the closing message. `iras` returns false on an
  // error (after its own warning, if any); rows it could not write because another user changed
  // them meanwhile it lists in *valtozott, which are told after the commit.
  bool Veglegesites(const QString& kerdes, const std::function<bool(QStringList& valtozott)>& iras);
  void RogzitesKijelzes(int i);
  // The staged rows written over the existing rows of `tabla` (id in the staged column `idMezo`),
  // each only while it still has the row version it was read with (a row written earlier in
  // this import: the version it got then). `ertekek` gives a row's values in the order of
  // `oszlopok`; false stops the write. A row changed meanwhile is left and named in *valtozott
  // as "id (name)", the name from the staged column `nevMezo`; a row deleted meanwhile is left
  // out. False when a statement failed or `ertekek` refused.
  bool VerziosFrissites(const QString& tabla, const QString& idMezo, const QString& nevMezo, const QStringList& oszlopok,
                        const std::function<bool(const QVariantMap& sor, QVariantList& ertekek)>& ertekek,
                        QStringList& valtozott);
  // Group and payment-method ids of one write, each name looked up (or created) once.
  int CsoportKod(const QString& nev, const QString& tipus);
  int FizmodKod(const QString& nev);

  // The staged rows of the last reading, in row order (the member writes these).
  const QList<QVariantMap>& Sorok() const { return sorok_; }
  db::Connection& Kapcsolat() const;
  const QString& StagingTabla() const { return tabla_; }
  const QList<Mezo>& Mezok() const { return mezok_; }
  QString Szekcio() const { return szekcio_; }
  void OszlopBetoltes(QComboBox* c, const QString& regNev, const QString& alapertek = QString());
  void OszlopMentes(QComboBox* c, const QString& regNev);
  // A value of the wizard's settings section, written only when it changed.
  void Iras(const QString& nev, const QString& ertek);
  // A column list: the blank and "A" .. "IV".
  QComboBox* OszlopLista(QWidget* szulo, const QString& nev);

 private:
  void oldalra(int oldal);
  bool elonezetFeltoltes();

  QString szekcio_;
  QString tabla_;
  QList<Mezo> mezok_;
  QHash<QString, QComboBox*> oszlopok_;
  QHash<QString, const Mezo*> mezoIndex_;
  QGridLayout* oldal1_;
  QGridLayout* oldal2_;
  xls::WorkbookReader olvaso_;
  QList<QVariantMap> sorok_;
  QStringList naplo_;
  bool foglalt_ = false;
  QHash<QString, int> kodok_;
};
