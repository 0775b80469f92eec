#pragma once
// A small window of a library of its own, as a later subsystem would have: built on the base
// class and registered in the openers' registry by its library's registration routine.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

#include "core/ui/ablak.h"

class TProbaForm : public TAblak {
  Q_OBJECT

 public:
  explicit TProbaForm(QWidget* parent = nullptr);

  void FormCreate() override { Naplo << QStringLiteral("Create"); }
  void FormShow() override { Naplo << QStringLiteral("Show"); }
  void FormActivate() override { Naplo << QStringLiteral("Activate"); }
  void FormClose() override { Naplo << QStringLiteral("Close"); }
  void FormDestroy() override { Naplo << QStringLiteral("Destroy"); }

  QLineEdit* Elso;
  QCheckBox* Jelolo;
  QLineEdit* Utolso;
  QPushButton* RendbenBtn;
  QPushButton* MasikBtn;
  QStringList Naplo;
  int Rendben = 0;
  int Masik = 0;
};

// The library's openers; the last window one of them opened (nullptr when none is open).
void ProbaAblakokRegisztralasa();
TProbaForm* UtolsoProbaAblak();
