// The main window's face: header band, company area and its links, background picture with the
// settings reminder and the outage panel, the bar of big buttons with their menus, and what
// each of them opens.
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QKeyEvent>
#include <QUrl>
#include <QVBoxLayout>

#include "core/bejelentkezes.h"
#include "core/cegesadatbazis.h"
#include "core/common.h"
#include "core/common_megjelenes.h"
#include "core/common_sugo.h"
#include "core/dmunit.h"
#include "core/frissites.h"
#include "core/jogosultsag.h"
#include "core/keptar.h"
#include "core/mainform.h"
#include "core/ui/ablaknyitok.h"
#include "platform/dialogs/dialogservice.h"
#include "platform/widgets/linkcimke.h"

// Defined beside the start-up routines. The constructor has to write the variable itself, as
// MainForm() returns just a copy of the pointer.
extern TMainForm* gMainForm;

namespace {

const QString kCR = QStringLiteral("\r");

QString UzemszunetSzoveg() {
  return QStringLiteral("A program az elmúlt 1 órában kapcsolódási problémákat észlelt, melynek oka lehet a NAV Online Számla "
                        "rendszer lassulása vagy NAV üzemszünet. Ez az üzenet automatikusan el fog tűnni, ha a kapcsolat "
                        "helyreállt (várhatóan 2-3 óra múlva)! ") +
         QStringLiteral("\n\n") +
         QStringLiteral("Önnek nincs külön semmi teendője, csak folytassa a programmal való munkát, nyugodtan számlázhat is! "
                        "A még be nem küldött számlák automatikusan beküldésre kerülnek, amint a kapcsolat helyreáll.");
}

// Starts from the widget's own palette, so roles not named here survive. A null widget is skipped,
// which lets callers pass on a findChild result unchecked. The background becomes visible because
// the frames and panels are created with setAutoFillBackground(true).
void Fest(QWidget* w, TColor hatter, std::optional<TColor> szoveg = std::nullopt) {
  if (!w) return;
  QPalette p = w->palette();
  p.setColor(QPalette::Window, WindowsSzin(hatter));
  if (szoveg) {
    p.setColor(QPalette::WindowText, WindowsSzin(*szoveg));
    p.setColor(QPalette::ButtonText, WindowsSzin(*szoveg));
  }
  w->setPalette(p);
}

// A top-level window of the run with that object name that is open now.

}  // namespace

bool KimutatasElottSzures() {
  // Exactly "1" switches the setting on; a missing entry counts as off.
  return RegistryOlvas(1, QStringLiteral("Beállítások"), QStringLiteral("Kimutatások előtt mindig legyen szűrés"),
                       QStringLiteral("0")) == QLatin1String("1");
}

// Makes a button and its shortcut label without a parent; the constructor's tesz puts both into
// the bar, whose layout then gives them one. The billentyu pointer may be null: it is passed for
// the two buttons whose shortcut text FoFunkciokOnOff changes later.
QToolButton* TMainForm::NagyGomb(const QString& nev, const QString& felirat, const QString& kep, QLabel** billentyu,
                                 const QString& billentyuSzoveg) {
  auto* gomb = new QToolButton;
  gomb->setObjectName(nev);
  gomb->setText(felirat);
  gomb->setIcon(KepTar().Ikon(kep));
  gomb->setIconSize(QSize(40, 40));
  gomb->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  gomb->setAutoRaise(true);
  gomb->setMinimumWidth(104);
  // A tool button by default takes the focus with Tab but not by mouse click. StrongFocus adds the
  // click, so that Enter can then repeat the button.
  gomb->setFocusPolicy(Qt::StrongFocus);
  auto* cimke = new QLabel(billentyuSzoveg);
  cimke->setObjectName(nev + QStringLiteral("Billentyu"));
  cimke->setAlignment(Qt::AlignHCenter);
  QFont f = cimke->font();
  f.setPointSizeF(f.pointSizeF() * 0.85);
  cimke->setFont(f);
  // This map has three users: the layout step finds the label through it, BejegyzesekFrissitese
  // greys label and button together, and eventFilter recognises a big button by its presence here.
  // A button left out would lose all three.
  billentyuk_.insert(gomb, cimke);
  if (billentyu) *billentyu = cimke;
  // Enter on a focused big button presses it, as Space does.
  gomb->installEventFilter(this);
  return gomb;
}

