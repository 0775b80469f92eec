#pragma once
// The register grid: a read-only table over one table (or working table) of a connection in
// the order of one column. The model asks the database for the row count and fetches the rows
// a page at a time as they are shown; quick search and positioning are one query each in the
// engine's own (Hungarian) order, so that a keystroke costs the same at any size.
#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QSqlRecord>
#include <QTableView>
#include <QVariantList>
#include <QVector>
#include <functional>

#include "platform/db/connection.h"
#include "platform/widgets/racsmezo.h"

// What a register shows: the rows of `tabla` matching `feltetel` ("?" stands for `ertekek` in
// order), ordered by `rendezoMezo` (descending when `csokkeno`), ties broken by the unique `kulcs`.
// A large (working) table gets its sort index with db::Connection::createSortIndex.
struct RegisterLekerdezes {
  QString tabla;
  QString feltetel;
  QVariantList ertekek;
  QString rendezoMezo;
  bool csokkeno = false;
  QString kulcs = QStringLiteral("ID");
  // Every column the grid is sorted by has its (column, key) index (createSortIndex; the caller
  // makes it before a sort change): finding a row's place and reading the rows around it are
  // then index ranges and seeks. Without one, each of them is a single pass over the rows.
  bool rendezoIndex = false;
};

class RegisterGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  using QAbstractTableModel::QAbstractTableModel;
  std::function<QColor(int row)> sorSzin;  // background of a row; invalid = default
  std::function<bool(int row)> sorFelkover;  // a row drawn in bold (a default entry)
  // Alignment of the cells of a field (upper-case name); the default alignment otherwise.
  QHash<QString, Qt::Alignment> igazitas;
  // The shown text of a cell (a calculated column's value, a formatted date or amount); an
  // invalid answer shows the stored value. Ertek and the edit role keep the stored value.
  std::function<QVariant(int row, const QString& mezo, const QVariant& tarolt)> megjelenites;

  // Runs the count and the first page; false (and the connection's error text) on failure.
  bool lekerdez(db::Connection& kapcsolat, const RegisterLekerdezes& l, QString* hiba = nullptr);
  void clear();
  const QSqlRecord& record() const { return record_; }
  const RegisterLekerdezes& lekerdezes() const { return l_; }

  // The same rows in another order (a sort change): the count and the fields stay. With the key
  // of a row and its value in the new sort column, its row number in the new order is counted
  // (index ranges of the sort column and key) and the rows around it are read from it; the
  // answer is that row number (0 without a key, -1 on an error, with the connection's error).
  int atrendez(const QString& rendezoMezo, bool csokkeno, const QVariant& kulcs, const QVariant& rendezo,
               QString* hiba = nullptr);
  // The row number of the first row (in the grid's order) whose field equals the value / begins
  // with the text (case ignored, accents kept, as the database compares); -1 when none.
  int sorErtekkel(const QString& mezo, const QVariant& ertek) const;
  int sorKezdettel(const QString& mezo, const QString& szoveg) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
  bool setHeaderData(int section, Qt::Orientation o, const QVariant& value, int role = Qt::EditRole) override;

  static constexpr int kLapMeret = 200;

 private:
  QString honnan() const;        // "FROM t [WHERE (f)]"
  QString sorrend(bool forditott) const;
  const QVector<QVariant>* sor(int r) const;
  bool lapBetoltes(int lap) const;
  // The row number of the row with this sort value and key.
  int sorSzama(const QVariant& rendezo, const QVariant& kulcs) const;
  int talalat(const QString& feltetel, const QVariantList& ertekek) const;
  // Reads the pages around a row whose sort value and key are known, from the key itself
  // (an index range each way) instead of counting off rows from an end.
  void kornyekBetoltes(int r, const QVariant& rendezo, const QVariant& kulcs) const;
  void sorokKulcstol(const QVariant& rendezo, const QVariant& kulcs, int elotteDb, int utanaDb,
                     QVector<QVector<QVariant>>& elotte, QVector<QVector<QVariant>>& utana) const;

  db::Connection* kapcsolat_ = nullptr;
  RegisterLekerdezes l_;
  QSqlRecord record_;
  int sorok_ = 0;
  int rendezoOszlop_ = -1;
  mutable QHash<int, QVector<QVector<QVariant>>> lapok_;
  QHash<int, QVariant> fejlecek_;
};

class RegisterGrid : public QTableView, public RacsMezoLista {
  Q_OBJECT

 public:
  explicit RegisterGrid(QWidget* parent = nullptr);

  struct Oszlop {
    QString mezo, felirat;
    int szelesseg = 10;
    bool szamitott = false;
    Qt::Alignment igazitas = {};  // none: the default alignment
  };
  // The visible columns, in order; every other field of the table stays hidden.
  void Oszlopok(const QList<Oszlop>& oszlopok);
  // Shows the register; false (and the connection's error text) when its query fails.
  bool Lekerdez(db::Connection& kapcsolat, const RegisterLekerdezes& lekerdezes);
  RegisterGridModel* Modell() const { return model_; }
  // The open register in another order, the cursor staying on its row (and column); false on an
  // error (the connection's error text).
  bool Atrendez(const QString& rendezoMezo, bool csokkeno);
  int SorokSzama() const;  // from the database, without fetching the rows
  QVariant Ertek(int sor, const QString& mezo) const;
  QVariant AktualisErtek(const QString& mezo) const;
  int MezoOszlop(const QString& mezo) const;
  QString AktualisMezo() const;  // field of the focused column
  // Moves the current row onto the first row whose field equals the value; false when none.
  bool Pozicional(const QString& mezo, const QVariant& ertek);
  // Incremental search: the first row whose field starts with the text (case ignored).
  bool Keres(const QString& mezo, const QString& szoveg);

  QList<RacsMezo> mezok() const override;
  void mezoIndex(const QString& nev, int index) override;
  void mezoSzelesseg(const QString& nev, int szelesseg) override;

 signals:
  void cimKattintas(const QString& mezo);
  void oszlopValtozas();

 protected:
  // Home and End go to the first and the last row (in the current column).
  void keyPressEvent(QKeyEvent* e) override;

 private:
  RegisterGridModel* model_;
  QList<Oszlop> oszlopok_;
  void alkalmaz();
  void ugras(int sor, int oszlop);
  int karakterSzelesseg() const;
};
