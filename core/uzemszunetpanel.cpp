/*
 * Builds a warning panel of title, close button, explanation and link, and handles its blinking
 * and its link. The constructor creates every child and leaves the panel hidden with the blink
 * timer set up but not started. Each timer tick runs BlinkTimerTimer, which recolours the title
 * or, once the panel is hidden, stops the timer. A click on the link shows a notice and then
 * passes the address to the replaceable Megnyito. The colours come from the session state that
 * Munkamenet() returns.
 */
#include "core/uzemszunetpanel.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/common.h"
#include "core/frissites.h"
#include "core/mainform_state.h"

TUzemszunetPanel::TUzemszunetPanel(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("UzemszunetPanel"));
  setAutoFillBackground(true);
  setFrameShape(QFrame::Box);
  auto* l = new QVBoxLayout(this);
  auto* fej = new QHBoxLayout;
  UzemszunetCimLabel = new QLabel(QStringLiteral("FIGYELEM! Jelenleg NAV lassulás / üzemszünet tapasztalható!"), this);
  UzemszunetCimLabel->setObjectName(QStringLiteral("UzemszunetCimLabel"));
  QFont f = UzemszunetCimLabel->font();
  f.setBold(true);
  f.setPointSizeF(f.pointSizeF() * 1.2);
  UzemszunetCimLabel->setFont(f);
  Image2 = new QToolButton(this);
  Image2->setObjectName(QStringLiteral("Image2"));
  Image2->setText(QStringLiteral("×"));
  Image2->setToolTip(QStringLiteral("Bezárás"));
  Image2->setAutoRaise(true);
  fej->addWidget(UzemszunetCimLabel, 1);
  fej->addWidget(Image2);
  l->addLayout(fej);
  UzemszunetSzovegLabel = new QLabel(
      QStringLiteral("A program az elmúlt 1 órában kapcsolódási problémákat észlelt, melynek oka lehet a NAV Online Számla "
                     "rendszer lassulása vagy NAV üzemszünet. Ez az üzenet automatikusan el fog tűnni, ha a kapcsolat "
                     "helyreállt (várhatóan 2-3 óra múlva)! \n\nÖnnek nincs külön semmi teendője, csak folytassa a "
                     "programmal való munkát, nyugodtan számlázhat is! A még be nem küldött számlák automatikusan "
                     "beküldésre kerülnek, amint a kapcsolat helyreáll."),
      this);
  UzemszunetSzovegLabel->setObjectName(QStringLiteral("UzemszunetSzovegLabel"));
  UzemszunetSzovegLabel->setWordWrap(true);
  l->addWidget(UzemszunetSzovegLabel);
  UzemszunetLink = new QLabel(this);
  UzemszunetLink->setObjectName(QStringLiteral("UzemszunetLink"));
  UzemszunetLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  l->addWidget(UzemszunetLink);
  // A repeating timer that the constructor does not start; whoever shows the panel has to start it
  // for the title to blink.
  BlinkTimer = new QTimer(this);
  BlinkTimer->setObjectName(QStringLiteral("BlinkTimer"));
  BlinkTimer->setInterval(1000);
  Megnyito = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
  connect(BlinkTimer, &QTimer::timeout, this, [this] { BlinkTimerTimer(); });
  connect(UzemszunetLink, &QLabel::linkActivated, this, [this] { UzemszunetLinkClick(); });
  connect(Image2, &QToolButton::clicked, this, [this] {
    hide();
    BlinkTimer->stop();
  });
  // The colours come last because SzinekBeallitasa writes the text of UzemszunetLink, so that
  // label must already exist.
  hide();
  SzinekBeallitasa();
}

// Can be called again when the session's colours change: it replaces the panel's palette and
// rebuilds the link text. The href "info" is only a placeholder, since the click handler ignores
// it and works out the real address itself.
void TUzemszunetPanel::SzinekBeallitasa() {
  const TMainFormState& m = Munkamenet();
  QPalette p = palette();
  p.setColor(QPalette::Window, WindowsSzin(m.SzinUzenetPanel));
  p.setColor(QPalette::WindowText, Qt::white);
  p.setColor(QPalette::ButtonText, Qt::white);
  setPalette(p);
  // A rich-text link takes its colour from the text, not from the palette.
  UzemszunetLink->setText(QStringLiteral("<a href=\"info\" style=\"color:%1\">Bővebb információk megtekintése</a>")
                              .arg(WindowsSzin(m.SzinPanelLink).name()));
}

void TUzemszunetPanel::BlinkTimerTimer() {
  // isHidden() is true only for a panel hidden itself, not for one whose parent window is out of
  // sight, so the blinking survives a hidden main window.
  if (isHidden()) {
    BlinkTimer->stop();
    return;
  }
  // feher_ starts as true, so the first tick changes the title to the accent colour and the second
  // back to white.
  feher_ = !feher_;
  QPalette p = UzemszunetCimLabel->palette();
  p.setColor(QPalette::WindowText, feher_ ? QColor(Qt::white) : WindowsSzin(Munkamenet().SzinKiemeles));
  UzemszunetCimLabel->setPalette(p);
}

void TUzemszunetPanel::UzemszunetLinkClick() {
  const QString honlap = GyartoHonlap();
  Figyelmeztetes(QStringLiteral("Amennyiben az OK gomb megnyomása után nem nyílik meg automatikusan az internetböngésző, "
                                "úgy indítsa el azt kézzel és látogasson el a ") +
                 honlap + QStringLiteral(" oldalra!"));
  const QString oldal = honlap + QStringLiteral("/gyik.php?valaszid=115");
  // An empty std::function would throw when called, so it is tested first; an empty opener and a
  // failed one both lead to the message with the full address.
  if (!Megnyito || !Megnyito(QUrl(oldal)))
    Figyelmeztetes(QStringLiteral("Az internet böngésző alkalmazás automatikus megnyitása nem sikerült!\r") +
                   QStringLiteral("Kérjük, látogasson el a ") + oldal + QStringLiteral(" oldalra!"));
}