// Builds the complete window, with the company links and both message panels hidden. The texts
// that depend on the version, the user or the company are filled in later by FormCreate and
// Cegbelepes, so nothing here may count on a signed-in user.
TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
  gMainForm = this;
  // Uses the same arguments as the menu command: not quiet, updates yes, system messages no. The
  // function holds this window's address, which is why the destructor has to take it out again.
  FrissitesKeresoBeallitas([this] { FrissitesKeresese(false, true, false); });
  KilepesEllenorzesekBekotese();
  // The handler ignores which connection was lost: KapcsolatVesztes is called in the same way for
  // the system and the company database.
  db::Connection::setLossHandler([this](db::Connection&) { KapcsolatVesztes(); });
  setObjectName(QStringLiteral("MainForm"));
  auto* kozep = new QWidget(this);
  kozep->setAutoFillBackground(true);
  auto* fo = new QVBoxLayout(kozep);
  fo->setContentsMargins(0, 0, 0, 0);
  fo->setSpacing(0);

  // Header band.
  auto* fejlec = new QFrame(kozep);
  // SzinekBeallitasa finds the frames by object name (Shape1, Shape2, GombPanel). Renaming one
  // here alone would raise no error, but the frame would stay uncoloured.
  fejlec->setObjectName(QStringLiteral("Shape1"));
  fejlec->setAutoFillBackground(true);
  auto* fl = new QHBoxLayout(fejlec);
  fl->setContentsMargins(10, 6, 10, 6);
  auto* ikon = new QLabel(fejlec);
  ikon->setObjectName(QStringLiteral("Image1"));
  ikon->setPixmap(KepTar().Ikon(QStringLiteral("Ikon")).pixmap(48, 48));
  AblakFejFelirat = new QLabel(fejlec);
  AblakFejFelirat->setObjectName(QStringLiteral("AblakFejFelirat"));
  QFont f = AblakFejFelirat->font();
  f.setPointSize(f.pointSize() + 8);
  f.setBold(true);
  AblakFejFelirat->setFont(f);
  LabelV = new QLabel(QStringLiteral("Verziószám:"), fejlec);
  LabelV->setObjectName(QStringLiteral("LabelV"));
  LabelVerzio = new LinkCimke(QString(), fejlec);
  LabelVerzio->setObjectName(QStringLiteral("LabelVerzio"));
  LabelNevjegy = new LinkCimke(QStringLiteral("Névjegy"), fejlec);
  LabelNevjegy->setObjectName(QStringLiteral("LabelNevjegy"));
  HelpBtn = new LinkCimke(QStringLiteral("Segítség [F1]"), fejlec);
  HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
  HelpBtn->setToolTip(QStringLiteral("Segítség az ablak használatához"));
  auto* nev = new QVBoxLayout;
  nev->addWidget(AblakFejFelirat);
  auto* verzio = new QHBoxLayout;
  verzio->addWidget(LabelV);
  verzio->addWidget(LabelVerzio);
  verzio->addSpacing(12);
  verzio->addWidget(LabelNevjegy);
  verzio->addSpacing(12);
  verzio->addWidget(HelpBtn);
  verzio->addStretch(1);
  nev->addLayout(verzio);
  fl->addWidget(ikon);
  fl->addLayout(nev);
  fl->addStretch(1);

  // Company area, right-aligned: the caption and its links under it.
  auto* ceg = new QVBoxLayout;
  FeliratCegnev = new QLabel(fejlec);
  FeliratCegnev->setObjectName(QStringLiteral("FeliratCegnev"));
  FeliratCegnev->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The ignored width keeps a long company name from widening the window. The label takes the room
  // it is given and FeliratCegnevKiirasFrissites shortens the text to fit.
  FeliratCegnev->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  QFont cf = FeliratCegnev->font();
  cf.setBold(true);
  cf.setPointSize(cf.pointSize() + 3);
  FeliratCegnev->setFont(cf);
  ceg->addWidget(FeliratCegnev);
  auto* linkek = new QHBoxLayout;
  linkek->addStretch(1);
  linkek->setSpacing(QFontMetrics(font()).horizontalAdvance(QStringLiteral("Cégek karbantartása")) / 10);
  LinkCimke* l[4];
  // The rows stand in the order seen on the screen, left to right, and the same indexes are used
  // by the four assignments and the four connects below. Moving a row means changing those too.
  const char* linkNevek[4][2] = {{"LabelJelszoMod", "Jelszó megváltoztatása"},
                                 {"LabelUserKarb", "Felhasználói fiókok"},
                                 {"LabelCegKarb", "Cégek karbantartása"},
                                 {"LabelCegValasztas", "Cég kiválasztása"}};
  for (int i = 0; i < 4; ++i) {
    l[i] = new LinkCimke(QString::fromUtf8(linkNevek[i][1]), fejlec);
    l[i]->setObjectName(QString::fromLatin1(linkNevek[i][0]));
    // The links start hidden. Bejelentkeztetes decides about LabelCegKarb, Cegvalasztas about
    // LabelCegValasztas, and ModulFuggoEljaras about the remaining two.
    l[i]->hide();
    linkek->addWidget(l[i]);
  }
  LabelJelszoMod = l[0];
  LabelUserKarb = l[1];
  LabelCegKarb = l[2];
  LabelCegValasztas = l[3];
  ceg->addLayout(linkek);
  fl->addLayout(ceg, 1);
  // LabelCegValasztas is missing from these registrations because it does not simply open a
  // window: its handler runs the whole change of company.
  AblakBejegyzes(LabelCegKarb, QString::fromLatin1(foablak::kCegek));
  AblakBejegyzes(LabelUserKarb, QStringLiteral("FelhasznalokForm"));
  AblakBejegyzes(LabelJelszoMod, QStringLiteral("JelszoModositas"));
  AblakBejegyzes(LabelNevjegy, QString::fromLatin1(foablak::kNevjegy));
  // Mouse clicks of these reach the registry through AblakBejegyzes; the keyboard comes here.
  connect(l[0], &LinkCimke::Kattintas, this, &TMainForm::LabelJelszoModClick);
  connect(l[1], &LinkCimke::Kattintas, this, &TMainForm::LabelUserKarbClick);
  connect(l[2], &LinkCimke::Kattintas, this, &TMainForm::LabelCegKarbClick);
  connect(l[3], &LinkCimke::Kattintas, this, &TMainForm::LabelCegValasztasClick);
  connect(static_cast<LinkCimke*>(LabelNevjegy), &LinkCimke::Kattintas, this, &TMainForm::LabelNevjegyClick);
  connect(static_cast<LinkCimke*>(LabelVerzio), &LinkCimke::Kattintas, this, &TMainForm::LabelVerzioClick);
  connect(HelpBtn, &LinkCimke::Kattintas, this, &TMainForm::FormHelp);

  auto* kiemeles = new QFrame(kozep);
  kiemeles->setObjectName(QStringLiteral("Shape2"));
  kiemeles->setFixedHeight(4);
  kiemeles->setAutoFillBackground(true);

  // Picture area with the message panels on it.
  ImgHatterkep = new QLabel(kozep);
  ImgHatterkep->setObjectName(QStringLiteral("ImgHatterkep"));
  // The area asks for no size in either direction, so neither the picture nor the panels on it can
  // force the window to grow. It gets the room that the other bands leave.
  ImgHatterkep->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  ImgHatterkep->setContextMenuPolicy(Qt::CustomContextMenu);
  // The label is given no pixmap; the filter catches its paint event and draws the picture through
  // HatterkepFestes.
  ImgHatterkep->installEventFilter(this);
  auto* kl = new QVBoxLayout(ImgHatterkep);
  kl->setContentsMargins(16, 16, 16, 16);
  UzemszunetPanel = new QFrame(ImgHatterkep);
  UzemszunetPanel->setObjectName(QStringLiteral("UzemszunetPanel"));
  UzemszunetPanel->setAutoFillBackground(true);
  UzemszunetPanel->setMaximumWidth(560);
  auto* ul = new QGridLayout(UzemszunetPanel);
  UzemszunetCimLabel = new QLabel(QStringLiteral("FIGYELEM! Jelenleg NAV lassulás / üzemszünet tapasztalható!"), UzemszunetPanel);
  UzemszunetCimLabel->setObjectName(QStringLiteral("UzemszunetCimLabel"));
  QFont uf = UzemszunetCimLabel->font();
  uf.setBold(true);
  uf.setPointSize(uf.pointSize() + 1);
  UzemszunetCimLabel->setFont(uf);
  UzemszunetSzovegLabel = new QLabel(UzemszunetSzoveg(), UzemszunetPanel);
  UzemszunetSzovegLabel->setObjectName(QStringLiteral("UzemszunetSzovegLabel"));
  UzemszunetSzovegLabel->setWordWrap(true);
  UzemszunetLink = new LinkCimke(QStringLiteral("Bővebb információk megtekintése"), UzemszunetPanel);
  UzemszunetLink->setObjectName(QStringLiteral("UzemszunetLink"));
  Image2 = new QToolButton(UzemszunetPanel);
  Image2->setObjectName(QStringLiteral("Image2"));
  Image2->setIcon(KepTar().Ikon(QStringLiteral("MainImageClose")));
  Image2->setAutoRaise(true);
  Image2->setToolTip(QStringLiteral("Bezárás"));
  ul->addWidget(UzemszunetCimLabel, 0, 0);
  ul->addWidget(Image2, 0, 1, Qt::AlignRight | Qt::AlignTop);
  ul->addWidget(UzemszunetSzovegLabel, 1, 0, 1, 2);
  ul->addWidget(UzemszunetLink, 2, 0, 1, 2);
  UzemszunetPanel->hide();
  connect(UzemszunetLink, &LinkCimke::Kattintas, this, &TMainForm::UzemszunetLinkClick);
  connect(Image2, &QToolButton::clicked, this, [this] { UzemszunetMutatas(false); });
  // The panels are child widgets of the picture label. Qt paints children after their parent, so
  // they stand above the picture although its painting is replaced.
  kl->addWidget(UzemszunetPanel, 0, Qt::AlignLeft | Qt::AlignTop);
  kl->addStretch(1);
  FigyelemShape = new QFrame(ImgHatterkep);
  FigyelemShape->setObjectName(QStringLiteral("FigyelemShape"));
  FigyelemShape->setAutoFillBackground(true);
  auto* figl = new QVBoxLayout(FigyelemShape);
  FigyelemLabel = new QLabel(
      QStringLiteral("A program használata előtt feltétlen tekintse át a cégre vonatkozó beállításokat a Beállítások gombra kattintva!"),
      FigyelemShape);
  FigyelemLabel->setObjectName(QStringLiteral("FigyelemLabel"));
  FigyelemLabel->setWordWrap(true);
  QFont ff = FigyelemLabel->font();
  ff.setPointSize(ff.pointSize() + 2);
  FigyelemLabel->setFont(ff);
  figl->addWidget(FigyelemLabel);
  FigyelemShape->hide();
  kl->addWidget(FigyelemShape);
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  PopupMenu1->addAction(QStringLiteral("Háttérkép megváltoztatása"), this, &TMainForm::Httrkpmegvltoztatsa1Click);
  connect(ImgHatterkep, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PopupMenu1->popup(ImgHatterkep->mapToGlobal(p)); });

  // The bar of big buttons.
  auto* gombok = new QFrame(kozep);
  gombok->setObjectName(QStringLiteral("GombPanel"));
  gombok->setAutoFillBackground(true);
  auto* gl = new QHBoxLayout(gombok);
  gl->setContentsMargins(8, 4, 8, 4);
  // The letter after the ampersand makes the Alt shortcut, while the label text is typed
  // separately, so the two must be changed together: "Új száml&a" goes with "[ Alt+A ]". Kilépés
  // has no such letter and is reached by the Esc shortcut below.
  UjSzamlaBtn = NagyGomb(QStringLiteral("UjSzamlaBtn"), QStringLiteral("Új száml&a"), QStringLiteral("Szamla"),
                         &UjSzamlaBtnBillentyu, QStringLiteral("[ Alt+A ]"));
  PartnerekBtn = NagyGomb(QStringLiteral("PartnerekBtn"), QStringLiteral("&Partnerek"), QStringLiteral("Partnerek"), nullptr,
                          QStringLiteral("[ Alt+P ]"));
  TermekekBtn = NagyGomb(QStringLiteral("TermekekBtn"), QStringLiteral("&Termékek"), QStringLiteral("Termekek"), nullptr,
                         QStringLiteral("[ Alt+T ]"));
  SzamlakBtn = NagyGomb(QStringLiteral("SzamlakBtn"), QStringLiteral("&Számlák"), QStringLiteral("bizonylatleker"),
                        &SzamlakBtnBillentyu, QStringLiteral("[ Alt+S ]"));
  KimutatBtn = NagyGomb(QStringLiteral("KimutatBtn"), QStringLiteral("&Kimutatások"), QStringLiteral("ForgalmiKimut"), nullptr,
                        QStringLiteral("[ Alt+K ]"));
  TorzsBtn = NagyGomb(QStringLiteral("TorzsBtn"), QStringLiteral("Tör&zsadatok"), QStringLiteral("TorzsKarb"), nullptr,
                      QStringLiteral("[ Alt+Z ]"));
  BeallBtn = NagyGomb(QStringLiteral("BeallBtn"), QStringLiteral("&Beállítások"), QStringLiteral("beallitasok"), nullptr,
                      QStringLiteral("[ Alt+B ]"));
  KilepBtn = NagyGomb(QStringLiteral("KilepBtn"), QStringLiteral("Kilépés"), QStringLiteral("Kilep"), nullptr,
                      QStringLiteral("[ Esc ]"));
  auto tesz = [&](QToolButton* g) {
    auto* oszlop = new QVBoxLayout;
    oszlop->setSpacing(0);
    oszlop->addWidget(g, 0, Qt::AlignHCenter);
    oszlop->addWidget(billentyuk_.value(g), 0, Qt::AlignHCenter);
    gl->addLayout(oszlop);
  };
  for (QToolButton* g : {UjSzamlaBtn, PartnerekBtn, TermekekBtn, SzamlakBtn, KimutatBtn}) tesz(g);
  // The stretch between the two groups pushes the last three buttons to the right edge.
  gl->addStretch(1);
  for (QToolButton* g : {TorzsBtn, BeallBtn, KilepBtn}) tesz(g);
  connect(UjSzamlaBtn, &QToolButton::clicked, this, &TMainForm::UjSzamlaBtnClick);
  connect(PartnerekBtn, &QToolButton::clicked, this, &TMainForm::PartnerekBtnClick);
  connect(TermekekBtn, &QToolButton::clicked, this, &TMainForm::TermekekBtnClick);
  connect(SzamlakBtn, &QToolButton::clicked, this, &TMainForm::SzamlakBtnClick);
  connect(KimutatBtn, &QToolButton::clicked, this, &TMainForm::KimutatBtnClick);
  connect(TorzsBtn, &QToolButton::clicked, this, &TMainForm::TorzsBtnClick);
  connect(BeallBtn, &QToolButton::clicked, this, &TMainForm::BeallBtnClick);
  connect(KilepBtn, &QToolButton::clicked, this, &TMainForm::KilepBtnClick);
  auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  // Esc clicks the button instead of closing the window directly, so key and mouse share one route
  // through KilepBtnClick.
  connect(esc, &QShortcut::activated, KilepBtn, &QToolButton::click);
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(f1, &QShortcut::activated, this, &TMainForm::FormHelp);

  // Menus.
  UjBizonylatMenu = new QMenu(this);
  UjBizonylatMenu->setObjectName(QStringLiteral("UjBizonylatMenu"));
  // The data of an entry is the name of the window it opens. BejegyzesekFrissitese looks that name
  // up to enable or disable the entry, so a new entry needs it as well; without it the entry keeps
  // its state.
  UjBizonylatMenu->addAction(QStringLiteral("Új számla kiállítása"), this, &TMainForm::jszmlakilltsa1Click)
      ->setData(QString::fromLatin1(foablak::kSzamlaKiallit));
  MenuUjTIG = UjBizonylatMenu->addAction(QStringLiteral("Új teljesítési igazolás rögzítése"), this, &TMainForm::MenuUjTIGClick);
  MenuUjTIG->setData(QString::fromLatin1(foablak::kTigKiallit));
  BizonylatMenu = new QMenu(this);
  BizonylatMenu->setObjectName(QStringLiteral("BizonylatMenu"));
  BizonylatMenu->addAction(QStringLiteral("Számlák"), this, &TMainForm::Szmlk1Click)->setData(QString::fromLatin1(foablak::kSzamlanyilv));
  MenuTIG = BizonylatMenu->addAction(QStringLiteral("Teljesítési igazolások"), this, &TMainForm::MenuTIGClick);
  MenuTIG->setData(QString::fromLatin1(foablak::kTignyilv));
  KimutMenu = new QMenu(this);
  KimutMenu->setObjectName(QStringLiteral("KimutMenu"));
  MenuCim(KimutMenu, QStringLiteral("További listák, kimutatások:"));
  KimutMenu->addAction(QStringLiteral("Grafikonos kimutatások"), this, &TMainForm::Grafikonoskimutatsok1Click)
      ->setData(QString::fromLatin1(foablak::kGrafikon));
  KimutMenu->addAction(QStringLiteral("Tételforgalom kimutatás"), this, &TMainForm::Ttelforgalmikimutats1Click)
      ->setData(QString::fromLatin1(foablak::kTermektoplista));
  KimutMenu->addAction(QStringLiteral("Partnerforgalom kimutatás"), this, &TMainForm::Partnerforgalmikimutats2Click)
      ->setData(QString::fromLatin1(foablak::kPartnertoplista));
  KimutMenu->addSeparator();
  KimutMenu->addAction(QStringLiteral("Számlatételek listája"), this, &TMainForm::Szmlatteleklistja2Click)
      ->setData(QString::fromLatin1(foablak::kSzamlatetelLista));
  MenuTIGTetelek =
      KimutMenu->addAction(QStringLiteral("Teljesítési igazolás-tételek listája"), this, &TMainForm::MenuTIGTetelekClick);
  MenuTIGTetelek->setData(QString::fromLatin1(foablak::kTigtetelLista));
  KimutMenu->addSeparator();
  KimutMenu->addAction(QStringLiteral("Adóhatósági ellenőrzési adatszolgáltatás"), this,
                       &TMainForm::Adhatsgiellenrzsiadatszolgltats1Click)
      ->setData(QString::fromLatin1(foablak::kNavEllenorzes));
  KimutMenu->addAction(QStringLiteral("Általános feladás bármilyen könyvelő program felé"), this,
                       &TMainForm::AltalanosFeladasMenuClick)
      ->setData(QString::fromLatin1(foablak::kFeladasKonyvelesnek));
  PopupVerzio = new QMenu(this);
  PopupVerzio->setObjectName(QStringLiteral("PopupVerzio"));
  // The switches come in pairs, and PopupVerzioPopup hides one of each pair just before the menu
  // appears. They carry no window name, as they open none through the registry.
  MenuAutoFrissOn = PopupVerzio->addAction(QStringLiteral("Frissítések automatikus keresésének bekapcsolása"), this,
                                           &TMainForm::MenuAutoFrissOnClick);
  MenuAutoFrissOff = PopupVerzio->addAction(QStringLiteral("Frissítések automatikus keresésének kikapcsolása"), this,
                                            &TMainForm::MenuAutoFrissOffClick);
  MenuRendszeruzenetOn = PopupVerzio->addAction(QStringLiteral("Távoli rendszerüzenetek engedélyezése"), this,
                                                &TMainForm::MenuRendszeruzenetOnClick);
  MenuRendszeruzenetOff = PopupVerzio->addAction(QStringLiteral("Távoli rendszerüzenetek letiltása"), this,
                                                 &TMainForm::MenuRendszeruzenetOffClick);
  PopupVerzio->addSeparator();
  PopupVerzio->addAction(QStringLiteral("Új verzió keresése az Interneten"), this, &TMainForm::Frisstskeresse1Click);
  connect(PopupVerzio, &QMenu::aboutToShow, this, &TMainForm::PopupVerzioPopup);
  for (QMenu* m : {UjBizonylatMenu, BizonylatMenu, KimutMenu})
    connect(m, &QMenu::aboutToShow, this, &TMainForm::BejegyzesekFrissitese);

  // One shot after a millisecond: resize events that arrive together restart the timer, so the
  // smooth scaling of the picture is done once for the group and not for each event.
  ImgResizeTimer = new QTimer(this);
  ImgResizeTimer->setObjectName(QStringLiteral("ImgResizeTimer"));
  ImgResizeTimer->setInterval(1);
  ImgResizeTimer->setSingleShot(true);
  connect(ImgResizeTimer, &QTimer::timeout, this, &TMainForm::ImgResizeTimerTimer);
  // Created stopped. UzenetPanelekIgazitasa starts it while the outage panel is showing, and it
  // then ticks once a second.
  BlinkTimer = new QTimer(this);
  BlinkTimer->setObjectName(QStringLiteral("BlinkTimer"));
  BlinkTimer->setInterval(1000);
  connect(BlinkTimer, &QTimer::timeout, this, &TMainForm::BlinkTimerTimer);

  fo->addWidget(fejlec);
  fo->addWidget(kiemeles);
  fo->addWidget(ImgHatterkep, 1);
  fo->addWidget(gombok);
  setCentralWidget(kozep);
  // Has to stay at the end: it uses the buttons, the three menus and the label map, which must
  // exist by now.
  BejegyzesekFrissitese();
}

