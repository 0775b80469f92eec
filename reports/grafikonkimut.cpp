/*
 * Draws invoice totals per period as a chart, with up to three earlier years beside the chosen
 * one. GenerateQuery reads one point list per shown year into Sorozatok, and SorozatokEpitese
 * turns those lists into a flat chart or 3D bars, so a change of style, colour or labels redraws
 * without a query. Slot 3 of the four-element arrays is the chosen year, slot 0 three years
 * before. The filter dialog Szures holds the conditions; the quick filter box writes into it and
 * is set back from it. FormShow restores the saved settings, FormClose stores them.
 */
#include "reports/grafikonkimut.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <cmath>
#include <QtDataVisualization/QValue3DAxisFormatter>
#include <QtDataVisualization/QValue3DAxis>
#include <QtDataVisualization/QBarDataProxy>
#include <QtDataVisualization/QBar3DSeries>
#include <QtDataVisualization/Q3DTheme>
#include <QtDataVisualization/Q3DScene>
#include <QtDataVisualization/Q3DCamera>
#include <QtDataVisualization/Q3DBars>
#include <QtCharts/QStackedBarSeries>
#include <QOpenGLContext>
#include <QOffscreenSurface>
#include <QGraphicsSimpleTextItem>
#include <QStackedWidget>
#include <QToolButton>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QLegend>
#include <QtCharts/QLineSeries>
#include <QtCharts/QPieSeries>
#include <QtCharts/QValueAxis>

#include "core/common.h"
#include "core/common_kerekites.h"
#include "core/dmunit.h"
#include "core/mainform_state.h"
#include "core/registry.h"
#include "invoicing/szurescommon.h"
#include "platform/dialogs/dialogservice.h"
#include "platform/widgets/linkcimke.h"
#include "reports/grafikonkimutnyomt.h"
#include "reports/grafikonszures.h"

namespace {

const QString kSzekcio = QStringLiteral("Grafikon");

// The chart's palette: automatic colours are taken from it in turn.
const std::array<QColor, 16> kPaletta = {QColor(0xF9E97B), QColor(0xFFFFB3), QColor(0xD9FDAC), QColor(0x93F7B0),
                                         QColor(0x82C898), QColor(0x7394F7), QColor(0x67ADED), QColor(0x9F74F1),
                                         QColor(0xD8B3F7), QColor(0xF395FB), QColor(0xF271C8), QColor(0xF1363A),
                                         QColor(0xF76757), QColor(0xF87549), QColor(0xFBA075), QColor(0xFDC92D)};
// Positions in kPaletta, one per year slot: the chosen year, slot 3, starts with kPaletta[12],
// which is 0xF76757.
const std::array<int, 4> kAlapSzinek = {1, 2, 6, 12};
// Parts of the settings' key names, in slot order. Changing the order or the text would detach the
// saved colours and label switches from their years.
const std::array<const char*, 4> kEvNevek = {"Targyev-3", "Targyev-2", "Targyev-1", "Targyev"};

// The stored colour is the decimal of 0x00BBGGRR.
QColor SzinSzovegbol(const QString& s, const QColor& alap) {
  // The lowest byte is red: "255" gives pure red and "16711680" pure blue. Text that is not a
  // number, including the empty default of a setting not yet saved, gives `alap`.
  bool ok = false;
  const uint v = s.toUInt(&ok);
  return ok ? QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)) : alap;
}
// The inverse of SzinSzovegbol: red 103, green 173, blue 237 gives 103 + 173*256 + 237*65536 =
// 15576423.
QString SzinSzoveg(const QColor& c) { return QString::number(uint(c.red()) | (uint(c.green()) << 8) | (uint(c.blue()) << 16)); }

}  // namespace

