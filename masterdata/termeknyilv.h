#pragma once
// "Szolgáltatás- és cikktörzs": the products and services, as a register (new, copy, change,
// delete or hide, filter, bulk VAT change) and as the product picker of other windows. The
// list is the working table "temptermekek", built from the product filter's controls.
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include "core/ui/listaablak.h"
#include "masterdata/termekszures.h"

class TTermeknyilvForm : public TListaAblak {
  Q_OBJECT

 public:
  // The filter belongs to the opener: made and cleared before the register, freed after it.
  explicit TTermeknyilvForm(TTermekSzuresForm* szuro, QWidget* parent = nullptr);
  ~TTermeknyilvForm() override;

  // Negative: register; 0 or more: picker (above 0: the product to stand on).
  int ValasztottID = -1;
  QString KezdoKeresoszoveg, KeresettNev, KezdoOszlop;
  bool Valaszto() const { return ValasztottID >= 0; }
  bool ValasztoAblak() const override { return Valaszto(); }
  // The chosen row's id after OK in picker mode.
  int TermekQID = 0;

  bool Lekerdezes(RegisterLekerdezes& l) override;
  db::Connection& Kapcsolat() override;
  void AlapMuvelet() override;
  void SzuresAlaphelyzet() override;
  QColor SorSzin(int sor) const override;
  void FormShow() override;
  void FormClose() override;

  void UjTetelActExecute();
  void ModositasActExecute();
  void MasolasActExecute();
  void TorlesActExecute();
  void SzuresActExecute();
  void AfaCsopModActExecute();
  void VisszaaktivalasActExecute();
  void KivalasztasActExecute();
  // "Nyomtatás": refused without an installed printer; the printout window itself.
  void NyomtatasActExecute();
  void NyomtatasMegnyitas();
  // The spreadsheet import ('U' new products, 'M' update); the list is rebuilt after OK.
  void ImportActExecute(QChar mod);
  // The administrator's changes of the whole list shown.
  void TomegesTorles();
  void TomegesVisszaaktivalas();
  // The invoices and certificates with the current product on a line.
  void ErintettSzamlakActExecute();
  void ErintettTigActExecute();
  // "Excelbe ment" offers the remarks too; the export with or without them.
  void ExcelActExecute() override;
  void ExcelMentes(bool megjegyzesekkel);
  QList<RacsMezo> ExportOszlopok() const override;
  QVariant ExportErtek(const QString& mezo, const QVariant& ertek) const override;
  bool MegjegyzesekIs = false;
  // The user's quick filter: the name search filters the list itself.
  bool Villamszures = false;
  void VillamszuresAlkalmazas(const QString& szoveg);

  QPushButton* UjBtn;
  QPushButton* ModositBtn;
  QPushButton* TorolBtn;
  QPushButton* SzuresBtn;
  QPushButton* NyomtatBtn;
  QPushButton* EgyebBtn;
  QPushButton* KivalasztBtn = nullptr;
  QMenu* EgyebMenu;
  QMenu* TorlesMenu;
  QMenu* ExcelMenu;
  QMenu* RacsMenu;  // the grid's right-click menu
  QAction* VisszaaktivalasAct;
  QAction* TomegesVisszaaktivalasAct;
  QAction* ErintettSzamlakAct;
  QAction* ErintettTigAct;

 private:
  void szerkeszto(int termekId, int masolando);
  void menukFrissitese();
  TTermekSzuresForm* szuro_;
  QTimer villam_;
};

// The register as the opener of the main window: mode ("DUPLA_MEGNEVEZES", "DUPLA_TERMEKKOD" or
// empty) and a product condition of our own callers ("<query of ids>|<description>").
void TermeknyilvantartasNyitas(QWidget* szulo, const QString& mod, const QString& feltetel);