// ---- looks and layout --------------------------------------------------------------------

void TMainForm::SzinekBeallitasa() {
  TMainFormState& m = Munkamenet();
  // The palette is loaded first because the colour fields read below come from this state.
  m.SzinpalettaBetoltes();
  Fest(centralWidget(), m.SzinAblak);
  Fest(findChild<QWidget*>(QStringLiteral("Shape1")), m.SzinFejlec, m.SzinFejlecSzoveg);
  Fest(findChild<QWidget*>(QStringLiteral("Shape2")), m.SzinKiemeles);
  // The 0 is a text colour, not a missing one: the optional holds a value, so Fest sets both text
  // roles.
  Fest(findChild<QWidget*>(QStringLiteral("GombPanel")), m.SzinGombsav, 0);
  for (LinkCimke* l : {LabelCegValasztas, LabelCegKarb, LabelUserKarb, LabelJelszoMod, LabelNevjegy, LabelVerzio,
                    HelpBtn}) {
    Fest(l, m.SzinFejlec, m.SzinLink);
    // A link whose window has no opener yet reads as disabled.
    QPalette p = l->palette();
    // Must come after Fest, which sets the text colour for all states of the widget, the disabled
    // one included. In the reverse order the grey would be overwritten by the link colour.
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(Qt::gray));
    l->setPalette(p);
  }
  Fest(FigyelemShape, m.SzinUzenetPanel, 12829635);
  Fest(UzemszunetPanel, m.SzinUzenetPanel, 0xFFFFFF);
  Fest(UzemszunetLink, m.SzinUzenetPanel, m.SzinPanelLink);
  // The repaint is needed here too, since without a picture the area is filled from the window
  // colour just loaded.
  HatterkepRajzolas();
}