// Builds the controls and connects them; the saved choices come later, in FormShow. The measure
// and period boxes are filled before their change signals are connected, so filling them here
// starts no query. The handlers of the boxes test betoltes_, which lets FormShow set them one
// after another and query once.
TGrafikonKimutForm::TGrafikonKimutForm(QWidget* parent) : TAblak(QStringLiteral("GrafikonKimutForm"), parent) {
  Cim(QStringLiteral("Grafikonos kimutatások számlák alapján"));
  SugoTemakor(QStringLiteral("grafikonkimut.htm"));
  AblakElrendezes(Elrendezes::Meret);
  for (int i = 0; i < 4; ++i) SorozatSzinek[i] = kPaletta[kAlapSzinek[i]];

  auto* felso = new QHBoxLayout;
  auto cimke = [this, felso](const QString& szoveg, QWidget* mezo) {
    // A little room parts a field from the next one's label.
    if (felso->count() > 0) felso->addSpacing(10);
    auto* l = new QLabel(szoveg, Tartalom());
    l->setBuddy(mezo);
    felso->addWidget(l);
    felso->addWidget(mezo);
    return l;
  };
  ListaCombo = new QComboBox(Tartalom());
  ListaCombo->setObjectName(QStringLiteral("ListaCombo"));
  ListaCombo->addItems(GrafikonMertekSzovegek());
  BontasCombo = new QComboBox(Tartalom());
  BontasCombo->setObjectName(QStringLiteral("BontasCombo"));
  BontasCombo->addItems(GrafikonBontasSzovegek());
  EvCombo = new QComboBox(Tartalom());
  EvCombo->setObjectName(QStringLiteral("EvCombo"));
  cimke(QStringLiteral("&Kimutatás:"), ListaCombo);
  cimke(QStringLiteral("&Időszak:"), BontasCombo);
  // Alt+T belongs to the options button's comparison menu.
  EvLabel = cimke(QStringLiteral("Tá&rgyév:"), EvCombo);
  OpcioBtn = new QPushButton(QStringLiteral("..."), Tartalom());
  OpcioBtn->setToolTip(QStringLiteral("További opciók [ Alt+T ]"));
  auto* osszehasonlitas = new QMenu(OpcioBtn);
  // The group keeps one of the four comparison actions checked at a time, which ElozoEvek relies
  // on when it turns the checked one into a number of years.
  auto* elozoCsoport = new QActionGroup(this);
  auto elozo = [&](const QString& szoveg, int db) {
    QAction* a = osszehasonlitas->addAction(szoveg);
    a->setCheckable(true);
    elozoCsoport->addAction(a);
    // The triggered signal comes from the user's choice and not from setChecked, so code may check
    // these actions without starting ElozoEvValasztas again.
    connect(a, &QAction::triggered, this, [this, db] { ElozoEvValasztas(db); });
    return a;
  };
  MenuElozo1ev = elozo(QStringLiteral("Előző tárgyév megjelenítése"), 1);
  MenuElozo2ev = elozo(QStringLiteral("Előző 2 tárgyév megjelenítése"), 2);
  MenuElozo3ev = elozo(QStringLiteral("Előző 3 tárgyév megjelenítése"), 3);
  osszehasonlitas->addSeparator();
  MenuNoElozoEv = elozo(QStringLiteral("Összehasonlítás kikapcsolása"), 0);
  MenuNoElozoEv->setChecked(true);
  OpcioBtn->setMenu(osszehasonlitas);
  auto* opcioAkcio = new QAction(this);
  // The shortcut sits on an action of the window, because the button shows only "..." and has no
  // mnemonic of its own.
  opcioAkcio->setShortcut(QKeySequence(Qt::ALT | Qt::Key_T));
  addAction(opcioAkcio);
  connect(opcioAkcio, &QAction::triggered, OpcioBtn, &QPushButton::showMenu);
  felso->addWidget(OpcioBtn);
  felso->addStretch();
  TartalomLayout()->addLayout(felso);
  // The quick filter stands at the right of the filter marker's row.
  auto* jelzo = new QHBoxLayout;
  VillamszuresLink = new LinkCimke(QStringLiteral("Villámszűrés:"), Tartalom());
  VillamszuresLink->setObjectName(QStringLiteral("VillamszuresLink"));
  VillamszuresLink->setToolTip(QStringLiteral("Villámszűrés típusa [ Ctrl+F4 ]"));
  DBVillamszures = new QComboBox(Tartalom());
  DBVillamszures->setObjectName(QStringLiteral("DBVillamszures"));
  DBVillamszures->setMinimumContentsLength(22);
  DBVillamszures->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  VillamszuresLink->setBuddy(DBVillamszures);
  VillamszuresTorles = new QToolButton(Tartalom());
  VillamszuresTorles->setText(QStringLiteral("X"));
  VillamszuresTorles->setToolTip(QStringLiteral("Kiválasztás törlése"));
  VillamszuresPopup = new QMenu(this);
  {
    QAction* fej = VillamszuresPopup->addAction(QStringLiteral("Egyszerűsített szűrés típusa:"));
    QFont bf = fej->font();
    bf.setBold(true);
    fej->setFont(bf);
    fej->setEnabled(false);
    auto* csoport = new QActionGroup(this);
    const std::array<std::pair<const char*, VillamTipus>, 4> tipusok{{{"Partner neve szerint", VillamTipus::PartnerNeve},
                                                                      {"Szolgáltatás/cikk neve szerint", VillamTipus::TermekNeve},
                                                                      {"Partner csoportja szerint", VillamTipus::PartnerCsoport},
                                                                      {"Szolgáltatás/cikk csoportja szerint", VillamTipus::TermekCsoport}}};
    for (const auto& [szoveg, t] : tipusok) {
      QAction* a = VillamszuresPopup->addAction(QString::fromUtf8(szoveg));
      a->setCheckable(true);
      csoport->addAction(a);
      // Stored by the enum's value, so that VillamTipusValasztas can find the action to check and
      // the text for the label.
      VillamTipusok[size_t(t)] = a;
      connect(a, &QAction::triggered, this, [this, t] { VillamTipusValasztas(t); });
    }
  }
  connect(VillamszuresLink, &LinkCimke::Kattintas, this, [this] { VillamszuresPopup->popup(QCursor::pos()); });
  auto* villamAkcio = new QAction(this);
  villamAkcio->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
  addAction(villamAkcio);
  connect(villamAkcio, &QAction::triggered, this,
          [this] { VillamszuresPopup->popup(DBVillamszures->mapToGlobal(QPoint(0, DBVillamszures->height()))); });
  // Two flags silence this handler: betoltes_ while FormShow loads, and VillamszuresSzinkron while
  // code refills the box or moves its selection. Otherwise the selection is written into the
  // filter dialog and the chart is read again.
  connect(DBVillamszures, &QComboBox::currentIndexChanged, this, [this] {
    if (!betoltes_ && !VillamszuresSzinkron) Villamszures(true);
  });
  connect(VillamszuresTorles, &QToolButton::clicked, this, [this] {
    // Going to the first entry runs the handler above, which empties the filter field and
    // refreshes; with nothing selected the click costs no query.
    if (DBVillamszures->currentIndex() > 0) DBVillamszures->setCurrentIndex(0);
  });

  SzurtLabel = new QLabel(QStringLiteral("( Szűrt lista! )"), Tartalom());
  SzurtLabel->setStyleSheet(QStringLiteral("color: #C00000; font-weight: bold"));
  SzuresKiLink = new QLabel(QStringLiteral("<a href=\"ki\">Szűrés kikapcsolása</a>"), Tartalom());
  connect(SzuresKiLink, &QLabel::linkActivated, this, &TGrafikonKimutForm::SzuresKiActExecute);
  jelzo->addWidget(SzurtLabel);
  jelzo->addWidget(SzuresKiLink);
  jelzo->addStretch();
  jelzo->addWidget(VillamszuresLink);
  jelzo->addWidget(DBVillamszures);
  jelzo->addWidget(VillamszuresTorles);
  TartalomLayout()->addLayout(jelzo);
  SzurtLabel->hide();
  SzuresKiLink->hide();

  Nezet3DMegjegyzes = new QLabel(
      QStringLiteral("A 3D megjelenítéshez szükséges OpenGL ezen a számítógépen nem érhető el, ezért a grafikon síkban látható."),
      Tartalom());
  Nezet3DMegjegyzes->setObjectName(QStringLiteral("Nezet3DMegjegyzes"));
  Nezet3DMegjegyzes->setWordWrap(true);
  Nezet3DMegjegyzes->hide();
  TartalomLayout()->addWidget(Nezet3DMegjegyzes);
  // The flat chart is the first page of this stack. The page of the 3D bars is added by
  // Grafikon3DEpitese when they are first shown.
  Nezetek = new QStackedWidget(Tartalom());
  DBChart1 = new QChartView(Nezetek);
  DBChart1->setObjectName(QStringLiteral("DBChart1"));
  DBChart1->setRenderHint(QPainter::Antialiasing);
  DBChart1->setMinimumSize(600, 300);
  DBChart1->chart()->setBackgroundBrush(QColor(0xF4F4F0));
  DBChart1->chart()->legend()->setAlignment(Qt::AlignBottom);
  DBChart1->chart()->legend()->hide();
  // Axis numbers in the program's own number form, as SzamFormaz writes them: "15 000".
  DBChart1->chart()->setLocalizeNumbers(true);
  DBChart1->chart()->setLocale(SzamLocale());
  XTengely = new QBarCategoryAxis(DBChart1->chart());
  YTengely = new QValueAxis(DBChart1->chart());
  DBChart1->chart()->addAxis(XTengely, Qt::AlignBottom);
  DBChart1->chart()->addAxis(YTengely, Qt::AlignLeft);
  // The value marks are separate graphics items and do not follow the chart's layout, so they are
  // placed again when the plot area moves or changes size.
  connect(DBChart1->chart(), &QChart::plotAreaChanged, this, [this] { ErtekCimkekIgazitasa(); });
  // The filter goes on the viewport because a graphics view receives its mouse events there.
  DBChart1->viewport()->installEventFilter(this);
  Nezetek->addWidget(DBChart1);
  TartalomLayout()->addWidget(Nezetek, 1);
  SorozatPopup = new QMenu(this);
  SorozatPopup->setObjectName(QStringLiteral("SorozatPopup"));

  NezetBtn = Gomb(QStringLiteral("NezetBtn"), QStringLiteral("&Nézet"));
  auto* nezet = new QMenu(NezetBtn);
  Menu3D = nezet->addAction(QStringLiteral("3D megjelenítés"));
  Menu3D->setCheckable(true);
  Menu3D->setChecked(true);
  connect(Menu3D, &QAction::triggered, this, [this](bool be) {
    if (!betoltes_) Nezet3DBeallitas(be);
  });
  QMenu* cimkek = nezet->addMenu(QStringLiteral("Eredmény típusa"));
  auto* markCsoport = new QActionGroup(this);
  MarkErtek = cimkek->addAction(QStringLiteral("Érték"));
  MarkSzazalek = cimkek->addAction(QStringLiteral("Százalék"));
  for (QAction* a : {MarkErtek, MarkSzazalek}) {
    a->setCheckable(true);
    markCsoport->addAction(a);
    // Values and percentages come from the points already read, so switching between them needs a
    // rebuild but no query.
    connect(a, &QAction::triggered, this, [this] { SorozatokEpitese(); });
  }
  MarkErtek->setChecked(true);
  QMenu* stilus = nezet->addMenu(QStringLiteral("Stílus"));
  auto* stilusCsoport = new QActionGroup(this);
  auto stilusAkcio = [&](const QString& szoveg, Stilus s) {
    QAction* a = stilus->addAction(szoveg);
    a->setCheckable(true);
    stilusCsoport->addAction(a);
    connect(a, &QAction::triggered, this, [this, s] { StilusValasztas(s); });
    return a;
  };
  StilusOszlop = stilusAkcio(QStringLiteral("Oszlop"), Stilus::Oszlop);
  StilusVonal = stilusAkcio(QStringLiteral("Vonal"), Stilus::Vonal);
  StilusTerulet = stilusAkcio(QStringLiteral("Terület"), Stilus::Terulet);
  StilusKor = stilusAkcio(QStringLiteral("Kör"), Stilus::Kor);
  StilusOszlop->setChecked(true);
  nezet->addSeparator();
  nezet->addAction(QStringLiteral("Alapértelmezett beállítások visszaállítása"), this,
                   &TGrafikonKimutForm::AlapertelmezesVisszaallitasa);
  NezetBtn->setMenu(nezet);

  SzuresBtn = Gomb(QStringLiteral("SzuresBtn"), QStringLiteral("Szűrés [F4]"), QKeySequence(Qt::Key_F4));
  NyomtatasBtn = Gomb(QStringLiteral("NyomtatasBtn"), QStringLiteral("Nyomtatás [F9]"), QKeySequence(Qt::Key_F9), QStringLiteral("Nyomtatas"));
  ExportBtn = Gomb(QStringLiteral("ExportBtn"), QStringLiteral("Exportálás [Shift+F9]"), QKeySequence(Qt::SHIFT | Qt::Key_F9));
  auto* export_ = new QMenu(ExportBtn);
  QAction* masol = export_->addAction(QStringLiteral("Grafikon másolása vágólapra"), this, &TGrafikonKimutForm::GrafikonMasolas);
  masol->setShortcut(QKeySequence::Copy);
  // Adding it to the window as well lets the copy shortcut work while the menu is closed.
  addAction(masol);
  export_->addAction(QStringLiteral("Grafikon mentése képként"), this, &TGrafikonKimutForm::KepMentes);
  ExportBtn->setMenu(export_);
  FrissitesBtn = Gomb(QStringLiteral("FrissitesBtn"), QStringLiteral("Frissítés [F5]"), QKeySequence(Qt::Key_F5));
  BezarasBtn = Gomb(QStringLiteral("BezarasBtn"), QStringLiteral("Bezárás [Esc]"), QKeySequence(), QStringLiteral("Bezaras"));
  connect(SzuresBtn, &QPushButton::clicked, this, &TGrafikonKimutForm::SzuresActExecute);
  connect(NyomtatasBtn, &QPushButton::clicked, this, &TGrafikonKimutForm::NyomtatasActExecute);
  connect(FrissitesBtn, &QPushButton::clicked, this, &TGrafikonKimutForm::FrissitActExecute);
  connect(BezarasBtn, &QPushButton::clicked, this, &QDialog::reject);

  connect(ListaCombo, &QComboBox::currentIndexChanged, this, [this] {
    if (!betoltes_) GenerateQuery();
  });
  connect(EvCombo, &QComboBox::currentIndexChanged, this, [this] {
    if (!betoltes_) GenerateQuery();
  });
  connect(BontasCombo, &QComboBox::currentIndexChanged, this, [this] {
    // With the yearly breakdown a chosen year and a comparison with earlier years have no role, so
    // their controls are hidden. The comparison is switched off before the query, so later calls
    // of ElozoEvek give 0 as well.
    const bool eves = BontasCombo->currentText() == QStringLiteral("Éves");
    EvCombo->setVisible(!eves);
    EvLabel->setVisible(!eves);
    OpcioBtn->setVisible(!eves);
    if (eves && !MenuNoElozoEv->isChecked()) {
      MenuNoElozoEv->setChecked(true);
      DBChart1->chart()->legend()->hide();
    }
    if (!betoltes_) GenerateQuery();
  });

  // The dialog lives as long as the window, so its conditions last from one opening to the next.
  // The table name copied here is the one known at construction; GrafikonKimutMegnyitas sets it
  // again on both.
  Szures = new TGrafikonSzuresForm(this);
  Szures->ForrasTabla = ForrasTabla;
  // Until the user sizes it: twelve month names side by side without being cut.
  resize(900, 560);
}

