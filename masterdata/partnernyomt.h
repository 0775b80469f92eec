#pragma once
// "Partnernyilvántartás nyomtatása": the partner register's list printout.
#include "reports/listanyomtatas.h"

class TPartnernyilvForm;

class TPartnernyomtForm : public TListaNyomtatasForm {
  Q_OBJECT

 public:
  static ListaNyomtatasTag Tag();
  explicit TPartnernyomtForm(ListaNyomtatasForras forras, QWidget* parent = nullptr)
      : TListaNyomtatasForm(Tag(), std::move(forras), parent) {}
  QList<ListaOszlop> Oszlopok() const override;
};

// The printout's rows: the register's list as it stands, with the billing address in one field.
ListaNyomtatasForras PartnerNyomtatasForras(TPartnernyilvForm& lista);
