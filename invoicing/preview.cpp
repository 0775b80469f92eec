/*
 * Shows a report page by page on the screen and leads from there to printing, PDF export or the
 * printer settings. Megjelenites hands over the report and the preview type, FormShow resets the
 * state for them, Frissites lays the report out into doc_, and Rajzolas draws the current page at
 * the current zoom. Paging and zooming only redraw, while changed margins need a new layout. One
 * form instance serves each preview in turn, so anything that belongs to a single document must be
 * reset in FormShow. The type decides which buttons appear and whether printing happens here or is
 * left to the caller.
 */
#include "invoicing/preview.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QWheelEvent>
#include <cmath>

#include "core/common.h"
#include "core/common_nyomtatas.h"
#include "invoicing/nyomtbeall.h"

namespace {
const QString kBeall = QStringLiteral("Beállítások");
// The order must match the values of Zoom: FormShow turns an index into a Zoom and FormClose uses
// the Zoom as an index.
const char* const kZoomNevek[] = {"zsWholePage", "zsPageWidth", "zs100Percent", "zsPercentage"};
}  // namespace

TPreviewForm::TPreviewForm(QWidget* parent) : TAblak(QStringLiteral("PreviewForm"), parent) {
  Cim(QStringLiteral("Nyomtatási előkép"));
  FejlecKep(QStringLiteral("BigElokep"));
  SugoTemakor(QStringLiteral("nyomtatasielokep.htm"));
  AblakElrendezes(Elrendezes::Meret);
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);

  auto* sav = new QHBoxLayout();
  // These buttons take focus only by Tab and never become the default button, so a mouse click on
  // one does not draw Enter away from printing. A shortcut given here goes through click(), which
  // does nothing while the button is disabled.
  auto gomb = [&](const char* nev, const QString& felirat, const QKeySequence& k) {
    auto* b = new QPushButton(felirat, Tartalom());
    b->setObjectName(QString::fromLatin1(nev));
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::TabFocus);
    if (!k.isEmpty()) {
      auto* s = new QShortcut(k, this);
      connect(s, &QShortcut::activated, b, &QPushButton::click);
    }
    sav->addWidget(b);
    return b;
  };
  // The paging keys act even where their button is disabled: PgDn and PgUp read on through the
  // page first (a page at 100 % is taller than the screen), Home and End show the top of the
  // first and the last page.
  ElsoOldalBtn = gomb("ElsoOldalBtn", QStringLiteral("Első oldal [Home]"), QKeySequence());
  ElozoOldalBtn = gomb("ElozoOldalBtn", QStringLiteral("Előre lapoz [PgUp]"), QKeySequence());
  KovetkezoOldalBtn = gomb("KovetkezoOldalBtn", QStringLiteral("Hátra lapoz [PgDn]"), QKeySequence());
  UtolsoOldalBtn = gomb("UtolsoOldalBtn", QStringLiteral("Utolsó oldal [End]"), QKeySequence());
  for (auto [k, f] : {std::pair{Qt::Key_PageDown, &TPreviewForm::LapozasLe}, {Qt::Key_PageUp, &TPreviewForm::LapozasFel},
                      {Qt::Key_Home, &TPreviewForm::ElsoOldal}, {Qt::Key_End, &TPreviewForm::UtolsoOldal}}) {
    auto* s = new QShortcut(QKeySequence(k), this);
    connect(s, &QShortcut::activated, this, f);
  }
  // The second value is the direction, and one key press moves three single steps.
  for (auto [k, f] : {std::pair{Qt::Key_Down, 1}, {Qt::Key_Up, -1}}) {
    auto* s = new QShortcut(QKeySequence(k), this);
    connect(s, &QShortcut::activated, this, [this, f] {
      QScrollBar* g = ppViewer1->verticalScrollBar();
      g->setValue(g->value() + f * g->singleStep() * 3);
    });
  }
  IgazitHosszBtn = gomb("IgazitHosszBtn", QStringLiteral("Igazít &hossz."), QKeySequence());
  IgazitSzelBtn = gomb("IgazitSzelBtn", QStringLiteral("Igazít &szél."), QKeySequence());
  NagyitasBtn = gomb("NagyitasBtn", QStringLiteral("Nagyítás [+]"), QKeySequence(Qt::KeypadModifier | Qt::Key_Plus));
  KicsinyitesBtn = gomb("KicsinyitesBtn", QStringLiteral("Kicsinyítés [−]"), QKeySequence(Qt::KeypadModifier | Qt::Key_Minus));
  // A laptop has no numeric keypad: the + and - of the main keys zoom as well.
  for (auto [k, b] : {std::pair{Qt::Key_Plus, NagyitasBtn}, {Qt::Key_Minus, KicsinyitesBtn}}) {
    auto* s = new QShortcut(QKeySequence(k), this);
    connect(s, &QShortcut::activated, b, &QPushButton::click);
  }
  OldalFelirat = new QLabel(Tartalom());
  OldalFelirat->setObjectName(QStringLiteral("OldalFelirat"));
  sav->addStretch();
  sav->addWidget(OldalFelirat);
  TartalomLayout()->addLayout(sav);

  ppViewer1 = new QScrollArea(Tartalom());
  ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
  ppViewer1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  ppViewer1->setBackgroundRole(QPalette::Dark);
  // Without focus the viewer does not take the arrow and paging keys, which are handled by the
  // form's shortcuts.
  ppViewer1->setFocusPolicy(Qt::NoFocus);
  OldalKep = new QLabel();
  OldalKep->setObjectName(QStringLiteral("OldalKep"));
  ppViewer1->setWidget(OldalKep);
  // Wheel events arrive at the viewport rather than at the scroll area, so the filter has to sit
  // there.
  ppViewer1->viewport()->installEventFilter(this);
  TartalomLayout()->addWidget(ppViewer1, 1);

  BezarasBtn = Gomb(QStringLiteral("BezarasBtn"), QStringLiteral("Bezárás [Esc]"), QKeySequence(), QStringLiteral("Megse"));
  BeallitasokBtn = Gomb(QStringLiteral("BeallitasokBtn"), QStringLiteral("&Beállítások"), QKeySequence(), QString());
  PDFExportBtn = Gomb(QStringLiteral("PDFExportBtn"), QStringLiteral("&PDF készítés"), QKeySequence(), QString());
  NyomtatasBtn = Gomb(QStringLiteral("NyomtatasBtn"), QStringLiteral("Nyomtatás [F9]"), QKeySequence(Qt::Key_F9),
                      QStringLiteral("Nyomtatas"));
  MegerositoGomb(NyomtatasBtn);

  connect(ElsoOldalBtn, &QPushButton::clicked, this, &TPreviewForm::ElsoOldal);
  connect(ElozoOldalBtn, &QPushButton::clicked, this, &TPreviewForm::ElozoOldal);
  connect(KovetkezoOldalBtn, &QPushButton::clicked, this, &TPreviewForm::KovetkezoOldal);
  connect(UtolsoOldalBtn, &QPushButton::clicked, this, &TPreviewForm::UtolsoOldal);
  connect(IgazitHosszBtn, &QPushButton::clicked, this, &TPreviewForm::IgazitHossz);
  connect(IgazitSzelBtn, &QPushButton::clicked, this, &TPreviewForm::IgazitSzel);
  connect(NagyitasBtn, &QPushButton::clicked, this, &TPreviewForm::Nagyitas);
  connect(KicsinyitesBtn, &QPushButton::clicked, this, &TPreviewForm::Kicsinyites);
  connect(BezarasBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(BeallitasokBtn, &QPushButton::clicked, this, &TPreviewForm::BeallitasokBtnClick);
  connect(PDFExportBtn, &QPushButton::clicked, this, &TPreviewForm::PDFExportBtnClick);
  connect(NyomtatasBtn, &QPushButton::clicked, this, &TPreviewForm::NyomtatasActExecute);
  resize(1000, 560);
}

