#pragma once
// The partner register's filter window: it edits the register's filter record.
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QListWidget>

#include "core/ui/ablak.h"
#include "masterdata/partnernyilv.h"

class TPartnerSzuresForm : public TAblak {
  Q_OBJECT

 public:
  TPartnerSzuresForm(TPartnerSzuro& szuro, QWidget* parent = nullptr);

  void FormShow() override;
  void RendbenActExecute();
  void SzuresKiActExecute();  // empties the window; it stays open

  QHash<QString, QLineEdit*> Mezok;      // by control name ("nev")
  QHash<QString, QComboBox*> Modok;
  QLineEdit *kodtol, *kodig, *kedvtol, *kedvig;
  QListWidget* PartnerCsop1CLB;
  QListWidget* FizmodCLB;
  QComboBox* StatuszCombo;
  QComboBox* ComboSzamlazasiMod;

 private:
  void Kiir(const TPartnerSzuro& sz);
  TPartnerSzuro& szuro_;
  QWidget* szamlaTipusCimke_ = nullptr;
};
