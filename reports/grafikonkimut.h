#pragma once
// The turnover chart window: one measure of the issued invoices along one time axis for a year
// and up to three earlier years, as bars, lines, areas or a pie.
#include <QAction>
#include <QActionGroup>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QtCharts/QChart>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QChartView>
#include <QtCharts/QValueAxis>
#include <array>

#include "core/ui/ablak.h"
#include "reports/grafikonstat.h"

class TGrafikonSzuresForm;
class LinkCimke;
class QToolButton;
class QStackedWidget;
class QGraphicsSimpleTextItem;
class Q3DBars;

class TGrafikonKimutForm : public TAblak {
  Q_OBJECT

 public:
  explicit TGrafikonKimutForm(QWidget* parent = nullptr);
  ~TGrafikonKimutForm() override;

  QString ForrasTabla = QStringLiteral("SZAMLA");
  int ErtekTizedes = 0;
  QString ErtekEgyseg;
  QString GrafikonCim;
  int ElsoEv = 0;
  QStringList SzuresLeiras;
  std::array<QColor, 4> SorozatSzinek;
  std::array<bool, 4> SorozatCimkek{{true, true, true, true}};
  // The values of series 0 (chosen year - 3) to 3 (chosen year) of the last refresh; a series
  // that was not computed is empty.
  std::array<QVector<TGrafikonPont>, 4> Sorozatok;

  enum class Stilus { Oszlop, Vonal, Terulet, Kor };

  QComboBox *ListaCombo, *BontasCombo, *EvCombo;
  QLabel *EvLabel, *SzurtLabel, *SzuresKiLink;
  QPushButton *OpcioBtn, *NezetBtn, *SzuresBtn, *NyomtatasBtn, *ExportBtn, *FrissitesBtn, *BezarasBtn;
  QAction *MenuElozo1ev, *MenuElozo2ev, *MenuElozo3ev, *MenuNoElozoEv;
  QAction *StilusOszlop, *StilusVonal, *StilusTerulet, *StilusKor;
  QAction *MarkErtek, *MarkSzazalek, *Menu3D;
  QChartView* DBChart1;
  QBarCategoryAxis* XTengely;
  QValueAxis* YTengely;
  // The 2D chart or the 3D bars; the line that says when the 3D view cannot be had here.
  QStackedWidget* Nezetek;
  Q3DBars* Grafikon3D = nullptr;  // made when first needed, only where OpenGL works
  QWidget* Grafikon3DTarolo = nullptr;
  QLabel* Nezet3DMegjegyzes;
  // The value marks of the 2D chart (bars, lines, areas), one item per shown point.
  QList<QGraphicsSimpleTextItem*> ErtekCimkek;
  // "Automatikus (több szín használata)": every bar of the chosen year its own colour while no
  // earlier year is shown ("ColorEachPoint").
  bool SzinenkentPont = true;
  TGrafikonSzuresForm* Szures;

  // Quick filter: one field of the filter dialog set from the combo above the chart.
  enum class VillamTipus { PartnerNeve, TermekNeve, PartnerCsoport, TermekCsoport };
  LinkCimke* VillamszuresLink;
  QComboBox* DBVillamszures;  // item data: the id, 0 for "<Nincs megadva>"
  QToolButton* VillamszuresTorles;
  QMenu* VillamszuresPopup;
  std::array<QAction*, 4> VillamTipusok{};
  bool VillamszuresSzinkron = false;
  VillamTipus AktualisVillamTipus() const;
  // A type item: the selection is cleared (the previous type's field follows it), then the
  // combo takes the type's list.
  void VillamTipusValasztas(VillamTipus t);
  // Copies the quick filter into the dialog, and refreshes when asked to.
  void Villamszures(bool frissit);
  // Copies the dialog's field of the type back into the combo (after the dialog's OK).
  void VillamszuresSzuresbol();
  // F5: the dialog's field follows the quick filter, then the refresh.
  void FrissitActExecute();

  // Series menu: the clicked series (0..3) and its items.
  int KattintottSorozat = 3;
  QMenu* SorozatPopup;
  void SorozatMenu(int sorozat, const QPoint& hol);

  // Earlier years shown beside the chosen one (0..3).
  int ElozoEvek() const;
  Stilus AktualisStilus() const;
  void GenerateQuery();
  void Frissites() { GenerateQuery(); }
  void ElozoEvValasztas(int db);
  void StilusValasztas(Stilus s);
  void SzuresActExecute();
  void SzuresKiActExecute();
  void GrafikonMasolas();
  void KepMentes();
  void NyomtatasActExecute();
  void AlapertelmezesVisszaallitasa();
  void Nezet3DBeallitas(bool be);
  // Whether this computer gives the program an OpenGL context (the 3D view needs one).
  static bool OpenGLElerheto();
  bool Nezet3DLathato() const;
  void AutomatikusSzinek();
  void EgySzinHasznalata();
  // The chart rendered at `szorzo` times its on-screen size, with or without its background.
  QImage GrafikonKep(double szorzo, bool feherHatter) const;
  QString GetGrafikonDocumentName() const;

  void FormShow() override;
  void FormClose() override;

 private:
  void EvekFeltoltese();
  void VillamListaToltes();
  void VillamValasztas(int id);
  void SorozatokEpitese();
  void Grafikon3DEpitese();
  void ErtekCimkekIgazitasa();
  struct CimkeHely {
    QGraphicsSimpleTextItem* elem;
    QAbstractSeries* sorozat;
    QPointF pont;
  };
  QList<CimkeHely> cimkeHelyek_;
  QString Regi(const QString& nev, const QString& alap) const;
  void Ir(const QString& nev, const QString& ertek) const;
  bool betoltes_ = false;
  bool sorozatKattintas_ = false;
  VillamTipus villamTipus_ = VillamTipus::TermekNeve;
  bool eventFilter(QObject* o, QEvent* e) override;
};

// The opener of the main window's chart entry.
void GrafikonKimutMegnyitas(QWidget* parent, const QString& tabla);