// The preview works on the caller's report itself, so r must live until exec returns, and settings
// changed in the dialog remain in it afterwards. Both values are set before exec because FormShow
// reads them.
int TPreviewForm::Megjelenites(report::Report& r, int tipus) {
  Riport(&r);
  ElonezetTipus = tipus;
  return exec();
}

void TPreviewForm::FormCreate() {
  // The first preview of a user opens maximised.
  if (RegistryOlvas(1, QStringLiteral("AblakMeret"), objectName().toUpper(), QString()).isEmpty())
    RegistryIr(1, QStringLiteral("AblakMeret"), objectName().toUpper(), QStringLiteral("MAX"));
}

// Forms part of the registry names, so the zoom is remembered separately for landscape and
// portrait. Without a report it counts as portrait.
QString TPreviewForm::TajolasJel() const {
  const bool fekvo = riport_ && riport_->setup.orientation == report::Orientation::Landscape;
  return fekvo ? QStringLiteral("(FEKVO)") : QStringLiteral("(ALLO)");
}

void TPreviewForm::FormShow() {
  LetoltesKell = false;
  const QScreen* kepernyo = screen() ? screen() : QApplication::primaryScreen();
  const double dpi = kepernyo ? kepernyo->logicalDotsPerInch() : 96;
  // 1024 is the width at 96 dpi and grows with the screen's resolution: 120 dpi gives 1280. The
  // available screen width limits it.
  setMinimumWidth(std::min(int(std::lround(1024 * dpi / 96)), kepernyo ? kepernyo->availableGeometry().width() : 1024));

  const int k = ElonezetTipus;
  const bool beallitasok = k == 0 || k == 3 || k == 10;
  NyomtatasBtn->setVisible(k != 1);
  NyomtatasBtn->setEnabled(k != 1);
  NyomtatasBtn->setText(k == 12 ? QStringLiteral("Rendben [F9]") : QStringLiteral("Nyomtatás [F9]"));
  BeallitasokBtn->setVisible(beallitasok);
  PDFExportBtn->setVisible(beallitasok);
  PDFExportBtn->setText(k == 10 ? QStringLiteral("&PDF letöltés") : QStringLiteral("&PDF készítés"));

  const QString jel = TajolasJel();
  const QString mod = RegistryOlvas(1, kBeall, QStringLiteral("PreviewForm Zoomsetting ") + jel, QStringLiteral("zs100Percent"));
  if (mod == QLatin1String("zsPercentage")) {
    zoom_ = Zoom::Percentage;
    // The stored text may be unusable: toInt then gives 0, which the clamp raises to 10.
    szazalek_ = std::clamp(RegistryOlvas(1, kBeall, QStringLiteral("PreviewForm ZoomPercentage ") + jel, QStringLiteral("100")).toInt(), 10, 500);
  } else {
    // The fitted and 100 % modes start from 100, so the first zoom step after them leads to 110 or
    // 90. A stored name that matches none of the three leaves zoom_ as it was.
    szazalek_ = 100;
    for (int i = 0; i < 3; ++i)
      if (mod == QLatin1String(kZoomNevek[i])) zoom_ = Zoom(i);
  }
  // Has to be reset because the same form is shown again for the next document, and a print from
  // the previous showing would block this one.
  nyomtatva_ = false;
  oldal_ = 0;
  // Comes after zoom and page are set, because it already draws with them.
  Frissites();
  // The one preview of the run keeps its scroll bars: every document starts at its top.
  ppViewer1->verticalScrollBar()->setValue(0);
  ppViewer1->horizontalScrollBar()->setValue(0);
  // A page selection left from the previous document must not be applied to this one.
  OldalValasztas.clear();
  NyomtatasBtn->setFocus();
}