void TMainForm::FeliratCegnevKiirasFrissites() {
  // The text on the label may already be cut, so the full one is taken from the tooltip. This lets
  // the caption grow back when the window widens.
  const QString teljes = FeliratCegnev->toolTip();
  // The flag is derived from the caption, in any letter case, and set anew at each call.
  // Cegbelepes calls this routine before it hands the flag to NavStatuszJelzo, so the order there
  // matters.
  Munkamenet().OktatasiVerzio = teljes.toUpper().contains(QStringLiteral("OKTATÁSI VERZIÓ"));
  // The caption is shortened one character at a time until it starts 20 pixels right of the
  // program's name.
  const QWidget* fejlec = FeliratCegnev->parentWidget();
  // Both labels are children of the header frame, so their positions share one coordinate system.
  // With the right edge at 990 and the program's name ending at 300, the room is 990 - 320 = 670
  // pixels.
  const int jobb = fejlec->contentsRect().right() - fejlec->layout()->contentsMargins().right();
  const int bal = AblakFejFelirat->geometry().right() + 20;
  // Never wider than the label itself: a right-aligned text wider than its label loses its start.
  int hely = qMax(0, jobb - bal);
  // Before the window is shown the label's width is not final and would be a wrong limit, so it
  // counts only once the label is visible. The timer started by resizing repeats the calculation
  // later.
  if (FeliratCegnev->isVisible() && FeliratCegnev->width() > 0) hely = qMin(hely, FeliratCegnev->contentsRect().width());
  const QFontMetrics fm(FeliratCegnev->font());
  QString szoveg = teljes;
  QString kiiras = teljes;
  // "ABCDE" is tried whole, then as "ABCD...", "ABC..." and so on. A text that fits gets no dots;
  // with no room at all the loop ends on "..." alone, when nothing is left to cut.
  while (!szoveg.isEmpty() && fm.horizontalAdvance(kiiras) > hely) {
    szoveg.chop(1);
    kiiras = szoveg + QStringLiteral("...");
  }
  FeliratCegnev->setText(kiiras);
}

