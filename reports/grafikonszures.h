#pragma once
// The chart's filter dialog. It holds the chart's filter itself between showings: the chart
// window reads it with Adatok() at every refresh.
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include "core/ui/ablak.h"
#include "reports/grafikonstat.h"

class TGrafikonSzuresForm : public TAblak {
  Q_OBJECT

 public:
  explicit TGrafikonSzuresForm(QWidget* parent = nullptr);

  // The table of the chart window: names the stored date-field choice.
  QString ForrasTabla = QStringLiteral("SZAMLA");
  int PartnerID = 0;
  int TermekID = 0;
  TSzuresCsopArray FizmodLista, AfakulcsLista, PartnercsopLista, TermekcsopLista, FelhasznaloLista;

  QComboBox* DatumCombo;
  QDateEdit *DatumTol, *DatumIg;
  QPushButton* IdoszakBtn;
  QComboBox *SzamlaszamMod, *PartnerMod, *TermekMod, *TermekkodMod, *VtszMod, *MeeMod;
  QLineEdit *Szamlaszam, *Partnernev, *Termeknev, *Termekkod, *Vtsz, *Mee;
  QListWidget *FizmodCLB, *AfakulcsCLB, *Partnercsop1CLB, *Termekcsop1CLB, *FelhasznalokCLB;
  QTabWidget* Lapok;
  QPushButton *RendbenBtn, *MegseBtn, *SzuresKiBtn;

  // Empties every condition (the date-field choice stays).
  void SzuresTorlese();
  // The filter as the statistics read it.
  TGrafikonSzuresAdatok Adatok() const;
  // Fills one check list (and its array) while it is still empty.
  void SzimplaCheckBoxFeltoltesEljaras(QListWidget* lista);
  void RendbenActExecute();
  void SzuresKiActExecute();
  void Idoszak(const QString& kod);

  void FormShow() override;

 private:
  TSzuresCsopArray& ListaTomb(QListWidget* lista);
};