// Reads the orientation from the report, which must therefore still exist when the form closes.
// The percentage is saved only in percentage mode, so a fitted view does not overwrite the last
// one stored.
void TPreviewForm::FormClose() {
  const QString jel = TajolasJel();
  RegistryIr(1, kBeall, QStringLiteral("PreviewForm Zoomsetting ") + jel, QString::fromLatin1(kZoomNevek[int(zoom_)]));
  if (zoom_ == Zoom::Percentage)
    RegistryIr(1, kBeall, QStringLiteral("PreviewForm ZoomPercentage ") + jel, QString::number(szazalek_));
}

void TPreviewForm::Frissites() {
  doc_ = riport_ ? riport_->layout() : report::Document();
  // A new layout can have fewer pages. If index 6 was shown and five pages remain, index 4 is
  // shown; an empty document gives 0.
  oldal_ = std::clamp(oldal_, 0, std::max(0, doc_.pageCount() - 1));
  Rajzolas();
}

void TPreviewForm::Rajzolas() {
  const int n = doc_.pageCount();
  OldalFelirat->setText(n ? QStringLiteral("%1 / %2 oldal").arg(oldal_ + 1).arg(n) : QString());
  ElsoOldalBtn->setEnabled(oldal_ > 0);
  ElozoOldalBtn->setEnabled(oldal_ > 0);
  KovetkezoOldalBtn->setEnabled(oldal_ + 1 < n);
  UtolsoOldalBtn->setEnabled(oldal_ + 1 < n);
  if (!n) {
    OldalKep->clear();
    return;
  }
  // The page at the zoom: 100 % is the paper's size on the screen.
  const double kepernyoDpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
  // The 16 pixels taken off keep a fitted page slightly smaller than the viewport.
  const QSize hely = ppViewer1->viewport()->size() - QSize(16, 16);
  // Paper sizes are in millimetres and the drawing works in dots per inch. A 210 x 297 mm page is
  // about 8.27 x 11.69 inches, so with 1000 x 700 pixels of room the width alone allows about 121
  // dpi and the height about 60. Whole page takes the smaller of the two.
  const double wIn = doc_.setup.paperWidth / 25.4, hIn = doc_.setup.paperHeight / 25.4;
  double dpi = kepernyoDpi;
  switch (zoom_) {
    case Zoom::WholePage:
      dpi = std::min(hely.width() / wIn, hely.height() / hIn);
      break;
    case Zoom::PageWidth:
      dpi = hely.width() / wIn;
      break;
    case Zoom::Percent100:
      break;
    case Zoom::Percentage:
      dpi = kepernyoDpi * szazalek_ / 100.0;
      break;
  }
  // Limits the size of the page image: 500 % on a 144 dpi screen would be 720 dpi and is drawn at
  // 600. A very small viewport cannot push the value below 10.
  dpi = std::clamp(dpi, 10.0, 600.0);
  const QImage kep = report::pageImage(doc_, oldal_, dpi);
  OldalKep->setPixmap(QPixmap::fromImage(kep));
  // The scroll area does not resize its widget by itself, so the label must take the image's size
  // for the scroll bars to get the right range.
  OldalKep->resize(kep.size());
}