TGrafikonKimutForm::~TGrafikonKimutForm() = default;

QString TGrafikonKimutForm::Regi(const QString& nev, const QString& alap) const { return RegistryOlvas(1, kSzekcio, nev, alap); }
void TGrafikonKimutForm::Ir(const QString& nev, const QString& ertek) const { RegistryIr(1, kSzekcio, nev, ertek); }

// The result counts slots back from slot 3: with 2, the slots 1, 2 and 3 are read and drawn.
int TGrafikonKimutForm::ElozoEvek() const {
  if (MenuElozo3ev->isChecked()) return 3;
  if (MenuElozo2ev->isChecked()) return 2;
  if (MenuElozo1ev->isChecked()) return 1;
  return 0;
}

TGrafikonKimutForm::Stilus TGrafikonKimutForm::AktualisStilus() const {
  if (StilusKor->isChecked()) return Stilus::Kor;
  if (StilusVonal->isChecked()) return Stilus::Vonal;
  if (StilusTerulet->isChecked()) return Stilus::Terulet;
  return Stilus::Oszlop;
}

// Lists the years that occur in the source table in ascending order and selects the last, the
// newest. ForrasTabla goes into the SQL as text, so it must be a plain table name.
void TGrafikonKimutForm::EvekFeltoltese() {
  EvCombo->clear();
  if (auto q = DataModule1().MainConnection.select(QStringLiteral("select distinct(year(kelt)) ev from ") + ForrasTabla +
                                                   QStringLiteral(" where tipusinfo<>'F' order by 1")))
    while (q->next())
      if (!q->value(0).isNull()) EvCombo->addItem(QString::number(q->value(0).toInt()));
  // With no rows, or after a failed select, the current year stands in, so that the year box has a
  // number for GenerateQuery to read.
  if (EvCombo->count() == 0) EvCombo->addItem(QString::number(QDate::currentDate().year()));
  EvCombo->setCurrentIndex(EvCombo->count() - 1);
}

// Restores the settings in an order that matters: style and breakdown come before the comparison,
// which depends on both, and the quick filter type comes before the query. Most keys end in the
// table's name, so each source table keeps its own choices; the series colours have no such ending
// and are shared.
void TGrafikonKimutForm::FormShow() {
  betoltes_ = true;
  const QString t = QStringLiteral(" ") + ForrasTabla;
  EvekFeltoltese();
  QString lista = Regi(QStringLiteral("Lista") + t, QString());
  if (lista.isEmpty())
    lista = BeallitasOlvas(QStringLiteral("Bruttóár használat"), QStringLiteral("0")) == QLatin1String("1")
                ? QStringLiteral("Bruttó árbevétel")
                : QStringLiteral("Nettó árbevétel");
  ListaCombo->setCurrentIndex(qMax(0, ListaCombo->findText(lista)));
  const int bontas = BontasCombo->findText(Regi(QStringLiteral("Bontás") + t, QStringLiteral("Havi")));
  // findText gives -1 for a saved text that is no longer in the list; the third entry is then
  // taken.
  BontasCombo->setCurrentIndex(bontas < 0 ? 2 : bontas);
  (Regi(QStringLiteral("Mark") + t, QStringLiteral("smsValue")) == QLatin1String("smsValue") ? MarkErtek : MarkSzazalek)->setChecked(true);
  for (int i = 0; i < 4; ++i) {
    SorozatSzinek[i] = SzinSzovegbol(Regi(QString::fromLatin1(kEvNevek[i]) + QStringLiteral(" Color"), QString()), kPaletta[kAlapSzinek[i]]);
    SorozatCimkek[i] = Regi(QString::fromLatin1(kEvNevek[i]) + QStringLiteral(" MarkOn") + t, QStringLiteral("1")) == QLatin1String("1");
  }
  Menu3D->setChecked(Regi(QStringLiteral("3D") + t, QStringLiteral("1")) == QLatin1String("1"));
  SzinenkentPont = Regi(QStringLiteral("ColorEachPoint") + t, QStringLiteral("1")) == QLatin1String("1");
  const QString stilus = Regi(QStringLiteral("Stilus") + t, QStringLiteral("OSZLOP"));
  (stilus == QLatin1String("VONAL") ? StilusVonal
   : stilus == QLatin1String("TERULET") ? StilusTerulet
   : stilus == QLatin1String("KOR")     ? StilusKor
                                        : StilusOszlop)
      ->setChecked(true);
  const QString hason = Regi(QStringLiteral("Hason targyevek") + t, QStringLiteral("Targyev"));
  // A saved comparison is left out for a pie, which shows one year, and for the yearly breakdown.
  // The text "Targyev" matches none of the three and leaves the comparison as it stands.
  if (!StilusKor->isChecked() && BontasCombo->currentText() != QStringLiteral("Éves")) {
    if (hason == QLatin1String("Targyev-1")) MenuElozo1ev->setChecked(true);
    if (hason == QLatin1String("Targyev-2")) MenuElozo2ev->setChecked(true);
    if (hason == QLatin1String("Targyev-3")) MenuElozo3ev->setChecked(true);
  }
  const QString villam = Regi(QStringLiteral("Villamszures") + t, QStringLiteral("TERMEK NEVE"));
  VillamTipusValasztas(villam == QLatin1String("PARTNER NEVE")   ? VillamTipus::PartnerNeve
                       : villam == QLatin1String("PARTNERCSOP1") ? VillamTipus::PartnerCsoport
                       : villam == QLatin1String("TERMEKCSOP1")  ? VillamTipus::TermekCsoport
                                                                 : VillamTipus::TermekNeve);
  // This query runs whatever betoltes_ says. The flag is cleared after it, so the box changes made
  // above cause no queries of their own.
  GenerateQuery();
  betoltes_ = false;
  ListaCombo->setFocus();
}

