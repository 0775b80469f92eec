/*
 * Builds the common window skeleton from Qt widgets and keeps plain pointers to its parts for
 * later changes. The constructor creates them all, so the other methods can rely on the pointers;
 * the window owns the parts and deletes them, so the frame must not be used after it.
 * GombsorIgazitas measures the buttons Gomb has added so far, so it belongs after the last of
 * them.
 */
#include "platform/widgets/ablakkeret.h"

#include <QShortcut>

AblakKeret::AblakKeret(QWidget* ablak) : ablak_(ablak) {
  auto* fo = new QVBoxLayout(ablak);
  fo->setContentsMargins(0, 0, 0, 0);
  fo->setSpacing(0);
  FejlecPanel = new QFrame(ablak);
  FejlecPanel->setObjectName(QStringLiteral("FejlecPanel"));
  // Without this a child widget would not paint the Window colour that Szinek puts in its palette.
  FejlecPanel->setAutoFillBackground(true);
  auto* fl = new QHBoxLayout(FejlecPanel);
  fl->setContentsMargins(10, 6, 10, 6);
  Image1 = new QLabel(FejlecPanel);
  Image1->setObjectName(QStringLiteral("Image1"));
  AblakFejFelirat = new QLabel(FejlecPanel);
  AblakFejFelirat->setObjectName(QStringLiteral("AblakFejFelirat"));
  QFont f = AblakFejFelirat->font();
  f.setPointSize(f.pointSize() + 5);
  f.setBold(true);
  AblakFejFelirat->setFont(f);
  fl->addWidget(Image1);
  fl->addWidget(AblakFejFelirat, 1);
  KiemelesVonal = new QFrame(ablak);
  KiemelesVonal->setObjectName(QStringLiteral("KiemelesVonal"));
  KiemelesVonal->setFixedHeight(3);
  KiemelesVonal->setAutoFillBackground(true);
  Tartalom = new QWidget(ablak);
  Tartalom->setObjectName(QStringLiteral("Tartalom"));
  Tartalom->setAutoFillBackground(true);
  TartalomLayout = new QVBoxLayout(Tartalom);
  GombPanel = new QFrame(ablak);
  GombPanel->setObjectName(QStringLiteral("GombPanel"));
  GombPanel->setAutoFillBackground(true);
  GombLayout = new QHBoxLayout(GombPanel);
  GombLayout->setContentsMargins(10, 6, 10, 6);
  // Added before any button, the stretch takes the spare width and pushes them to the right.
  GombLayout->addStretch(1);
  fo->addWidget(FejlecPanel);
  fo->addWidget(KiemelesVonal);
  fo->addWidget(Tartalom, 1);
  fo->addWidget(GombPanel);
}

void AblakKeret::Cim(const QString& szoveg) { AblakFejFelirat->setText(szoveg); }

void AblakKeret::Kep(const QPixmap& kep) { Image1->setPixmap(kep); }

QPushButton* AblakKeret::Gomb(const QString& objektumNev, const QString& felirat, const QKeySequence& billentyu) {
  auto* b = new QPushButton(felirat, GombPanel);
  b->setObjectName(objektumNev);
  b->setAutoDefault(false);
  GombLayout->addWidget(b);
  if (!billentyu.isEmpty()) {
    auto* sc = new QShortcut(billentyu, ablak_);
    sc->setContext(Qt::WindowShortcut);
    // The shortcut belongs to the window and outlives a hidden button, so visibility is checked
    // here. With the button as context, the connection ends when it is deleted.
    QObject::connect(sc, &QShortcut::activated, b, [b] {
      if (b->isVisible() && b->isEnabled()) b->click();
    });
  }
  return b;
}

void AblakKeret::GombsorIgazitas(int szelesseg) {
  // Buttons added while the window opens are shown only later: what counts is that nobody hid
  // them.
  QList<QPushButton*> gombok;
  for (int i = 0; i < GombLayout->count(); ++i)
    if (auto* b = qobject_cast<QPushButton*>(GombLayout->itemAt(i)->widget()))
      if (!b->isHidden() || !b->testAttribute(Qt::WA_WState_ExplicitShowHide)) gombok << b;
  // Three buttons of 100 with gaps of 6 and side margins of 10 need 20 + 12 + 300 = 332 pixels.
  auto kell = [&] {
    const QMargins m = GombLayout->contentsMargins();
    int w = m.left() + m.right() + qMax(0, GombLayout->spacing()) * qMax(0, int(gombok.size()) - 1);
    for (QPushButton* b : gombok) w += b->sizeHint().width();
    return w;
  };
  if (kell() <= szelesseg) return;
  // A lambda, so that a return ends the narrowing yet still reaches the layout update below. A
  // later call with more room does not undo the steps taken.
  [&] {
    for (QPushButton* b : gombok) b->setIcon(QIcon());
    if (kell() <= szelesseg) return;
    GombLayout->setSpacing(3);
    if (kell() <= szelesseg) return;
    for (QPushButton* b : gombok) b->setText(b->text().replace(QStringLiteral(" ["), QStringLiteral("\n[")));
  }();
  // The window's minimum follows at once, not only when the layout request arrives.
  GombLayout->invalidate();
  GombPanel->updateGeometry();
  if (QLayout* l = ablak_->layout()) {
    l->invalidate();
    l->activate();
  }
}

void AblakKeret::Szinek(const AblakSzinek& sz) {
  // An invalid fg leaves the text colour as it was.
  auto fest = [](QWidget* w, const QColor& bg, const QColor& fg = QColor()) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, bg);
    if (fg.isValid()) p.setColor(QPalette::WindowText, fg);
    w->setPalette(p);
  };
  fest(ablak_, sz.ablak);
  fest(Tartalom, sz.ablak);
  fest(FejlecPanel, sz.fejlec, sz.fejlecSzoveg);
  fest(KiemelesVonal, sz.kiemeles);
  fest(GombPanel, sz.gombsav);
}