void TMainForm::ModulFuggoEljaras() {
  // isHidden tells whether the link itself was hidden. isVisible would be false for every link
  // during the start-up, while the window is not yet on the screen, and the administrator's links
  // would be lost.
  const bool karb = !LabelCegKarb->isHidden();
  LabelUserKarb->setVisible(karb);
  // A user who sees the maintenance links does not get this one. For the others the right
  // JELSZO_MODOSITAS of the signed-in user decides, so sign-in has to come first.
  LabelJelszoMod->setVisible(
      !karb && JogosultsagFelhasznalora(QStringLiteral("JELSZO_MODOSITAS"), 0, Munkamenet().FelhasznaloID, true));
  CegesLinkekIgazitasa();
  UzenetPanelekIgazitasa();
}

// The links stand in one right-aligned row (Jelszó, Felhasználói fiókok, Cégek karbantartása,
// Cég kiválasztása) with a tenth of "Cégek karbantartása" between them: the layout keeps the
// gaps and the right edge whichever of them are shown.
void TMainForm::CegesLinkekIgazitasa() { FeliratCegnev->parentWidget()->layout()->activate(); }

void TMainForm::FoFunkciokOnOff() {
  // The setting says "hide", so the flag is its opposite: "0" or a missing entry keeps the
  // entries, another value removes them.
  tig_ = BeallitasOlvas(QStringLiteral("TIG elrejtése"), QStringLiteral("0")) == QLatin1String("0");
  MenuTIGTetelek->setVisible(tig_);
  MenuUjTIG->setVisible(tig_);
  MenuTIG->setVisible(tig_);
  // The Alt letter moves with the caption, from A to N here and from S to O on SzamlakBtn. The
  // label under each button therefore has to change in the same step.
  UjSzamlaBtn->setText(tig_ ? QStringLiteral("Új bizo&nylat") : QStringLiteral("Új száml&a"));
  UjSzamlaBtnBillentyu->setText(tig_ ? QStringLiteral("[ Alt+N ]") : QStringLiteral("[ Alt+A ]"));
  SzamlakBtn->setText(tig_ ? QStringLiteral("Biz&onylatok") : QStringLiteral("&Számlák"));
  SzamlakBtnBillentyu->setText(tig_ ? QStringLiteral("[ Alt+O ]") : QStringLiteral("[ Alt+S ]"));
  // Comes last because the state of the buttons depends on tig_ and on which menu entries are
  // visible, both just changed.
  BejegyzesekFrissitese();
}

void TMainForm::UzenetPanelekIgazitasa() {
  // isVisibleTo asks whether the panel would show if the window did, so the answer is right during
  // the start-up as well.
  if (UzemszunetPanel->isVisibleTo(this))
    BlinkTimer->start();
  else
    BlinkTimer->stop();
  // Lets the layout and painting catch up at once. User input is held back, since a click handled
  // here could start another action in the middle of a company entry.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TMainForm::UzemszunetMutatas(bool lathato) {
  UzemszunetPanel->setVisible(lathato);
  UzenetPanelekIgazitasa();
}

void TMainForm::BlinkTimerTimer() {
  // Stops the timer if the panel disappeared by a way that did not go through
  // UzenetPanelekIgazitasa.
  if (!UzemszunetPanel->isVisibleTo(this)) {
    BlinkTimer->stop();
    return;
  }
  // The title switches colour at each tick, so with a tick per second a full blink takes two
  // seconds.
  villog_ = !villog_;
  QPalette p = UzemszunetCimLabel->palette();
  p.setColor(QPalette::WindowText, villog_ ? WindowsSzin(Munkamenet().SzinKiemeles) : QColor(Qt::white));
  UzemszunetCimLabel->setPalette(p);
}