// Writes the keys FormShow reads, with the same names and codes; a change to one must be made in
// the other, or the saved value falls back to its default. The state of the filter dialog is not
// among them.
void TGrafikonKimutForm::FormClose() {
  const QString t = QStringLiteral(" ") + ForrasTabla;
  Ir(QStringLiteral("Lista") + t, ListaCombo->currentText());
  Ir(QStringLiteral("Bontás") + t, BontasCombo->currentText());
  const int elozo = ElozoEvek();
  Ir(QStringLiteral("Hason targyevek") + t, elozo == 0 ? QStringLiteral("Targyev") : QStringLiteral("Targyev-%1").arg(elozo));
  Ir(QStringLiteral("Mark") + t, MarkErtek->isChecked() ? QStringLiteral("smsValue") : QStringLiteral("smsPercent"));
  const Stilus s = AktualisStilus();
  Ir(QStringLiteral("Stilus") + t, s == Stilus::Kor       ? QStringLiteral("KOR")
                                   : s == Stilus::Vonal   ? QStringLiteral("VONAL")
                                   : s == Stilus::Terulet ? QStringLiteral("TERULET")
                                                          : QStringLiteral("OSZLOP"));
  // Indexed by the value of VillamTipus, like the queries in VillamListaToltes; the order here
  // must follow the enum, and the texts must be the ones FormShow compares with.
  static const std::array<const char*, 4> villamKodok{{"PARTNER NEVE", "TERMEK NEVE", "PARTNERCSOP1", "TERMEKCSOP1"}};
  Ir(QStringLiteral("Villamszures") + t, QString::fromLatin1(villamKodok[size_t(AktualisVillamTipus())]));
  Ir(QStringLiteral("3D") + t, LogikaiSzoveg(Menu3D->isChecked()));
  Ir(QStringLiteral("ColorEachPoint") + t, LogikaiSzoveg(SzinenkentPont));
  for (int i = 0; i < 4; ++i) {
    Ir(QString::fromLatin1(kEvNevek[i]) + QStringLiteral(" Color"), SzinSzoveg(SorozatSzinek[i]));
    Ir(QString::fromLatin1(kEvNevek[i]) + QStringLiteral(" MarkOn") + t, LogikaiSzoveg(SorozatCimkek[i]));
  }
}

// Clears the old results, then reads the shown years from the oldest to the chosen one and
// rebuilds the chart. With 2024 chosen and two earlier years, i runs from 1 to 3 and evI is 2022,
// 2023 and 2024, while ElsoEv stays 2022. Slots outside the range stay empty, and that is how the
// drawing code knows to skip them. The wait cursor must be restored on both ways out, since
// override cursors stack.
void TGrafikonKimutForm::GenerateQuery() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  SzurtLabel->hide();
  SzurtLabel->setToolTip(QString());
  SzuresLeiras.clear();
  GrafikonCim.clear();
  ElsoEv = 0;
  for (auto& s : Sorozatok) s.clear();
  const TGrafikonSzuresAdatok szures = Szures->Adatok();
  const int ev = EvCombo->currentText().toInt();
  const int elozo = BontasCombo->currentText() == QStringLiteral("Éves") ? 0 : ElozoEvek();
  bool szurt = false;
  QString hiba;
  for (int i = 3 - elozo; i <= 3; ++i) {
    const int evI = ev - (3 - i);
    if (ElsoEv == 0) ElsoEv = evI;
    TGrafikonStatEredmeny e;
    if (!GrafikonSzamlaStat(DataModule1().MainConnection, ListaCombo->currentText(), ListaCombo->currentIndex(),
                            GrafikonBontasSzovegbol(BontasCombo->currentText()), evI, ElsoEv, szures, Munkamenet().MennyisegTizedes,
                            e, &hiba)) {
      // The normal cursor returns before the message, so the user does not face a wait cursor over
      // the warning.
      QApplication::restoreOverrideCursor();
      Figyelmeztetes(QStringLiteral("A kimutatás adatainak lekérdezése nem sikerült!\n") + hiba);
      SorozatokEpitese();
      return;
    }
    Sorozatok[i] = e.pontok;
    // Title, decimals and unit are overwritten in each round, so those of the chosen year, read
    // last, remain. It is also passed ElsoEv, the first year of the range.
    GrafikonCim = e.cim;
    ErtekTizedes = e.tizedes;
    ErtekEgyseg = e.egyseg;
    szurt = e.szurt;
    // Taken once, from the chosen year, so the conditions are not listed again for the earlier
    // years.
    if (i == 3) SzuresLeiras = e.leiras;
    // The axis titles travel as dynamic properties of the chart view; SorozatokEpitese and
    // Grafikon3DEpitese read them when they draw.
    DBChart1->setProperty("balTengely", e.balTengely);
    DBChart1->setProperty("alsoTengely", e.alsoTengely);
  }
  SzurtLabel->setVisible(szurt);
  SzuresKiLink->setVisible(szurt);
  if (szurt) {
    // The closing step works on a copy, because SorozatokEpitese still needs SzuresLeiras as the
    // query gave it.
    QStringList sorok = SzuresLeiras;
    SzuresLeirasLezaras(sorok);
    SzurtLabel->setToolTip(QStringLiteral("Szűrőfeltételek:\n") + sorok.join('\n'));
  }
  SorozatokEpitese();
  QApplication::restoreOverrideCursor();
}

