/*
 * Builds a small dialog with three fields and two buttons that count their clicks, and registers
 * an opener that shows it without blocking and keeps hold of the newest instance for the tests.
 */
#include "tests/core/probaablak/probaablak.h"

#include <QPointer>

#include "core/ui/ablaknyitok.h"

namespace {
// Goes back to null by itself when the window is deleted, so UtolsoProbaAblak does not return a
// dangling pointer.
QPointer<TProbaForm> gUtolso;
}

TProbaForm::TProbaForm(QWidget* parent) : TAblak(QStringLiteral("ProbaForm"), parent) {
  Cim(QStringLiteral("Próba"));
  Elso = new QLineEdit(Tartalom());
  Elso->setObjectName(QStringLiteral("Elso"));
  Jelolo = new QCheckBox(QStringLiteral("Jelölő"), Tartalom());
  Utolso = new QLineEdit(Tartalom());
  Utolso->setObjectName(QStringLiteral("Utolso"));
  for (QWidget* w : {static_cast<QWidget*>(Elso), static_cast<QWidget*>(Jelolo), static_cast<QWidget*>(Utolso)})
    TartalomLayout()->addWidget(w);
  MasikBtn = Gomb(QStringLiteral("MasikBtn"), QStringLiteral("Másik"));
  RendbenBtn = Gomb(QStringLiteral("RendbenBtn"), QStringLiteral("&Rendben [F10]"), QKeySequence(Qt::Key_F10), QStringLiteral("Rendben"));
  MegerositoGomb(RendbenBtn);
  EnterMegerosit(Utolso);
  connect(RendbenBtn, &QPushButton::clicked, this, [this] { ++Rendben; });
  connect(MasikBtn, &QPushButton::clicked, this, [this] { ++Masik; });
}

void ProbaAblakokRegisztralasa() {
  AblakNyitoRegisztral(QStringLiteral("ProbaForm"), [](QWidget* parent) {
    auto* f = new TProbaForm(parent);
    // The opener hands nothing back to its caller, so closing the window has to delete it.
    f->setAttribute(Qt::WA_DeleteOnClose);
    gUtolso = f;
    f->show();
  });
}

TProbaForm* UtolsoProbaAblak() { return gUtolso; }
