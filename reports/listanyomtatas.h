#pragma once
// The print-options windows of the report lists. Every member is a small modal dialog with the
// options it stores in the user's "Nyomtatás" section; "Rendben" builds the banded list report
// over the rows the list window shows and opens it in the print preview. The base class holds
// the window, the stored options, the report frame (title, captions, rows, page footer, totals)
// and the band events; a member gives its table row and its columns.
#include <QCheckBox>
#include <QList>
#include <QPushButton>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "core/ui/ablak.h"
#include "platform/report/report.h"

// What a list window hands its printout at print time.
struct ListaNyomtatasForras {
  std::shared_ptr<report::DataSource> adatok;  // the list's open result set, in its order
  bool szurt = false;                           // the list's "( Szűrt lista! )" shows
  QStringList szuroLeiras;                      // description lines of the last filter
  int sorokSzama = 0;
  double netto = 0, afa = 0, brutto = 0;
  std::optional<double> kintlevoseg;  // where the list has the outstanding total
  std::optional<double> mennyiseg;    // where the list has the quantity total
  QString kozosMee;                   // the common unit of the rows; blank when they differ
  // Visibility of a list column that the printout mirrors (empty: every column shows).
  std::function<bool(const QString& mezo)> oszlopLathato;
  // Stops and restarts the list's controls following the rows while the report walks them.
  std::function<void(bool engedelyezve)> vezerlokEngedelyezese;
};

// The decimal setting a number column follows.
enum class ListaTizedes { Nincs, Mennyiseg, Egysegar, Reszosszeg, Vegosszeg, Penz /* the member's money decimals */ };
// The total printed under a column in the summary band.
enum class ListaOsszeg { Nincs, Netto, Afa, Brutto, Kintlevoseg, Mennyiseg, Mee };

struct ListaOszlop {
  QString nev;      // element name in the bands ("NETTO"); the caption is "<nev>Felirat"
  QString felirat;  // page header caption; "Nettó", "ÁFA", "Bruttó" print as "... (Ft)"
  QString mezo;     // field of the list's rows
  double bal = 0, szelesseg = 20;  // mm
  Qt::Alignment igazitas = Qt::AlignLeft;
  ListaTizedes tizedes = ListaTizedes::Nincs;
  ListaOsszeg osszeg = ListaOsszeg::Nincs;
  bool nyulik = false;  // grows downwards with its text
};

// An option of a member beyond the common three: the value name's suffix after the prefix.
struct ListaOpcio {
  QString objektumNev;
  QString felirat;
  QString utotag;  // "_partner"
  QString alapertek;
  QString sugo;    // hint
};

// A member's row of the family table.
struct ListaNyomtatasTag {
  QString objektumNev;  // "TermektoplistanyomtForm"
  QString ablakCim;
  QString riportCim;
  report::Orientation tajolas = report::Orientation::Portrait;
  QString elotag;  // registry prefix ("Termékforgalom lista")
  QList<ListaOpcio> extraOpciok;
  QString zaroSzoveg;  // closing text of the count line (" tétel )")
  QString jogKulcs;    // print right
  ListaTizedes penzTizedes = ListaTizedes::Vegosszeg;
  QString sugo;        // help page
};

class TListaNyomtatasForm : public TAblak {
  Q_OBJECT

 public:
  TListaNyomtatasForm(ListaNyomtatasTag tag, ListaNyomtatasForras forras, QWidget* parent = nullptr);

  // The member's columns, left to right, in mm of the printable width.
  virtual QList<ListaOszlop> Oszlopok() const { return {}; }
  // The member's column steps before each generation, and its step for every row.
  virtual void OszlopLepesek() {}
  virtual void SorLepesek(report::Band& sor, const report::Context& c) {
    Q_UNUSED(sor);
    Q_UNUSED(c);
  }

  void FormCreate() override;
  void FormShow() override;
  void SzinekBeallitasa() override;
  void RendbenActExecute();
  // The band events.
  void ppReport2BeforePrint();
  void ppHeaderBand2BeforePrint() { SorSzamlalo = 0; }
  void ppDetailBand2BeforeGenerate(report::Band& sor, const report::Context& c);
  void ppFooterBand2BeforePrint(report::Band& lab, const report::Context& c);

  // "1" or "0" stored under the prefix and suffix ("_dátum").
  QString ErtekNev(const QString& utotag) const { return tag_.elotag + utotag; }
  QCheckBox* Opcio(const QString& utotag) const;
  static int Tizedesek(ListaTizedes t, ListaTizedes penz);
  const ListaNyomtatasTag& Tag() const { return tag_; }
  const ListaNyomtatasForras& Forras() const { return forras_; }

  QCheckBox* CBDatum;
  QCheckBox* CBRacsozas;
  QCheckBox* CBSatirozas;
  QList<QCheckBox*> ExtraOpciok;
  QPushButton* RendbenBtn;
  QPushButton* MegseBtn;
  report::Report ppReport2;
  int SorSzamlalo = 0;

 protected:
  // A member with two layouts rebuilds the report in the other orientation (its columns follow).
  void Tajolas(report::Orientation o);

 private:
  void RiportEpites();
  struct Opcio_ {
    QCheckBox* doboz;
    QString utotag, alapertek;
  };
  ListaNyomtatasTag tag_;
  ListaNyomtatasForras forras_;
  QList<Opcio_> opciok_;
};

// Opens a member for a list: nothing for an empty list or a denied print right (the right
// check shows its own message); else the window is shown modally and freed.
void ListaNyomtatasMegnyitas(std::unique_ptr<TListaNyomtatasForm> ablak);
