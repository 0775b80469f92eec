#pragma once
// "Partnernyilvántartás nyomtatása": the partner register's list in a simple portrait or a
// detailed landscape layout, through the list printout family.
#include <QRadioButton>

#include "reports/listanyomtatas.h"

class TPartnernyilvForm;

class TPartnernyomtForm : public TListaNyomtatasForm {
  Q_OBJECT

 public:
  static ListaNyomtatasTag Tag();
  explicit TPartnernyomtForm(ListaNyomtatasForras forras, QWidget* parent = nullptr);

  QList<ListaOszlop> Oszlopok() const override;
  void OszlopLepesek() override;
  void SorLepesek(report::Band& sor, const report::Context& c) override;
  void FormShow() override;
  void Rendben();

  QRadioButton* RB1;
  QRadioButton* RB2;
  QCheckBox* CBAzonosCimRejt;
};

// The printout's rows: the register's list as it stands, with the billing and the postal address
// in one field each ("6720 Szeged, Fő u. 1.") and telephone and fax in one.
ListaNyomtatasForras PartnerNyomtatasForras(TPartnernyilvForm& lista);