// Draws what GenerateQuery last stored, without touching the database, so the view, colour and
// label commands can call it freely. It clears the chart, sets the title, shows the 3D page if it
// applies, then builds the pie or the bars, lines or areas, scales the axes and adds the value
// marks. The pie returns early because it has no axes or marks of this kind.
void TGrafikonKimutForm::SorozatokEpitese() {
  QChart* c = DBChart1->chart();
  // Everything of the previous build goes: series and marks are made anew, never added to.
  for (QGraphicsSimpleTextItem* e : ErtekCimkek) delete e;
  ErtekCimkek.clear();
  // These records point to the marks just deleted. They must go before the steps below, since a
  // layout change can call ErtekCimkekIgazitasa, which walks this list.
  cimkeHelyek_.clear();
  c->removeAllSeries();
  // The two axes are the chart's own for its whole life: a refresh sets them anew.
  QBarCategoryAxis* x = XTengely;
  QValueAxis* y = YTengely;
  x->clear();
  x->setVisible(false);
  y->setVisible(false);
  QString cim = GrafikonCim;
  if (SzurtLabel->isVisible() && !SzuresLeiras.isEmpty()) {
    QStringList sorok = SzuresLeiras;
    sorok.last().chop(1);
    // The title is rich text, so the conditions are escaped: a "<" in a partner's name would
    // otherwise be read as markup.
    cim += QStringLiteral("<br><span style=\"font-size:8pt\">") + sorok.join(QStringLiteral(" ")).toHtmlEscaped() + QStringLiteral("</span>");
  }
  c->setTitle(cim);
  QFont f = c->titleFont();
  f.setPointSize(11);
  f.setBold(true);
  c->setTitleFont(f);
  const QLocale hu = SzamLocale();
  auto szam = [&](double v) { return SzamFormaz(ErtekTizedes, v); };
  const QVector<TGrafikonPont>& fo = Sorozatok[3];
  QStringList kategoriak;
  for (const auto& p : fo) kategoriak << p.cimke;
  const Stilus stilus = AktualisStilus();
  const int ev = EvCombo->currentText().toInt();
  const bool harom = Nezet3DLathato();
  Nezet3DMegjegyzes->setVisible(Menu3D->isChecked() && stilus == Stilus::Oszlop && !OpenGLElerheto());
  // The flat chart is built below even when the 3D page is shown; GrafikonKep falls back to it if
  // the 3D image comes out null.
  if (harom) {
    Grafikon3DEpitese();
    Nezetek->setCurrentWidget(Grafikon3DTarolo);
  } else {
    Nezetek->setCurrentWidget(DBChart1);
  }
  if (stilus == Stilus::Kor) {
    auto* kor = new QPieSeries(c);
    double ossz = 0;
    for (const auto& p : fo) ossz += p.ertek;
    int i = 0;
    for (const auto& p : fo) {
      // Points of zero or less get no slice but still use up a colour, so a point keeps the
      // palette colour it has as a bar: for 500, 0 and 300 the slices take colours 0 and 2.
      if (p.ertek <= 0) {
        ++i;
        continue;
      }
      // A total of zero would make the division meaningless, so the value is then written instead
      // of a share.
      const QString ertek = MarkSzazalek->isChecked() && ossz != 0 ? hu.toString(100 * p.ertek / ossz, 'f', 1) + " %"
                                                                    : szam(p.ertek) + (ErtekEgyseg.isEmpty() ? QString() : ' ' + ErtekEgyseg);
      QPieSlice* s = kor->append(p.cimke + QStringLiteral(": ") + ertek, p.ertek);
      s->setColor(kPaletta[size_t(i++) % kPaletta.size()]);
      s->setLabelVisible(SorozatCimkek[3]);
    }
    // A pie is drawn from the chosen year alone, hence the fixed slot 3.
    connect(kor, &QPieSeries::clicked, this, [this](QPieSlice*) { SorozatMenu(3, QCursor::pos()); });
    c->addSeries(kor);
    c->legend()->hide();
    return;
  }
  // One colour per bar of the chosen year: a stacked series of one set per point, each set
  // holding its own point only.
  const bool pontonkent = stilus == Stilus::Oszlop && SzinenkentPont && ElozoEvek() == 0;
  QAbstractBarSeries* oszlopok = nullptr;
  if (stilus == Stilus::Oszlop) oszlopok = pontonkent ? static_cast<QAbstractBarSeries*>(new QStackedBarSeries(c)) : new QBarSeries(c);
  std::array<QAbstractSeries*, 4> sorozatai{};
  // The slots that have data, in order. A slot's place in this list, not its number, decides where
  // its bar stands within the category.
  QList<int> latott;
  // Starting from 0 keeps the zero line inside the range: with values from 50 to 80, min stays 0.
  double max = 0, min = 0;
  for (int i = 0; i < 4; ++i) {
    if (Sorozatok[i].isEmpty()) continue;
    latott << i;
    // The click handler of the bars reads the year back from the text before the dot, so the name
    // must begin with the year.
    const QString nev = QString::number(ev - (3 - i)) + QStringLiteral(". év");
    for (const auto& p : Sorozatok[i]) {
      max = qMax(max, p.ertek);
      min = qMin(min, p.ertek);
    }
    if (oszlopok && pontonkent) {
      for (int k = 0; k < Sorozatok[i].size(); ++k) {
        auto* set = new QBarSet(Sorozatok[i].at(k).cimke);
        // For the points 5, 7 and 9 the second set holds 0, 7, 0. Stacked, the zeros take no
        // height, so each bar stands alone in the middle of its category with its own colour.
        for (int j = 0; j < Sorozatok[i].size(); ++j) set->append(j == k ? Sorozatok[i].at(k).ertek : 0.0);
        set->setColor(kPaletta[size_t(k) % kPaletta.size()]);
        set->setBorderColor(kPaletta[size_t(k) % kPaletta.size()].darker(140));
        oszlopok->append(set);
      }
      sorozatai[size_t(i)] = oszlopok;
      continue;
    }
    if (oszlopok) {
      auto* set = new QBarSet(nev);
      for (const auto& p : Sorozatok[i]) set->append(p.ertek);
      set->setColor(SorozatSzinek[i]);
      set->setBorderColor(SorozatSzinek[i].darker(140));
      oszlopok->append(set);
      // The bar sets of the shown years belong to one series, so several slots may point to the
      // same object here.
      sorozatai[size_t(i)] = oszlopok;
      continue;
    }
    auto* vonal = new QLineSeries(c);
    vonal->setName(nev);
    // The x value is the point's index, which is also the centre of its category on the bar
    // category axis.
    for (int k = 0; k < Sorozatok[i].size(); ++k) vonal->append(k, Sorozatok[i].at(k).ertek);
    if (stilus == Stilus::Vonal) {
      vonal->setColor(SorozatSzinek[i].darker(130));
      QPen pen = vonal->pen();
      pen.setWidth(3);
      vonal->setPen(pen);
      connect(vonal, &QLineSeries::clicked, this, [this, i](const QPointF&) { SorozatMenu(i, QCursor::pos()); });
      c->addSeries(vonal);
      sorozatai[size_t(i)] = vonal;
    } else {
      // The area reaches down (or up) to the zero line, also for negative months.
      auto* nulla = new QLineSeries(c);
      // The lower edge gets the same x positions as the upper one, so the area closes straight
      // down at both ends.
      for (int k = 0; k < Sorozatok[i].size(); ++k) nulla->append(k, 0);
      auto* terulet = new QAreaSeries(vonal, nulla);
      terulet->setName(nev);
      QColor szin = SorozatSzinek[i];
      szin.setAlpha(200);
      terulet->setBrush(szin);
      terulet->setPen(QPen(SorozatSzinek[i].darker(140)));
      connect(terulet, &QAreaSeries::clicked, this, [this, i](const QPointF&) { SorozatMenu(i, QCursor::pos()); });
      c->addSeries(terulet);
      sorozatai[size_t(i)] = terulet;
    }
  }
  if (oszlopok) {
    oszlopok->setLabelsVisible(false);  // the marks are our own (below)
    connect(oszlopok, &QAbstractBarSeries::clicked, this, [this, ev, pontonkent](int, QBarSet* set) {
      // The year of the clicked set becomes a slot: with 2024 chosen, "2022. év" gives 3 - (2024 -
      // 2022) = 1. With one colour per point the set is named after the point and not the year, so
      // slot 3 is given directly.
      SorozatMenu(pontonkent ? 3 : qBound(0, 3 - (ev - set->label().section('.', 0, 0).toInt()), 3), QCursor::pos());
    });
    // An empty bar series is not added, so a result without data reaches the return below and the
    // axes stay hidden.
    if (oszlopok->count() > 0) c->addSeries(oszlopok);
  }
  if (c->series().isEmpty()) return;
  x->append(kategoriak);
  x->setTitleText(DBChart1->property("alsoTengely").toString());
  x->setVisible(true);
  y->setVisible(true);
  // Negative months (cancellations) reach below the zero line.
  y->setRange(min < 0 ? min * 1.12 : 0, max <= 0 ? (min < 0 ? 0 : 1) : max * 1.12);
  // The range set above leaves 12 percent beyond the extremes for the marks: a largest value of
  // 1000 gives 1120 before rounding, and data without a value other than zero gets 0 to 1. The
  // rounding may change the tick count, so it has to come before the whole-step check that reads
  // it.
  y->applyNiceNumbers();
  // Two decimals give "%.2f". For whole numbers the check below widens a fine scale: 0 to 1.5 with
  // 4 ticks has steps of 0.5, so the range becomes 0 to 3 with steps of 1.
  y->setLabelFormat(ErtekTizedes > 0 ? QStringLiteral("%.") + QString::number(ErtekTizedes) + 'f' : QStringLiteral("%.0f"));
  // Whole values go in whole steps: a smaller step would print the same label twice.
  if (ErtekTizedes == 0 && (y->max() - y->min()) / qMax(1, y->tickCount() - 1) < 1)
    y->setRange(qMin(0.0, std::floor(y->min())), qMin(0.0, std::floor(y->min())) + qMax(1, y->tickCount() - 1));
  y->setTitleText(DBChart1->property("balTengely").toString());
  // A series can be attached to an axis only after both belong to the chart, so this loop follows
  // the adding of the series.
  for (QAbstractSeries* s : c->series()) {
    s->attachAxis(x);
    s->attachAxis(y);
  }
  // With a single year the colours carry no year, so the legend is shown for comparisons only.
  c->legend()->setVisible(ElozoEvek() > 0);

  // Value marks: each series' own, as values or as the point's share of its series' total.
  QFont betu = c->font();
  betu.setPointSize(8);
  const int n = int(latott.size());
  for (int j = 0; j < n; ++j) {
    const int i = latott.at(j);
    if (!SorozatCimkek[size_t(i)]) continue;
    double ossz = 0;
    // Absolute values keep the shares meaningful with cancellations: 300 and -100 add up to 400
    // and show 75.0 % and -25.0 %. A total of 0 is written as "0 %".
    for (const auto& p : Sorozatok[i]) ossz += std::abs(p.ertek);
    for (int k = 0; k < Sorozatok[i].size(); ++k) {
      const double v = Sorozatok[i].at(k).ertek;
      const QString szoveg =
          MarkSzazalek->isChecked() ? (ossz != 0 ? hu.toString(100 * v / ossz, 'f', 1) : QStringLiteral("0")) + QStringLiteral(" %") : szam(v);
      // A bar of several years stands in its own part of the category.
      const double hely = oszlopok && !pontonkent ? k - 0.25 + (j + 0.5) * 0.5 / n : k;
      auto* e = new QGraphicsSimpleTextItem(szoveg, c);
      e->setFont(betu);
      e->setZValue(20);
      ErtekCimkek << e;
      // The mark keeps its series and its point in chart values, so it can be placed again after a
      // resize without another build.
      cimkeHelyek_ << CimkeHely{e, sorozatai[size_t(i)], QPointF(hely, v)};
    }
  }
  // The plot area may not change during a rebuild, in which case no signal would place the new
  // marks.
  ErtekCimkekIgazitasa();
}

