/*
 * Two small frameless windows tell the user that work is going on: one for start-up, one for
 * longer tasks while the program runs. The work is expected to run on the GUI thread, so each new
 * message is followed by processEvents; without it the text would not be painted until the work
 * ended. The second window is reused: its show and hide events reset the text, picture, position
 * and progress bar each time.
 */
#include "core/splash.h"

#include <QApplication>
#include <QFrame>
#include <QScreen>
#include <QVBoxLayout>

#include "core/keptar.h"

TSplashForm::TSplashForm(QWidget* parent) : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("SplashForm"));
  auto* shape = new QFrame(this);
  shape->setObjectName(QStringLiteral("Shape1"));
  // The #Shape1 selector limits the border to the frame; without it the labels inside would get
  // one too.
  shape->setStyleSheet(QStringLiteral("#Shape1 { background: white; border: 1px solid #FF8000; }"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(shape);
  auto* l = new QVBoxLayout(shape);
  LogoImg = new QLabel(shape);
  LogoImg->setObjectName(QStringLiteral("LogoImg"));
  LogoImg->setPixmap(KepTar().Ikon(QStringLiteral("Ikon")).pixmap(48, 48));
  auto* l1 = new QLabel(QStringLiteral("Brenvik"), shape);
  l1->setObjectName(QStringLiteral("Label1"));
  QFont f = l1->font();
  f.setPointSize(20);
  f.setBold(true);
  l1->setFont(f);
  auto* l2 = new QLabel(QStringLiteral("számlázó program"), shape);
  l2->setObjectName(QStringLiteral("Label2"));
  auto* l3 = new QLabel(QStringLiteral("Kérem várjon..."), shape);
  l3->setObjectName(QStringLiteral("Label3"));
  UzenetLabel = new QLabel(shape);
  UzenetLabel->setObjectName(QStringLiteral("UzenetLabel"));
  for (QWidget* w : {static_cast<QWidget*>(LogoImg), static_cast<QWidget*>(l1), static_cast<QWidget*>(l2),
                     static_cast<QWidget*>(l3), static_cast<QWidget*>(UzenetLabel)})
    l->addWidget(w, 0, Qt::AlignHCenter);
  resize(360, 220);
  // Comes last because it writes to UzenetLabel, which must exist by then.
  FormCreate();
}

void TSplashForm::FormCreate() { Uzenet(QStringLiteral("Program indítása folyamatban")); }

// Pending events of every kind are handled here, user input included, so other handlers may run
// before this returns.
void TSplashForm::Uzenet(const QString& szoveg) {
  UzenetLabel->setText(szoveg);
  QApplication::processEvents();
}

TFolyamatbanForm::TFolyamatbanForm(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("FolyamatbanForm"));
  // Not modal, so the window does not block input to the program's other windows.
  setModal(false);
  auto* shape = new QFrame(this);
  shape->setObjectName(QStringLiteral("Shape1"));
  shape->setStyleSheet(QStringLiteral("#Shape1 { background: #F9F8F2; border: 1px solid #808080; }"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(shape);
  auto* l = new QVBoxLayout(shape);
  Image1 = new QLabel(shape);
  Image1->setObjectName(QStringLiteral("Image1"));
  UzenetLabel = new QLabel(QStringLiteral("Kis türelmét kérem..."), shape);
  UzenetLabel->setObjectName(QStringLiteral("UzenetLabel"));
  UzenetLabel->setAlignment(Qt::AlignCenter);
  UzenetLabel->setWordWrap(true);
  ProgressBar1 = new QProgressBar(shape);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  // A range of 0 to 0 makes Qt draw a busy indicator instead of a percentage.
  ProgressBar1->setRange(0, 0);
  ProgressBar1->setVisible(false);
  l->addWidget(Image1, 0, Qt::AlignHCenter);
  l->addWidget(UzenetLabel);
  l->addWidget(ProgressBar1);
  resize(320, 140);
}

// Undoes what the previous use left behind: the waiting text returns and the window is centred
// again. On a 1920x1080 screen at the origin, a 320x140 window goes to 959-159=800 and 539-69=470.
void TFolyamatbanForm::FormShow() {
  Image1->setPixmap(KepTar().Kep(QStringLiteral("Homokora")));
  UzenetLabel->setText(QStringLiteral("Kis türelmét kérem..."));
  if (QScreen* s = QGuiApplication::primaryScreen()) move(s->geometry().center() - rect().center());
  QApplication::processEvents();
}

// The bar is hidden on closing, so the next use starts without it unless it is asked for.
void TFolyamatbanForm::FormClose() { ProgressBar1->setVisible(false); }

void TFolyamatbanForm::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  FormShow();
}

void TFolyamatbanForm::hideEvent(QHideEvent* e) {
  FormClose();
  QDialog::hideEvent(e);
}

// When the window is hidden, show() raises a show event and showEvent calls FormShow. When it is
// already visible no such event comes, hence the direct call.
void TFolyamatbanForm::Mutat() {
  if (isVisible()) FormShow();  // a second show resets the text like the first
  show();
  QApplication::processEvents();
}

void TFolyamatbanForm::Bezar() { hide(); }

void TFolyamatbanForm::Uzenet(const QString& szoveg) {
  UzenetLabel->setText(szoveg);
  QApplication::processEvents();
}

namespace {
// repaint draws the label at once instead of queueing a paint request; the events handled after it
// keep the windows responsive between steps.
void lepes(QLabel* cimke, const QString& szoveg) {
  cimke->setText(szoveg);
  cimke->repaint();
  QCoreApplication::processEvents();
}
}  // namespace

void TSplashForm::FolyamatLepes(const QString& szoveg) { lepes(UzenetLabel, szoveg); }

void TFolyamatbanForm::FolyamatLepes(const QString& szoveg) { lepes(UzenetLabel, szoveg); }

// Created at the first call, so the QApplication must exist by then. The object is held by pointer
// and not deleted here, so no widget destructor runs among the static ones after the application
// is gone.
TFolyamatbanForm& Folyamatban() {
  static TFolyamatbanForm* f = new TFolyamatbanForm();
  return *f;
}
