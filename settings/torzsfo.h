#pragma once
// "Törzsadatok karbantartása": the company's code tables (VAT keys, payment methods, partner and
// product groups, the two kinds of remark templates, postcodes), chosen in a tree, every row
// shown, hidden ones included. New and modify open the row editor; delete removes a row nobody
// refers to and hides one that documents, partners, products or document pads still use. A
// default row is never deleted, and VAT keys and payment methods keep one active row.
#include <QPushButton>

#include "core/ui/listaablak.h"

class QLabel;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

class TTorzsfoForm : public TListaAblak {
  Q_OBJECT

 public:
  explicit TTorzsfoForm(QWidget* parent = nullptr);

  bool Lekerdezes(RegisterLekerdezes& l) override;
  db::Connection& Kapcsolat() override;
  void AlapMuvelet() override { ModositActExecute(); }
  QColor SorSzin(int sor) const override;
  void FormShow() override;

  void fcTreeView1Change();
  // Selects the node of that caption ("ÁFA kulcs", "Számla sablon", ...); false when none.
  bool Kategoria(const QString& felirat);
  QString AktualisKategoria() const;
  QString Tabla() const;     // the table of the node ("Afakulcs"), empty for none
  QString GetJogNev() const;  // prefix of the node's rights keys
  void UjActExecute();
  void ModositActExecute();
  void TorlesActExecute();
  void FrissitesMuvelet();
  void Szerkesztes(int id);
  bool SablonPanelLathato() const;

  QTreeWidget* fcTreeView1;
  QWidget* RacsPanel;
  QWidget* SablonPanel;
  QLabel* SablonLabel;
  QPushButton* UjBtn;
  QPushButton* ModositBtn;
  QPushButton* TorlesBtn;
  QMenu* GridPopup;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  bool sablonFigyelmeztetes() const;
  bool toroltOszlop() const;
};