// Converts the point of each mark to a pixel position and centres the text on it, 2 pixels above
// the point, or 2 pixels below it for a negative value, so the text stays outside the bar.
void TGrafikonKimutForm::ErtekCimkekIgazitasa() {
  QChart* c = DBChart1->chart();
  for (const CimkeHely& h : cimkeHelyek_) {
    // mapToPosition needs a series that is part of this chart, so a mark whose series is gone is
    // passed over.
    if (!h.sorozat || !c->series().contains(h.sorozat)) continue;
    const QPointF p = c->mapToPosition(h.pont, h.sorozat);
    const QRectF r = h.elem->boundingRect();
    h.elem->setPos(p.x() - r.width() / 2, h.pont.y() < 0 ? p.y() + 2 : p.y() - r.height() - 2);
  }
}

// Answers whether 3D bars can be drawn, by really making an OpenGL context current on an offscreen
// surface. The answer is computed at the first call and kept for the whole run, so a later change
// of the environment variable has no effect. Setting that variable, even to an empty value, turns
// 3D off.
bool TGrafikonKimutForm::OpenGLElerheto() {
  static const bool van = [] {
    if (qEnvironmentVariableIsSet("BRENVIK_NO_OPENGL")) return false;
    // The offscreen platform has no screen for the 3D view's window: with an X display in the
    // environment it still makes a context, and building the 3D bars on it crashes.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) return false;
    QOffscreenSurface felulet;
    felulet.create();
    QOpenGLContext k;
    if (!felulet.isValid() || !k.create() || !k.makeCurrent(&felulet)) return false;
    // Releases the trial context before it and its surface are destroyed at the end of the block.
    k.doneCurrent();
    return true;
  }();
  return van;
}

bool TGrafikonKimutForm::Nezet3DLathato() const {
  // 3D bars stand for bars only: lines, areas and the pie stay flat.
  return Menu3D->isChecked() && AktualisStilus() == Stilus::Oszlop && OpenGLElerheto();
}

namespace {
// Numbers of the 3D value axis with the Hungarian thousands grouping.
class MagyarSzamTengely : public QValue3DAxisFormatter {
 public:
  explicit MagyarSzamTengely(int tizedes) : tizedes_(tizedes) {}
  // The graph makes its own copies of the formatter through this call, so the number of decimals
  // must be handed on.
  QValue3DAxisFormatter* createNewInstance() const override { return new MagyarSzamTengely(tizedes_); }
  QString stringForValue(qreal value, const QString&) const override { return SzamFormaz(tizedes_, value); }

 private:
  int tizedes_;
};
}  // namespace

// Creates the 3D graph and its container at the first call, then only replaces the series and the
// axis settings. SorozatokEpitese calls it only when Nezet3DLathato holds, so it may count on
// OpenGL being available.
void TGrafikonKimutForm::Grafikon3DEpitese() {
  if (!Grafikon3D) {
    Grafikon3D = new Q3DBars;
    Grafikon3D->setShadowQuality(QAbstract3DGraph::ShadowQualityNone);
    Grafikon3D->activeTheme()->setType(Q3DTheme::ThemeQt);
    Grafikon3D->scene()->activeCamera()->setCameraPreset(Q3DCamera::CameraPresetFrontHigh);
    // The graph is a window, not a widget; the container lets it stand as a page in Nezetek and
    // takes ownership of it.
    Grafikon3DTarolo = QWidget::createWindowContainer(Grafikon3D, Nezetek);
    Grafikon3DTarolo->setObjectName(QStringLiteral("Grafikon3D"));
    Grafikon3DTarolo->setMinimumSize(600, 300);
    Nezetek->addWidget(Grafikon3DTarolo);
  }
  for (QBar3DSeries* s : Grafikon3D->seriesList()) {
    Grafikon3D->removeSeries(s);
    // After removal the graph no longer owns the series, so it is deleted here.
    delete s;
  }
  // One row per shown year, one column per point of the axis.
  const int ev = EvCombo->currentText().toInt();
  auto* sorozat = new QBar3DSeries;
  auto* adatok = new QBarDataArray;
  QStringList evek, oszlopok;
  QList<QColor> szinek;
  for (const auto& p : Sorozatok[3]) oszlopok << p.cimke;
  for (int i = 0; i < 4; ++i) {
    if (Sorozatok[i].isEmpty()) continue;
    auto* sor = new QBarDataRow;
    for (const auto& p : Sorozatok[i]) sor->append(QBarDataItem(float(p.ertek)));
    // The rows, the year names and the colours grow together and skip the same empty slots, so a
    // row's index fits all three.
    adatok->append(sor);
    evek << QString::number(ev - (3 - i)) + QStringLiteral(". év");
    szinek << SorozatSzinek[i];
  }
  // The data proxy takes over the array and its rows, so nothing of them is deleted here.
  sorozat->dataProxy()->resetArray(adatok, evek, oszlopok);
  if (SzinenkentPont && ElozoEvek() == 0) {
    // Every bar its own colour: the palette along the bars' heights.
    QLinearGradient g(0, 0, 1, 100);
    // Six stops at 0, 0.2, 0.4, 0.6, 0.8 and 1 take kPaletta[5] to kPaletta[10]. The colour
    // follows the height within the value range, so bars of equal height look the same.
    for (int k = 0; k < 6; ++k) g.setColorAt(k / 5.0, kPaletta[size_t(5 + k)]);
    sorozat->setColorStyle(Q3DTheme::ColorStyleRangeGradient);
    sorozat->setBaseGradient(g);
  } else {
    sorozat->setColorStyle(Q3DTheme::ColorStyleUniform);
    sorozat->setRowColors(szinek);
  }
  sorozat->setItemLabelFormat(QStringLiteral("@rowLabel, @colLabel: @valueLabel"));
  Grafikon3D->addSeries(sorozat);
  // Negative months (cancellations) reach below the floor.
  float also = 0, felso = 0;
  for (const QBarDataRow* sor : *sorozat->dataProxy()->array())
    for (const QBarDataItem& e : *sor) {
      also = qMin(also, e.value());
      felso = qMax(felso, e.value());
    }
  // The same 12 percent margin as on the flat chart; when no value is above zero the top is 1, so
  // the range is not empty even for zeros.
  Grafikon3D->valueAxis()->setRange(also < 0 ? also * 1.12f : 0.0f, felso > 0 ? felso * 1.12f : 1.0f);
  // A new formatter is set because the decimals may differ from one measure to the next; the axis
  // deletes the one it had.
  Grafikon3D->valueAxis()->setFormatter(new MagyarSzamTengely(ErtekTizedes));
  Grafikon3D->valueAxis()->setTitle(DBChart1->property("balTengely").toString());
  Grafikon3D->valueAxis()->setTitleVisible(true);
}

