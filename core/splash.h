#pragma once
// The splash window of the start-up and the shared progress window.
#include <QDialog>
#include <QLabel>
#include <QProgressBar>

#include "core/folyamatjelzo.h"

class TSplashForm : public QDialog, public Folyamatjelzo {
  Q_OBJECT

 public:
  explicit TSplashForm(QWidget* parent = nullptr);
  void FormCreate();
  // Writes a step text and lets the window repaint.
  void Uzenet(const QString& szoveg);
  void FolyamatLepes(const QString& szoveg) override;
  QLabel* UzenetLabel;
  QLabel* LogoImg;
};

class TFolyamatbanForm : public QDialog, public Folyamatjelzo {
  Q_OBJECT

 public:
  explicit TFolyamatbanForm(QWidget* parent = nullptr);
  void FormShow();
  void FormClose();
  // Shows the window (not modally) with its default text and repaints it.
  void Mutat();
  void Bezar();
  // Sets the text and repaints.
  void Uzenet(const QString& szoveg);
  void FolyamatLepes(const QString& szoveg) override;
  QLabel* UzenetLabel;
  QLabel* Image1;
  QProgressBar* ProgressBar1;

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
};

// The one progress window of the run (created on first use).
TFolyamatbanForm& Folyamatban();