// Entries are enabled while their windows have openers; the buttons that open menus while any
// of their menu's entries has one.
void TMainForm::BejegyzesekFrissitese() {
  // Sets the state of the menu's named entries and tells whether one of them can be used. Hidden
  // entries do not count: if MenuTIGTetelek had the only opener in KimutMenu, hiding it would
  // disable the button.
  auto menuAllapot = [](QMenu* m) {
    bool barmelyik = false;
    for (QAction* a : m->actions()) {
      const QString nev = a->data().toString();
      if (nev.isEmpty()) continue;
      a->setEnabled(AblakNyitoVan(nev));
      barmelyik = barmelyik || (a->isVisible() && a->isEnabled());
    }
    return barmelyik;
  };
  const bool uj = menuAllapot(UjBizonylatMenu);
  const bool biz = menuAllapot(BizonylatMenu);
  const bool kim = menuAllapot(KimutMenu);
  // Follows what the click does. With tig_ on the button opens a menu, and one usable entry is
  // enough; with tig_ off it opens the invoice window directly, so that opener alone counts.
  // UjSzamlaBtnClick must branch on the same flag.
  UjSzamlaBtn->setEnabled(tig_ ? uj : AblakNyitoVan(QString::fromLatin1(foablak::kSzamlaKiallit)));
  SzamlakBtn->setEnabled(tig_ ? biz : AblakNyitoVan(QString::fromLatin1(foablak::kSzamlanyilv)));
  KimutatBtn->setEnabled(kim);
  PartnerekBtn->setEnabled(AblakNyitoVan(QString::fromLatin1(foablak::kPartnernyilv)));
  TermekekBtn->setEnabled(AblakNyitoVan(QString::fromLatin1(foablak::kTermeknyilv)));
  TorzsBtn->setEnabled(AblakNyitoVan(QString::fromLatin1(foablak::kTorzsfo)));
  BeallBtn->setEnabled(AblakNyitoVan(QString::fromLatin1(foablak::kBeallitasFo)));
  // Runs after the buttons have got their state, since each label copies the state of its own
  // button.
  for (auto it = billentyuk_.cbegin(); it != billentyuk_.cend(); ++it) it.value()->setEnabled(it.key()->isEnabled());
}

// ---- background picture -----------------------------------------------------------------

bool TMainForm::HatterkepBetoltese(const QString& fajl) {
  const QString alap = Munkamenet().ProgramUtvonal + QStringLiteral("/hatter-ok-uj.jpg");
  // Tries the given file and then the default one; with an empty name both tries are the default.
  // If neither loads, the picture in use stays and the result is false.
  for (const QString& f : {fajl.isEmpty() ? alap : fajl, alap}) {
    QPixmap p;
    if (!f.isEmpty() && p.load(f)) {
      hatterkep_ = p;
      // The scaled copy must go: HatterkepRajzolas makes a new one only when the size differs, so
      // at an unchanged window size the old picture would remain on the screen.
      hatterkepMeretezett_ = QPixmap();
      HatterkepRajzolas();
      return true;
    }
  }
  return false;
}

// The picture is stretched over the area when it is painted, so that it never asks the window
// for room of its own.
void TMainForm::HatterkepRajzolas() {
  // Rescales only if the copy does not match the area, because smooth scaling is slow. An emptied
  // copy has size 0x0 and so counts as different. The proportions are not kept.
  if (!hatterkep_.isNull() && hatterkepMeretezett_.size() != ImgHatterkep->size())
    hatterkepMeretezett_ = hatterkep_.scaled(ImgHatterkep->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // Only asks for a repaint; the drawing follows when the paint event reaches eventFilter.
  ImgHatterkep->update();
}

// May be called only while the label's paint event is being handled, as eventFilter does: outside
// it Qt does not allow a painter on a widget.
void TMainForm::HatterkepFestes() {
  QPainter p(ImgHatterkep);
  const QRect r = ImgHatterkep->rect();
  if (hatterkep_.isNull()) {
    // No picture: a quiet wash of the window colour.
    QLinearGradient g(0, 0, 0, r.height());
    // The wash runs from 4 percent brighter at the top to slightly darker at the bottom, so it
    // follows the palette of the user.
    const QColor c = WindowsSzin(Munkamenet().SzinAblak);
    g.setColorAt(0, c.lighter(104));
    g.setColorAt(1, c.darker(108));
    p.fillRect(r, g);
  } else if (ImgHatterkep->isVisible()) {
    // Drawing into the whole rectangle stretches whatever is at hand. Between a resize and the
    // timer's tick that is the copy of the old size, so no gap appears.
    p.drawPixmap(r, hatterkepMeretezett_.isNull() ? hatterkep_ : hatterkepMeretezett_);
  }
}

void TMainForm::Httrkpmegvltoztatsa1Click() {
  const QString fajl = platform::DialogService::instance().openFileName(
      QStringLiteral("Háttérkép választása"), QString(),
      platform::qtFilter(QStringLiteral("Összes kép (*.gif;*.jpg;*.bmp)|*.gif;*.jpg;*.bmp|CompuServe GIF Image (*.gif)|*.gif|"
                                        "JPEG Image File (*.jpg)|*.jpg|Bitmaps (*.bmp)|*.bmp")));
  // A cancelled dialog gives an empty name. It has to be caught here, because HatterkepBetoltese
  // would take it as a request for the default picture. The stored path is read again by
  // FormCreate at the next start.
  if (!fajl.isEmpty() && HatterkepBetoltese(fajl))
    RegistryIr(1, QStringLiteral("Beállítások"), QStringLiteral("Háttérkép"), fajl);
}

void TMainForm::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  // Starting a running timer begins its wait again, so the work is put off until the resize events
  // pause.
  ImgResizeTimer->start();
}


void TMainForm::ImgResizeTimerTimer() {
  ImgResizeTimer->stop();
  HatterkepRajzolas();
  // The room for the caption changes with the window, so it is cut again from the full text.
  FeliratCegnevKiirasFrissites();
}

// Serves two kinds of objects: the picture label, for painting and double click, and the big
// buttons, for Enter. A true result ends the event here; what is not handled goes on to the base
// class.
bool TMainForm::eventFilter(QObject* o, QEvent* e) {
  if (o == ImgHatterkep && e->type() == QEvent::Paint) {
    // Returning true keeps the label from painting itself over the picture. The panels on it get
    // paint events of their own and are not affected.
    HatterkepFestes();
    return true;
  }
  if (o == ImgHatterkep && e->type() == QEvent::MouseButtonDblClick) {
    Httrkpmegvltoztatsa1Click();
    return true;
  }
  // The type must be tested before the cast to QKeyEvent, which would be invalid for other events.
  if (e->type() == QEvent::KeyPress) {
    auto* gomb = qobject_cast<QToolButton*>(o);
    const auto* k = static_cast<QKeyEvent*>(e);
    // The Enter of the numeric pad arrives with KeypadModifier, so that one is masked out.
    // Ctrl+Enter or Shift+Enter leaves a modifier over and is passed on.
    if (gomb && billentyuk_.contains(gomb) && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
        !(k->modifiers() & ~Qt::KeypadModifier)) {
      if (gomb->isEnabled()) gomb->click();
      return true;
    }
  }
  return QMainWindow::eventFilter(o, e);
}

// ---- buttons and menus ------------------------------------------------------------------