void TGrafikonKimutForm::Nezet3DBeallitas(bool be) {
  // Needed for calls from code; when the call comes from the menu the action already has this
  // state, and setChecked does not send triggered again.
  Menu3D->setChecked(be);
  SorozatokEpitese();
}

void TGrafikonKimutForm::AutomatikusSzinek() {
  SzinenkentPont = true;
  SorozatokEpitese();
}

void TGrafikonKimutForm::EgySzinHasznalata() {
  const size_t i = size_t(qBound(0, KattintottSorozat, 3));
  // Cancelling the colour dialog gives no value, and then both the colour and the automatic
  // colouring stay as they were.
  if (const auto c = platform::DialogService::instance().color(SorozatSzinek[i])) {
    SzinenkentPont = false;
    SorozatSzinek[i] = *c;
    SorozatokEpitese();
  }
}

void TGrafikonKimutForm::ElozoEvValasztas(int db) {
  if (db > 0 && StilusKor->isChecked()) {
    // By the time this runs, the group has already moved the check to the chosen entry, so it is
    // moved back before the message.
    MenuNoElozoEv->setChecked(true);
    Figyelmeztetes(QStringLiteral("Ez a funkció kördiagram esetén nem elérhető!"));
    return;
  }
  (db == 0 ? MenuNoElozoEv : db == 1 ? MenuElozo1ev : db == 2 ? MenuElozo2ev : MenuElozo3ev)->setChecked(true);
  if (db == 0) {
    // The title only changes its range: nothing is read again.
    for (int i = 0; i < 3; ++i) Sorozatok[i].clear();
    // The title is cut at its first "(" and the chosen year put in brackets: "X (…)" becomes "X
    // (2024)". A title without a bracket is left alone.
    const int p = GrafikonCim.indexOf('(');
    if (p >= 0) GrafikonCim = GrafikonCim.left(p) + '(' + EvCombo->currentText() + ')';
    SorozatokEpitese();
    return;
  }
  if (!betoltes_) GenerateQuery();
}

void TGrafikonKimutForm::StilusValasztas(Stilus s) {
  (s == Stilus::Kor ? StilusKor : s == Stilus::Vonal ? StilusVonal : s == Stilus::Terulet ? StilusTerulet : StilusOszlop)->setChecked(true);
  if (s == Stilus::Kor) {
    // A pie draws only slot 3, so the comparison goes off first, which also clears the earlier
    // years and shortens the title.
    if (ElozoEvek() > 0) ElozoEvValasztas(0);
    // The pie has no legend and its names stand in the slice labels, so these are switched on even
    // if the user had hidden them for another style.
    SorozatCimkek[3] = true;
  }
  SorozatokEpitese();
}

// Resets the view and colours, but not the measure, the period or the filter. The settings are
// changed first and the chart is then redrawn by StilusValasztas, since setChecked alone redraws
// nothing.
void TGrafikonKimutForm::AlapertelmezesVisszaallitasa() {
  if (ElozoEvek() > 0) ElozoEvValasztas(0);
  Menu3D->setChecked(true);
  SorozatCimkek.fill(true);
  for (int i = 0; i < 4; ++i) SorozatSzinek[i] = kPaletta[kAlapSzinek[i]];
  MarkErtek->setChecked(true);
  SzinenkentPont = true;
  StilusValasztas(Stilus::Oszlop);
}

void TGrafikonKimutForm::SzuresActExecute() {
  if (platform::DialogService::instance().modal(*Szures) != QDialog::Accepted) return;
  // The quick filter box is brought into line with the confirmed dialog without starting its
  // handler, so a single query follows.
  VillamszuresSzuresbol();
  GenerateQuery();
}

void TGrafikonKimutForm::SzuresKiActExecute() {
  Szures->SzuresTorlese();
  // The flag keeps the box's handler from writing to the dialog just cleared and from starting a
  // second query.
  VillamszuresSzinkron = true;
  DBVillamszures->setCurrentIndex(0);
  VillamszuresSzinkron = false;
  GenerateQuery();
}

bool TGrafikonKimutForm::eventFilter(QObject* o, QEvent* e) {
  // A click on the chart's background opens the view menu; a click on a series its own menu.
  if (o == DBChart1->viewport()) {
    if (e->type() == QEvent::MouseButtonPress) sorozatKattintas_ = false;
    if (e->type() == QEvent::MouseButtonRelease) {
      const QPoint hol = QCursor::pos();
      // The zero timer lets the chart handle the release first. If that was a click on a series,
      // SorozatMenu has set sorozatKattintas_ by then and the view menu stays closed. The position
      // is taken now, because the cursor may move before the timer runs.
      QTimer::singleShot(0, this, [this, hol] {
        if (!sorozatKattintas_ && NezetBtn->menu()) NezetBtn->menu()->popup(hol);
      });
    }
  }
  // The event is passed on, since the chart needs it to recognise clicks on its series.
  return TAblak::eventFilter(o, e);
}

// Rebuilds the popup for the clicked series. The slot is kept in KattintottSorozat because the
// chosen action runs later and the colour functions read it from there.
void TGrafikonKimutForm::SorozatMenu(int sorozat, const QPoint& hol) {
  sorozatKattintas_ = true;
  KattintottSorozat = qBound(0, sorozat, 3);
  SorozatPopup->clear();
  const size_t i = size_t(KattintottSorozat);
  const bool lathato = SorozatCimkek[i];
  SorozatPopup->addAction(lathato ? QStringLiteral("Eredmény elrejtése") : QStringLiteral("Eredmény megjelenítése"), this,
                          [this, i, lathato] {
                            SorozatCimkek[i] = !lathato;
                            SorozatokEpitese();
                          });
  // Slices take their colours from the palette in turn, so a pie offers no colour choice.
  if (AktualisStilus() != Stilus::Kor) {
    auto szinValasztas = [this] {
      if (const auto c = platform::DialogService::instance().color(SorozatSzinek[size_t(KattintottSorozat)])) {
        SorozatSzinek[size_t(KattintottSorozat)] = *c;
        SorozatokEpitese();
      }
    };
    // In a comparison a colour stands for a year, so one colour per point is not offered;
    // SzinenkentPont keeps its value for when the comparison is off.
    if (ElozoEvek() > 0) {
      SorozatPopup->addAction(QStringLiteral("Szín választása"), this, szinValasztas);
    } else {
      QMenu* szin = SorozatPopup->addMenu(QStringLiteral("Szín választása"));
      auto* csoport = new QActionGroup(szin);
      QAction* auto_ = szin->addAction(QStringLiteral("Automatikus (több szín használata)"), this,
                                      [this] { AutomatikusSzinek(); });
      QAction* egy = szin->addAction(QStringLiteral("Egy megadott szín használata"), this, [this] { EgySzinHasznalata(); });
      for (QAction* a : {auto_, egy}) {
        a->setCheckable(true);
        csoport->addAction(a);
      }
      (SzinenkentPont ? auto_ : egy)->setChecked(true);
    }
  }
  SorozatPopup->popup(hol);
}

void TGrafikonKimutForm::FrissitActExecute() {
  // Passing false writes the quick selection into the dialog without a query, so the refresh runs
  // just one.
  Villamszures(false);
  GenerateQuery();
}

TGrafikonKimutForm::VillamTipus TGrafikonKimutForm::AktualisVillamTipus() const { return villamTipus_; }

// Fills the quick filter box for the current type. Each entry carries its record's id as data, and
// the first entry carries 0, which means no filter. If the select fails, only that first entry
// remains.
void TGrafikonKimutForm::VillamListaToltes() {
  static const std::array<const char*, 4> lekerdezesek{
      {"select id, szlanev as megnevezes from ugyfel where torolt is null order by szlanev",
       "select id, megnevezes from termek where torolt is null order by megnevezes",
       "select id, megnevezes from csoportok where torolt is null and tipus='P' order by megnevezes",
       "select id, megnevezes from csoportok where torolt is null and tipus='T' order by megnevezes"}};
  // The earlier value is put back, not simply false, so a caller that has already silenced the box
  // keeps it silent.
  const bool regi = VillamszuresSzinkron;
  VillamszuresSzinkron = true;
  DBVillamszures->clear();
  DBVillamszures->addItem(QStringLiteral("<Nincs megadva>"), 0);
  if (auto q = DataModule1().MainConnection.select(QString::fromLatin1(lekerdezesek[size_t(AktualisVillamTipus())])))
    while (q->next()) DBVillamszures->addItem(q->value(1).toString(), q->value(0).toInt());
  VillamszuresSzinkron = regi;
}