// Accepts an index outside the document and clamps it, so the callers can simply pass oldal_ - 1
// or oldal_ + 1. Drawing comes first because the scroll bar's maximum depends on the new page's
// size.
void TPreviewForm::OldalMutatasa(int oldal, bool aljan) {
  oldal_ = std::clamp(oldal, 0, std::max(0, doc_.pageCount() - 1));
  Rajzolas();
  QScrollBar* g = ppViewer1->verticalScrollBar();
  g->setValue(aljan ? g->maximum() : g->minimum());
}
void TPreviewForm::ElsoOldal() { OldalMutatasa(0, false); }
void TPreviewForm::ElozoOldal() { OldalMutatasa(oldal_ - 1, false); }
void TPreviewForm::KovetkezoOldal() { OldalMutatasa(oldal_ + 1, false); }
void TPreviewForm::UtolsoOldal() { OldalMutatasa(doc_.pageCount() - 1, false); }

// With a page step of 600 and a single step of 20 it moves by 560, leaving 40 of the old view
// visible. The single step is the least it moves, even in a very low window.
void TPreviewForm::LapozasLe() {
  // The rest of the page first, a screen at a time (a little of the last one stays in sight),
  // then the top of the next page.
  QScrollBar* g = ppViewer1->verticalScrollBar();
  if (g->value() < g->maximum())
    g->setValue(g->value() + std::max(g->singleStep(), g->pageStep() - 2 * g->singleStep()));
  else if (oldal_ + 1 < doc_.pageCount())
    OldalMutatasa(oldal_ + 1, false);
}
// Mirrors LapozasLe, but the previous page opens at its bottom, so reading backwards continues
// where it left off.
void TPreviewForm::LapozasFel() {
  QScrollBar* g = ppViewer1->verticalScrollBar();
  if (g->value() > g->minimum())
    g->setValue(g->value() - std::max(g->singleStep(), g->pageStep() - 2 * g->singleStep()));
  else if (oldal_ > 0)
    OldalMutatasa(oldal_ - 1, true);
}
void TPreviewForm::SetZoom(Zoom z) {
  zoom_ = z;
  Rajzolas();
}
void TPreviewForm::IgazitHossz() { SetZoom(Zoom::WholePage); }
void TPreviewForm::IgazitSzel() { SetZoom(Zoom::PageWidth); }
// Steps by 10 up to 500 and switches to percentage mode even at the limit. Coming from a fitted
// view it continues from szazalek_, not from the size seen on the screen.
void TPreviewForm::Nagyitas() {
  if (szazalek_ < 500) szazalek_ += 10;
  SetZoom(Zoom::Percentage);
}
void TPreviewForm::Kicsinyites() {
  if (szazalek_ > 10) szazalek_ -= 10;
  SetZoom(Zoom::Percentage);
}

