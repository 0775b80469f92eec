#pragma once
// The partner register, also the partner picker of the document windows.
#include <QVariantMap>
#include <functional>

#include "core/ui/listaablak.h"

// What the register lists; the filter window edits it, "Szűrés kikapcsolása" resets it.
struct TPartnerSzuro {
  // 0 active only, 1 hidden only, 2 every partner.
  int Statusz = 2;
  QString Nev;
  int NevMod = 0;  // 0 begins with, 1 exactly, 2 contains
  QString Varos, Adoszam;
  void Torles() { *this = TPartnerSzuro(); }
};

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
  // The administrator's changes of the whole list shown.
  void TomegesTorles();
  void TomegesVisszaaktivalas();
  // "Excelbe ment" offers the remarks too; the export with or without them.
  void ExcelActExecute() override;
  void ExcelMentes(bool megjegyzesekkel);
  QList<RacsMezo> ExportOszlopok() const override;
  QVariant ExportErtek(const QString& mezo, const QVariant& ertek) const override;
  bool MegjegyzesekIs = false;
  // The chosen (current) row's fields by upper-case column name.
  QVariantMap AktualisSor() const;

  // Opens the editor (id, copy source); returns the saved id or 0. Tests replace it.
  std::function<int(int id, int masolando)> SzerkesztoMegnyitas;

  QPushButton* UjBtn;
  QPushButton* ModositBtn;
  QPushButton* TorolBtn;
  QPushButton* EgyebBtn;
  QMenu* EgyebMenu;
  QAction* MasolasAct;
  QAction* VisszavonasAct;
  QAction* TomegesVisszavonasAct;
  QMenu* TorlesMenu;
  QMenu* ExcelMenu;
  QPushButton* KivalasztBtn = nullptr;
};