void TGrafikonKimutForm::VillamTipusValasztas(VillamTipus t) {
  // Clearing a selection is a change made while the previous type still holds: its field in
  // the dialog is emptied and the chart refreshed before the new type takes over.
  if (DBVillamszures->currentIndex() > 0) DBVillamszures->setCurrentIndex(0);
  villamTipus_ = t;
  VillamTipusok[size_t(t)]->setChecked(true);
  VillamListaToltes();
  QString felirat = VillamTipusok[size_t(t)]->text();
  // "Partner neve szerint" becomes the label "Partner neve:".
  felirat.remove(QStringLiteral(" szerint")).remove('&');
  VillamszuresLink->setText(felirat + ':');
}

void TGrafikonKimutForm::VillamValasztas(int id) {
  const bool regi = VillamszuresSzinkron;
  VillamszuresSzinkron = true;
  // An id not in the list gives -1 from findData, which becomes the first entry, no filter.
  DBVillamszures->setCurrentIndex(qMax(0, DBVillamszures->findData(id)));
  VillamszuresSzinkron = regi;
}

// Carries the quick selection into the fields of the filter dialog, since GenerateQuery takes its
// conditions from there alone. Id 0 empties the field of the current type; fields of the other
// types are not touched.
void TGrafikonKimutForm::Villamszures(bool frissit) {
  const int id = DBVillamszures->currentData().toInt();
  const VillamTipus t = AktualisVillamTipus();
  if (t == VillamTipus::PartnerNeve || t == VillamTipus::TermekNeve) {
    const bool partner = t == VillamTipus::PartnerNeve;
    (partner ? Szures->PartnerMod : Szures->TermekMod)->setCurrentIndex(id > 0 ? 3 : 0);
    (partner ? Szures->Partnernev : Szures->Termeknev)->setText(id > 0 ? DBVillamszures->currentText() : QString());
    (partner ? Szures->PartnerID : Szures->TermekID) = qMax(0, id);
  } else {
    QListWidget* lista = t == VillamTipus::PartnerCsoport ? Szures->Partnercsop1CLB : Szures->Termekcsop1CLB;
    TSzuresCsopArray& tomb = t == VillamTipus::PartnerCsoport ? Szures->PartnercsopLista : Szures->TermekcsopLista;
    Szures->SzimplaCheckBoxFeltoltesEljaras(lista);
    // Marks the chosen group and unmarks the others; id 0 matches none, which clears the whole
    // list. The array is changed before it is passed on together with the list widget.
    for (TSzuresCsopRecord& r : tomb) r.Bejelolt = id > 0 && r.Ertek == QString::number(id);
    SzuresCsopAllapotIr(tomb, lista);
  }
  if (frissit) GenerateQuery();
}

// The way back, from the dialog to the box. The box can show one record, so a partner or product
// counts only in mode 3 with an id, and groups only when exactly one is ticked; two ticked groups
// leave the box at no filter while the dialog keeps both.
void TGrafikonKimutForm::VillamszuresSzuresbol() {
  const VillamTipus t = AktualisVillamTipus();
  int id = 0;
  if (t == VillamTipus::PartnerNeve || t == VillamTipus::TermekNeve) {
    const bool partner = t == VillamTipus::PartnerNeve;
    const int dialogId = partner ? Szures->PartnerID : Szures->TermekID;
    if (dialogId > 0 && (partner ? Szures->PartnerMod : Szures->TermekMod)->currentIndex() == 3) id = dialogId;
  } else {
    const TSzuresCsopArray& tomb = t == VillamTipus::PartnerCsoport ? Szures->PartnercsopLista : Szures->TermekcsopLista;
    QList<int> jelolt;
    for (const TSzuresCsopRecord& r : tomb)
      if (r.Bejelolt) jelolt << r.Ertek.toInt();
    if (jelolt.size() == 1) id = jelolt.first();
  }
  // An entry the list does not hold yet: the list is read again once.
  if (id > 0 && DBVillamszures->findData(id) < 0) VillamListaToltes();
  VillamValasztas(id);
}

QString TGrafikonKimutForm::GetGrafikonDocumentName() const { return FajlnevTisztitas(GrafikonCim); }

// Draws the shown view at its screen size times `szorzo`: 800 by 400 with 2 gives 1600 by 800. The
// white background applies to the flat chart only.
QImage TGrafikonKimutForm::GrafikonKep(double szorzo, bool feherHatter) const {
  if (Nezet3DLathato() && Grafikon3D && Grafikon3DTarolo) {
    const QImage kep = Grafikon3D->renderToImage(0, Grafikon3DTarolo->size() * szorzo);
    if (!kep.isNull()) return kep;
  }
  QChart* c = DBChart1->chart();
  const QBrush hatter = c->backgroundBrush();
  if (feherHatter) c->setBackgroundBrush(Qt::white);
  const QSize meret = DBChart1->size();
  QImage kep(meret * szorzo, QImage::Format_RGB32);
  // A new QImage holds undefined pixels, so it is filled before painting.
  kep.fill(Qt::white);
  {
    // The inner block ends the painter before the image is returned.
    QPainter p(&kep);
    p.setRenderHint(QPainter::Antialiasing);
    DBChart1->render(&p, QRectF(QPointF(0, 0), QSizeF(kep.size())), DBChart1->viewport()->rect());
  }
  // The brush was changed on the chart shown on screen, so it must be set back.
  if (feherHatter) c->setBackgroundBrush(hatter);
  return kep;
}

void TGrafikonKimutForm::GrafikonMasolas() { QApplication::clipboard()->setImage(GrafikonKep(1, false)); }

void TGrafikonKimutForm::KepMentes() {
  const QString mappa = Regi(QStringLiteral("Grafikon path"), QDir::homePath());
  const QString fajl = platform::DialogService::instance().saveFileName(
      QStringLiteral("Fájlnév megadása"), QDir(mappa).filePath(GetGrafikonDocumentName() + QStringLiteral(".png")),
      QStringLiteral("PNG kép fájlok (*.png);;Bitmap kép fájlok (*.bmp)"));
  if (fajl.isEmpty()) return;
  // The folder is remembered as soon as a name is chosen, even if the saving then fails.
  Ir(QStringLiteral("Grafikon path"), QFileInfo(fajl).absolutePath());
  QString nev = fajl;
  // QImage::save picks the format from the ending, so a name without one gets ".png".
  if (QFileInfo(nev).suffix().isEmpty()) nev += QStringLiteral(".png");
  if (GrafikonKep(1, false).save(nev))
    Informacio(QStringLiteral("A kép mentése sikeresen befejeződött!"));
  else
    Figyelmeztetes(QStringLiteral("A kép mentése nem sikerült!"));
}

void TGrafikonKimutForm::NyomtatasActExecute() {
  TGrafikonKimutNyomtForm f(this);
  platform::DialogService::instance().modal(f);
}

void GrafikonKimutMegnyitas(QWidget* parent, const QString& tabla) {
  TGrafikonKimutForm f(parent);
  // The table must be known before the window runs, because FormShow uses it in its setting keys
  // and year list. The dialog got its copy in the constructor, before this line, so it is set
  // there again.
  f.ForrasTabla = tabla.isEmpty() ? QStringLiteral("SZAMLA") : tabla;
  f.Szures->ForrasTabla = f.ForrasTabla;
  f.Szures->DatumCombo->setCurrentIndex(
      RegistryOlvas(1, QStringLiteral("Grafikon"), QStringLiteral("Datum mezo ") + f.ForrasTabla, QStringLiteral("KELT")) ==
              QLatin1String("KELT")
          ? 0
          : 1);
  f.Szures->SzuresTorlese();
  f.exec();
}
