#pragma once
// "Szolgáltatás- és cikktörzs nyomtatása": the product register's list in a simple portrait or a
// detailed landscape layout, through the list printout family.
#include <QRadioButton>

#include "reports/listanyomtatas.h"

class TTermeknyomtForm : public TListaNyomtatasForm {
  Q_OBJECT

 public:
  static ListaNyomtatasTag Tag();
  explicit TTermeknyomtForm(ListaNyomtatasForras forras, QWidget* parent = nullptr);

  QList<ListaOszlop> Oszlopok() const override;
  void OszlopLepesek() override;
  void FormShow() override;
  void Rendben();

  QRadioButton* RB1;
  QRadioButton* RB2;
};
