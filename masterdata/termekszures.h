#pragma once
// "Szolgáltatás- és cikktörzs szűrése": the filter of the product register and picker. Its
// controls are the filter; the register builds its list from them (Feltetelek) each time.
// The whole state can be copied into a filter record and back, so that a caller keeps it
// between openings while the dialog itself is made afresh.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "core/ui/ablak.h"
#include "invoicing/szurescommon.h"

class TTermekSzuresForm : public TAblak {
  Q_OBJECT

 public:
  explicit TTermekSzuresForm(QWidget* parent = nullptr);

  // Special modes set by the register's opener after SzuresTorlese.
  // A sub-query of product ids written by our own callers, "|", and a description; empty = off.
  // It is never built from user input: only program code sets it.
  QString BizonylatTermekei;
  bool DuplaMegnevezes = false;
  bool DuplaTermekkod = false;

  TSzuresCsopArray Csoportok, Afakulcsok;

  void FormShow() override;
  void SzuresTorlese();
  void SzuresKiBtnClick();
  void RendbenBtnClick();
  void TermekSzuroAdatokElmentese(TTermekSzuroAdatok& adatok, TSzuresCsopArray& csoportok,
                                  TSzuresCsopArray& afakulcsok) const;
  void TermekSzuroAdatokBetoltese(const TTermekSzuroAdatok& adatok, const TSzuresCsopArray& csoportok,
                                  const TSzuresCsopArray& afakulcsok);
  // The SQL lines (on TERMEK t, each starting with " AND ") and description lines of the
  // filter; true when anything filters.
  bool Feltetelek(QStringList& sql, QStringList& leiras) const;

  QLineEdit *kodtol, *kodig, *megnevezes, *termekkod, *mee, *vtsz, *megjegyzes, *megjegyzesszla;
  QComboBox *megnevezesszurmod, *termekkodszurmod, *meeszurmod, *vtszszurmod, *megjegyzesszurmod, *megjegyzesszlaszurmod;
  QLineEdit *nettoartol, *nettoarig, *bruttoartol, *bruttoarig;
  QListWidget* TermekCsop1CLB;
  QListWidget* AfakulcsCLB;
  QComboBox* NincsKedvezmenyCombo;
  QComboBox* StatuszCombo;
  QPushButton* RendbenBtn;
  QPushButton* SzuresKiBtn;
  QPushButton* MegseBtn;

 private:
  void listaFeltoltes();
};
