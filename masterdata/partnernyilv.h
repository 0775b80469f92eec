#pragma once
// The partner register, also the partner picker of the document windows.
#include <QMap>
#include <QVariantMap>
#include <functional>

#include "core/ui/listaablak.h"
#include "taxreport/szurescsop.h"

// What the register lists; the filter window edits it, "Szűrés kikapcsolása" resets it.
struct TPartnerSzuro {
  // Text fields by the filter window's control name ("nev", "posvaros"); modes 0 begins with,
  // 1 exactly, 2 contains (remarks: 0 begins with, 1 contains).
  QMap<QString, QString> Szoveg;
  QMap<QString, int> Mod;
  QString Kodtol, Kodig, Kedvtol, Kedvig;
  TSzuresCsopArray Csoportok, Fizmodok;
  int Statusz = 2;        // 0 active only, 1 hidden only, 2 every partner
  int SzamlazasiMod = 3;  // 0 paper, 1 electronic, 2 not set, 3 every partner
  // Texts and bounds emptied, modes to their first, ticks off (the entries stay), every partner.
  void Torles();
};

// The filter's text fields: control, column, description caption, length, remark field.
struct TPartnerSzuroMezo {
  const char* nev;
  const char* oszlop;
  const char* felirat;
  const char* cimke;
  int hossz;
  bool megjegyzes;
};
const QList<TPartnerSzuroMezo>& PartnerSzuroMezok();

class TPartnernyilvForm : public TListaAblak {
  Q_OBJECT

 public:
  explicit TPartnernyilvForm(bool valaszto, QWidget* parent = nullptr);
  ~TPartnernyilvForm() override;

  bool Valaszto;
  int ValasztottID = -1;
  QString KezdoKeresoszoveg;
  QString KeresettNev;
  TPartnerSzuro Szuro;

  bool Lekerdezes(RegisterLekerdezes& l) override;
  db::Connection& Kapcsolat() override;
  void AlapMuvelet() override;
  bool ValasztoAblak() const override { return Valaszto; }
  void SzuresAlaphelyzet() override;
  QColor SorSzin(int sor) const override;
  void FormShow() override;
  void FormClose() override;

  void UjActExecute();
  void ModositActExecute();
  void MasolasActExecute();
  void TorlesActExecute();
  void RejtettVisszavonasActExecute();
  void KivalasztActExecute();
  // The invoice and the certificate register on the current partner, the envelope, the import.
  void SzamlakActExecute();
  void TigekActExecute();
  void BoritekActExecute();
  void ImportActExecute(const QString& mod);  // "U" new partners, "M" update existing ones
  // Quick filter: the name search narrows the list to the typed name.
  bool Villamszures = false;
  bool VillamSzuresMezo() const override;
  void VillamSzures(const QString& szoveg) override;
  // The filter window; OK rebuilds the list. Tests replace the window.
  void SzuresActExecute();
  // "Nyomtatás": refused without an installed printer; the printout window itself (tests open
  // it whatever the machine's printers).
  void NyomtatasActExecute();
  void NyomtatasMegnyitas();
  std::function<bool(TPartnerSzuro&)> SzuresMegnyitas;
  // The administrator's changes of the whole list shown.
  void TomegesTorles();
  void TomegesVisszaaktivalas();
  // "Excelbe ment" offers the remarks too; the export with or without them.
  void ExcelActExecute() override;
  void ExcelMentes(bool megjegyzesekkel);
  QList<RacsMezo> ExportOszlopok() const override;
  QVariant ExportErtek(const QString& mezo, const QVariant& ertek) const override;
  QColor ExportSorSzin(int sor) const override;  // hidden partners in the hidden-row colour
  bool MegjegyzesekIs = false;
  // The chosen (current) row's fields by upper-case column name.
  QVariantMap AktualisSor() const;

  // Opens the editor (id, copy source); returns the saved id or 0. Tests replace it.
  std::function<int(int id, int masolando)> SzerkesztoMegnyitas;

  QPushButton* UjBtn;
  QPushButton* ModositBtn;
  QPushButton* TorolBtn;
  QPushButton* EgyebBtn;
  QPushButton* SzuresBtn;
  QPushButton* NyomtatBtn;
  QMenu* EgyebMenu;
  QAction* MasolasAct;
  QAction* VisszavonasAct;
  QAction* TomegesVisszavonasAct;
  QAction* SzamlakAct;
  QAction* TigekAct;
  QAction* BoritekAct;
  QMenu* ImportMenu;
  QMenu* RacsMenu;  // the grid's right-click menu
  QMenu* TorlesMenu;
  QMenu* ExcelMenu;
  QPushButton* KivalasztBtn = nullptr;
};