void TMainForm::MenuNyitas(QMenu* menu) {
  BejegyzesekFrissitese();
  UtolsoMenu = menu;
  // A click opens the menu at the mouse pointer; a key (Alt+letter, Enter, Space) under the
  // button, where the keyboard user is.
  QToolButton* gomb = menu == UjBizonylatMenu ? UjSzamlaBtn
                      : menu == BizonylatMenu  ? SzamlakBtn
                      : menu == KimutMenu      ? KimutatBtn
                                               : nullptr;
  // The pointer's position stands in for the kind of input: if it lies over the button, the
  // opening counts as a click, even when a key was pressed.
  const bool egerrel = gomb && gomb->rect().contains(gomb->mapFromGlobal(QCursor::pos()));
  if (gomb && !egerrel) {
    QPoint hely = gomb->mapToGlobal(QPoint(0, gomb->height()));
    // The bar stands at the bottom of the window: the menu opens above the button when it
    // does not fit under it.
    if (const QScreen* s = gomb->screen()) {
      const QSize meret = menu->sizeHint();
      const QRect r = s->availableGeometry();
      // With the button's top at 1000, a height of 60, a menu of 120 and the screen ending at
      // 1079, 1060 + 120 does not fit, so the menu starts at 1000 - 120 = 880.
      if (hely.y() + meret.height() > r.bottom()) hely.setY(gomb->mapToGlobal(QPoint(0, 0)).y() - meret.height());
      // Moves the menu left when it would run over the right edge. The inner qMax keeps the upper
      // limit from falling below the lower one, so a menu wider than the screen starts at its left
      // edge.
      hely.setX(qBound(r.left(), hely.x(), qMax(r.left(), r.right() - meret.width())));
    }
    menu->popup(hely);
    return;
  }
  menu->popup(QCursor::pos());
}

void TMainForm::Nyitas(const char* nev, const QVariantList& parameterek) {
  // The opener's return value is dropped; EmailKuldes needs it and therefore calls
  // ParameteresAblakMegnyitas itself.
  ParameteresAblakMegnyitas(QString::fromLatin1(nev), this, parameterek);
}

void TMainForm::UjSzamlaBtnClick() {
  if (tig_)
    MenuNyitas(UjBizonylatMenu);
  else
    UjSzamlaKiallitasa();
}

void TMainForm::jszmlakilltsa1Click() { UjSzamlaKiallitasa(); }

void TMainForm::UjSzamlaKiallitasa() {
  // The right is tested here and not in the click handlers, because other windows call this
  // routine directly.
  if (!SzamlaRogzitesJogosultsag(false)) return;
  Nyitas(foablak::kSzamlaKiallit);
}

void TMainForm::MenuUjTIGClick() {
  // Rights are asked at the click. BejegyzesekFrissitese looks only at the openers, so an entry
  // can be enabled for a user who is then turned back here.
  if (Jogosultsag(QStringLiteral("TIG_UJ"))) Nyitas(foablak::kTigKiallit);
}

void TMainForm::PartnerekBtnClick() {
  if (Jogosultsag(QStringLiteral("PARTNERNYILV_BELEP"))) Nyitas(foablak::kPartnernyilv);
}

void TMainForm::TermekekBtnClick() { TermeknyilvantartasMegnyitasa(QString(), QString()); }

void TMainForm::TermeknyilvantartasMegnyitasa(const QString& mod, const QString& feltetel) {
  if (!Jogosultsag(QStringLiteral("TERMEKNYILV_BELEP"))) return;
  // Both tests must pass before the opener is called. The name has to be the one used in the call
  // below, or the test would look for a different window.
  if (HatterbenNyitva({QString::fromLatin1(foablak::kTermeknyilv)})) return;
  Nyitas(foablak::kTermeknyilv, {mod, feltetel});
}

void TMainForm::SzamlakBtnClick() {
  if (tig_)
    MenuNyitas(BizonylatMenu);
  else
    SzamlakNyilvantartasa(0);
}

void TMainForm::Szmlk1Click() { SzamlakNyilvantartasa(0); }

void TMainForm::SzamlakNyilvantartasa(int jelzo) {
  if (Jogosultsag(QStringLiteral("SZAMLANYILV_BELEP"))) Nyitas(foablak::kSzamlanyilv, {jelzo});
}

void TMainForm::MenuTIGClick() {
  if (Jogosultsag(QStringLiteral("TIG_BELEP"))) Nyitas(foablak::kTignyilv);
}

void TMainForm::KimutatBtnClick() {
  MenuTIGTetelek->setText(QStringLiteral("Teljesítési igazolás-tételek listája"));
  MenuNyitas(KimutMenu);
}

void TMainForm::Grafikonoskimutatsok1Click() {
  // This menu entry needs two rights: the one for the invoice register here and GRAFIKON_BELEP in
  // GrafikonMeghivasa. Other callers of that routine meet just the second.
  if (Jogosultsag(QStringLiteral("SZAMLANYILV_BELEP"))) GrafikonMeghivasa(QStringLiteral("SZAMLA"));
}

void TMainForm::GrafikonMeghivasa(const QString& fajta) {
  if (Jogosultsag(QStringLiteral("GRAFIKON_BELEP"))) Nyitas(foablak::kGrafikon, {fajta});
}

void TMainForm::Ttelforgalmikimutats1Click() {
  if (Jogosultsag(QStringLiteral("TERMEKTOPLISTA_BELEP"))) Nyitas(foablak::kTermektoplista);
}

void TMainForm::Partnerforgalmikimutats2Click() {
  if (Jogosultsag(QStringLiteral("PARTNERTOPLISTA_BELEP"))) Nyitas(foablak::kPartnertoplista);
}

void TMainForm::Szmlatteleklistja2Click() {
  if (Jogosultsag(QStringLiteral("SZAMLATETELLISTA_BELEP"))) Nyitas(foablak::kSzamlatetelLista);
}

void TMainForm::MenuTIGTetelekClick() {
  if (Jogosultsag(QStringLiteral("TIG_BELEP"))) Nyitas(foablak::kTigtetelLista);
}

void TMainForm::Adhatsgiellenrzsiadatszolgltats1Click() {
  if (Jogosultsag(QStringLiteral("PTGSZLA_BELEP"))) Nyitas(foablak::kNavEllenorzes);
}

void TMainForm::AltalanosFeladasMenuClick() {
  if (Jogosultsag(QStringLiteral("FELADASKONYVELESNEK_BELEP"))) Nyitas(foablak::kFeladasKonyvelesnek);
}

void TMainForm::TorzsBtnClick() { Nyitas(foablak::kTorzsfo); }

void TMainForm::BeallBtnClick() {
  // The reminder goes at the first opening of the settings, whether or not the address gets filled
  // in. While the address is blank, the next company entry brings it back.
  if (figyelemCegbelepeskor_) {
    FigyelemShape->hide();
    figyelemCegbelepeskor_ = false;
  }
  Nyitas(foablak::kBeallitasFo);
}

// close() sends a close event, so FormCloseQuery can still refuse and keep the program running.
void TMainForm::KilepBtnClick() { close(); }

