#pragma once
// The register grid: a read-only table over a query of a connection, rows fetched as they
// are scrolled to, with named columns, title-click sorting, incremental search and row colours.
#include <QSqlQueryModel>
#include <QTableView>
#include <functional>

#include "platform/db/connection.h"
#include "platform/widgets/racsmezo.h"

class RegisterGridModel : public QSqlQueryModel {
 public:
  using QSqlQueryModel::QSqlQueryModel;
  std::function<QColor(int row)> sorSzin;  // background of a row; invalid = default
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

class RegisterGrid : public QTableView, public RacsMezoLista {
  Q_OBJECT
 public:
  explicit RegisterGrid(QWidget* parent = nullptr);

  struct Oszlop {
    QString mezo, felirat;
    int szelesseg = 10;
    bool szamitott = false;
  };
  // The visible columns, in order; every other field of the query stays hidden.
  void Oszlopok(const QList<Oszlop>& oszlopok);
  // Runs the query; false (and the connection's error text) when it fails.
  bool Lekerdez(db::Connection& kapcsolat, const QString& sql);
  RegisterGridModel* Modell() const { return model_; }
  int SorokSzama();  // fetches every row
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

 private:
  RegisterGridModel* model_;
  QList<Oszlop> oszlopok_;
  void alkalmaz();
  // The first row whose value in the column matches; -1 when none.
  int elsoSor(int oszlop, const std::function<bool(const QVariant&)>& egyezik);
  int karakterSzelesseg() const;
};