// Returning true keeps the scroll area from handling the same wheel event a second time. With Ctrl
// the wheel zooms, otherwise the page moves 20 units an event.
bool TPreviewForm::eventFilter(QObject* o, QEvent* e) {
  if (o == ppViewer1->viewport() && e->type() == QEvent::Wheel) {
    auto* w = static_cast<QWheelEvent*>(e);
    if (w->modifiers() & Qt::ControlModifier) {
      if (w->angleDelta().y() > 0)
        Nagyitas();
      else if (w->angleDelta().y() < 0)
        Kicsinyites();
      return true;
    }
    QScrollBar* s = ppViewer1->verticalScrollBar();
    s->setValue(s->value() - (w->angleDelta().y() > 0 ? 20 : -20));
    return true;
  }
  return TAblak::eventFilter(o, e);
}

// The flag is set before any message or printing starts, so a second F9 meanwhile is ignored. It
// is cleared again only where the form stays open.
void TPreviewForm::NyomtatasActExecute() {
  if (nyomtatva_ || ElonezetTipus == 1 || !riport_) return;
  nyomtatva_ = true;  // one print a showing
  NyomtatasBtn->setEnabled(false);
  // For these types OK only reports the user's consent; nothing is printed here.
  if (ElonezetTipus == 2 || ElonezetTipus == 12) {
    accept();
    return;
  }
  const QList<int> oldalak = report::parsePageList(OldalValasztas, doc_.pageCount());
  if (!OldalValasztas.trimmed().isEmpty() && oldalak.isEmpty()) {
    // A selection without a page of this document prints nothing (never every page).
    Figyelmeztetes(UresOldalvalasztasUzenet(doc_.pageCount()));
  } else if (!NincsNyomtatoFigyelmeztetes()) {
    // The page list goes into this separate object, so the previewed report does not carry the
    // selection.
    MotorRiport r(*riport_);
    r.oldalak = oldalak;
    const bool ok = PeldanyonkentiNyomtatas(r);
    OldalValasztas.clear();
    if (ok) {
      accept();
      return;
    }
    Figyelmeztetes(QStringLiteral("A nyomtatás nem sikerült!\n") + r.hiba);
  }
  // Nothing reached the paper: the user may try again.
  nyomtatva_ = false;
  NyomtatasBtn->setEnabled(true);
}

void TPreviewForm::PDFExportBtnClick() {
  if (!riport_) return;
  // Printing also closes the form with OK, so LetoltesKell is what tells the caller that the PDF
  // was asked for instead.
  if (ElonezetTipus == 10) {
    LetoltesKell = true;
    accept();
    return;
  }
  PDFMentes(*riport_, FajlnevTisztitas(riport_->documentName));
}

// Nothing in the report changes unless the dialog is accepted. The margin lock and the page count
// are set before exec because the dialog's own checks rely on them.
void TPreviewForm::BeallitasokBtnClick() {
  if (!riport_) return;
  TNyomtBeallForm f(*riport_, OldalValasztas, this);
  f.MargokZarolasa(ElonezetTipus == 3);
  f.OldalakSzama = OldalakSzama();
  if (f.exec() != QDialog::Accepted) return;
  report::PageSetup& s = riport_->setup;
  s.copies = f.EditPeldanyszam->value();
  s.printer = f.Nyomtato();
  s.tray = f.Talca();
  s.duplex = f.ComboDuplex->currentIndex() == 1 ? report::Duplex::Horizontal : report::Duplex::None;
  s.collate = true;
  if (f.RBOsszes->isChecked())
    OldalValasztas.clear();
  else if (f.RBAktualis->isChecked())
    OldalValasztas = QString::number(AktualisOldal());
  else
    OldalValasztas = QString::number(f.EditOldaltol->value()) + '-' + QString::number(f.EditOldalig->value());
  // The comparison uses the same rounding as the dialog, so an untouched margin of 12.7 shown as
  // 13 keeps its exact value. A real change needs a new layout; the dialog has then already forced
  // all pages, so no selection by old page numbers remains.
  if (f.FelsoMargo->value() != int(std::lround(s.marginTop)) || f.Alsomargo->value() != int(std::lround(s.marginBottom))) {
    s.marginTop = f.FelsoMargo->value();
    s.marginBottom = f.Alsomargo->value();
    Frissites();
  }
}

// Created on first use and deleted at aboutToQuit, because a widget must not outlive the
// application object. The QPointer becomes null when the form is deleted, so the test never sees a
// dangling pointer.
TPreviewForm& PreviewForm() {
  static QPointer<TPreviewForm> egy;
  if (!egy) {
    egy = new TPreviewForm();
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, egy.data(), [] { delete egy.data(); });
  }
  return *egy;
}