bool TMainForm::EmailKuldes(const EmailKuldesAdatok& adatok) {
  // False means "not sent" to the callers, here as well as when the opener gives back an invalid
  // value.
  if (HatterbenNyitva({QString::fromLatin1(foablak::kEmailKuldes)})) return false;
  const QVariant v = ParameteresAblakMegnyitas(QString::fromLatin1(foablak::kEmailKuldes), this, {QVariant::fromValue(adatok)});
  return v.isValid() && v.toBool();
}

QString TMainForm::KulsoSzamlaPDFExport(const QString&, const QString&) const { return QString(); }

// ---- links --------------------------------------------------------------------------------

void TMainForm::LabelCegValasztasClick() {
  // The exit checks run before anything is changed, so a refusal leaves the present company
  // untouched. An unset function counts as consent.
  if (CegkilepesEllenorzes && !CegkilepesEllenorzes()) return;
  TMainFormState& m = Munkamenet();
  const int regi = m.AktualisCegID;
  TBejelentkezesForm f(this);
  f.Mod = QStringLiteral("CEGEK");
  // Cancelling, or choosing the company already open, puts the old ID back and skips the entry, so
  // the open database and the session keep belonging together.
  if (f.exec() != QDialog::Accepted || m.AktualisCegID == regi) {
    m.AktualisCegID = regi;
    return;
  }
  // Cegbelepes shows progress and lets events run, so the window is disabled to keep the user from
  // acting between two companies. It is enabled again before the result is examined.
  setEnabled(false);
  const bool ok = Cegbelepes();
  setEnabled(true);
  if (!ok) {
    QCoreApplication::exit(1);  // a company that cannot be entered ends the program
    return;
  }
  raise();
  activateWindow();
}

// The keyboard route of the links. The names here have to match those given to AblakBejegyzes in
// the constructor, or mouse and keyboard would open different windows.
void TMainForm::LabelCegKarbClick() { AblakMegnyitas(QString::fromLatin1(foablak::kCegek), this); }
void TMainForm::LabelUserKarbClick() { AblakMegnyitas(QStringLiteral("FelhasznalokForm"), this); }
void TMainForm::LabelJelszoModClick() { AblakMegnyitas(QStringLiteral("JelszoModositas"), this); }
void TMainForm::LabelNevjegyClick() { AblakMegnyitas(QString::fromLatin1(foablak::kNevjegy), this); }

void TMainForm::LabelVerzioClick() {
  // A wait cursor still in force would stay over the menu. One level is taken off, and only if
  // there is one.
  if (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
  UtolsoMenu = PopupVerzio;
  PopupVerzio->popup(QCursor::pos());
}

void TMainForm::PopupVerzioPopup() {
  // Anything but "0" counts as on, a missing entry included. Of each pair the command that changes
  // the present state is shown: with the search on, only the one that switches it off.
  const bool frissites = RegistryOlvas(1, QStringLiteral("Beállítások"), QStringLiteral("Frissítések keresése"),
                                       QStringLiteral("1")) != QLatin1String("0");
  const bool uzenetek = RegistryOlvas(1, QStringLiteral("Rendszeruzenet"), QStringLiteral("Rendszeruzenetek engedelyezese"),
                                      QStringLiteral("1")) != QLatin1String("0");
  MenuAutoFrissOn->setVisible(!frissites);
  MenuAutoFrissOff->setVisible(frissites);
  MenuRendszeruzenetOn->setVisible(!uzenetek);
  MenuRendszeruzenetOff->setVisible(uzenetek);
}

void TMainForm::MenuAutoFrissOnClick() {
  // Takes effect at the next start, when NapiEllenorzes reads it. If the check has already run
  // that day, the day stamp puts the next one off until tomorrow.
  RegistryIr(1, QStringLiteral("Beállítások"), QStringLiteral("Frissítések keresése"), QStringLiteral("1"));
  Informacio(QStringLiteral("Frissítések automatikus keresése bekapcsolva!") + kCR +
             QStringLiteral("A program induláskor ellenőrizni fogja, hogy biztosan a legfrissebb verzióval dolgozik-e."));
}

void TMainForm::MenuAutoFrissOffClick() {
  // NapiEllenorzes then asks for no updates; with the system messages off as well it skips the
  // check altogether.
  RegistryIr(1, QStringLiteral("Beállítások"), QStringLiteral("Frissítések keresése"), QStringLiteral("0"));
  Informacio(QStringLiteral("Frissítések automatikus keresése kikapcsolva!") + kCR +
             QStringLiteral("A program frissen tartásához rendszeresen látogasson el honlapunkra!"));
}

void TMainForm::MenuRendszeruzenetOnClick() {
  // This setting lies in a section of its own, spelled without accents. Section and key must stay
  // the same as in NapiEllenorzes and PopupVerzioPopup.
  RegistryIr(1, QStringLiteral("Rendszeruzenet"), QStringLiteral("Rendszeruzenetek engedelyezese"), QStringLiteral("1"));
  Informacio(QStringLiteral("Távoli rendszerüzenetek engedélyezve!") + kCR +
             QStringLiteral("A program induláskor ellenőrizni fogja, hogy van-e fontos rendszerüzenet (pl. jogszabályváltozás) "
                            "az Ön által használt verzióra vonatkozóan."));
}

void TMainForm::MenuRendszeruzenetOffClick() {
  RegistryIr(1, QStringLiteral("Rendszeruzenet"), QStringLiteral("Rendszeruzenetek engedelyezese"), QStringLiteral("0"));
  Informacio(QStringLiteral("Távoli rendszerüzenetek letiltva!") + kCR +
             QStringLiteral("FIGYELEM! A funkció letiltása miatt nem tudjuk majd értesíteni, ha fontos jogszabályváltozás "
                            "történne az Ön által használt verzióban!"));
}

// Does not touch the day stamp, so a search started by hand does not replace the daily check.
void TMainForm::Frisstskeresse1Click() { FrissitesKeresese(false, true, false); }

void TMainForm::UzemszunetLinkClick() {
  // Shown before the browser is started, since it tells the user what to do if no page appears.
  Figyelmeztetes(QStringLiteral("Amennyiben az OK gomb megnyomása után nem nyílik meg automatikusan az internetböngésző, úgy "
                                "indítsa el azt kézzel és látogasson el a ") +
                 GyartoHonlap() + QStringLiteral(" oldalra!"));
  const QString oldal = GyartoHonlap() + QStringLiteral("/gyik.php?valaszid=115");
  // When the browser cannot be started, the full address is shown so that it can be typed in by
  // hand.
  if (!WebOldalMegnyitas(oldal))
    Figyelmeztetes(QStringLiteral("Az internet böngésző alkalmazás automatikus megnyitása nem sikerült!") + kCR + oldal);
}

// F1 and the HelpBtn link both arrive here and open the help page of the main window.
void TMainForm::FormHelp() { SugoMegnyitas(QStringLiteral("fokepernyo.htm")); }
