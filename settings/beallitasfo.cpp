/*
 * Lets the user view and change the program's settings on panels that share one window, a menu and
 * six category pages. A category button checks the right, shows its page and loads the stored
 * values; saving runs that page's own checks, writes the values and returns to the menu only on
 * success. Most fields are tied to their storage key by the tables of kotesek, which both loading
 * and saving walk, company values going to the database and machine values to the registry. Values
 * the running program keeps in Munkamenet() are refreshed after the store has succeeded.
 */
#include "settings/beallitasfo.h"

#include <QBuffer>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "core/common.h"
#include "core/common_megjelenes.h"
#include "core/common_nyomtatas.h"
#include "core/common_szovegek.h"
#include "core/dmunit.h"
#include "core/jogosultsag.h"
#include "core/mainform.h"
#include "core/mainform_state.h"
#include "core/registry.h"
#include "core/sqlhelpers.h"
#include "core/ui/ablaknyitok.h"
#include "invoicing/bizonylatszabalyok.h"
#include "platform/backup/mentesfajlok.h"
#include "settings/stilusbeall.h"

namespace {

const QString kBeall = QStringLiteral("Beállítások");
// The limit on the logo's file size, tested in LogoBetoltes before the picture is decoded.
constexpr qint64 kLogoFajlMax = 20 * 1024 * 1024;

// One colour the user can change. `nev` is both the value's name in the registry section "Színek"
// and the tail of the swatch's object name, so renaming it loses the colour users have stored;
// `mezo` points to the session field that SzinBetoltes shows.
struct SzinNev {
  const char* nev;
  const char* felirat;
  TColor TMainFormState::*mezo;
};
// The swatches are paired with these rows by index alone: the constructor appends one button to
// Szinmintak per row, and SzinBetoltes and SzinMentes use the same index in both. A new colour
// therefore needs only a new row here, as long as nothing else is added to Szinmintak.
const SzinNev kSzinek[] = {
    {"GridTörölt", "Rejtett (inaktív) tétel:", &TMainFormState::SzinTorolt},
    {"Számla normál", "Nyomtatott számla:", &TMainFormState::SzinNormal},
    {"Számla lejárt kintlévőség", "Lejárt kintlévőség:", &TMainFormState::SzinLejartKintlevoseg},
    {"Számla késedelmes fizető", "Késedelmesen kiegyenlített:", &TMainFormState::SzinKesedelmes},
    {"Számla storno", "Érvénytelenítő számla:", &TMainFormState::SzinStorno},
    {"Számla helyesbítő", "Módosító számla:", &TMainFormState::SzinHelyesbito},
    {"Számla kintlévőség", "Kintlévőség:", &TMainFormState::SzinKintlevoseg},
    {"Számla nincs nyomtatva", "Nem nyomtatott számla:", &TMainFormState::SzinNincsNyomtatva},
    {"Aktuális sor", "Aktuális sor kijelölése:", &TMainFormState::SzinAktualisSor},
    {"Státusz sikeres", "Sikeres státusz:", &TMainFormState::SzinStatuszSikeres},
    {"Státusz sikertelen", "Sikertelen státusz:", &TMainFormState::SzinStatuszSikertelen},
};

// QLineEdit cuts a text set from code to the maximum length too. A stored value longer than
// `hossz` is thus shown cut, and the next save writes the cut text back, so lowering a length can
// shorten stored data.
QLineEdit* szoveg(QWidget* p, const char* nev, int hossz) {
  auto* e = new QLineEdit(p);
  e->setObjectName(QString::fromLatin1(nev));
  e->setMaxLength(hossz);
  return e;
}

// Digits only; an empty field becomes "0" when it is left.
QLineEdit* szam(QWidget* p, const char* nev, int jegy) {
  auto* e = szoveg(p, nev, jegy);
  // The lower bound of 0 digits matters: with a validator, QLineEdit sends editingFinished only
  // for acceptable input, so an empty field has to be acceptable for the handler below to run and
  // put "0" in it. The validator limits only the number of digits; the real ranges are tested when
  // the panel is saved.
  e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(jegy)), e));
  e->setMaximumWidth(60);
  QObject::connect(e, &QLineEdit::editingFinished, e, [e] {
    if (e->text().isEmpty()) e->setText(QStringLiteral("0"));
  });
  return e;
}

QCheckBox* jelolo(QWidget* p, const char* nev, const QString& felirat) {
  auto* c = new QCheckBox(felirat, p);
  c->setObjectName(QString::fromLatin1(nev));
  return c;
}

// Each pair is the caption shown and the value stored. The value becomes the item's data, and its
// presence on the first item is how KotesekBetoltese and kotesErtek tell this kind of combo from
// the one made by comboIndex. Items may be reordered freely here, since the stored value does not
// depend on position.
QComboBox* combo(QWidget* p, const char* nev, const QList<QPair<QString, QString>>& elemek) {
  auto* c = new QComboBox(p);
  c->setObjectName(QString::fromLatin1(nev));
  for (const auto& e : elemek) c->addItem(e.first, e.second);
  // Its longest choice is read whole: the layout gives it the room.
  c->setMinimumWidth(c->sizeHint().width());
  return c;
}

// No item data is set, so where such a combo is bound its index is what gets stored. Inserting or
// reordering items changes the meaning of values already saved; new choices belong at the end.
QComboBox* comboIndex(QWidget* p, const char* nev, const QStringList& elemek) {
  auto* c = new QComboBox(p);
  c->setObjectName(QString::fromLatin1(nev));
  c->addItems(elemek);
  c->setMinimumWidth(c->sizeHint().width());
  return c;
}

// Setting the layout moves the widgets in it under the group box, so enabling or disabling the
// group acts on all of them. The layout must not already belong to another widget.
QGroupBox* csoport(QWidget* p, const QString& felirat, QLayout* l) {
  auto* g = new QGroupBox(felirat, p);
  g->setLayout(l);
  return g;
}

// The counterpart of the loading test in KotesekBetoltese, where exactly "1" means checked and
// anything else unchecked.
QString jeloloErtek(const QCheckBox* c) { return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); }


}  // namespace

// One stored value edited by one control: check boxes store "1"/"0", combos with values their
// item's value (another stored value selects item `hianyzo`, -1 the last), other combos the
// item's index, line edits their text (trimmed unless `vagott` is false).
struct TBeallitasFoForm::Kotes {
  QWidget* w;
  // True: a value of the company, read with BeallitasOlvas and written with BeallitasIr inside the
  // transaction. False: a value of this machine's user, kept in the registry.
  bool ceges;
  // The storage name. Changing it makes the program fall back to `alap` for everybody who has
  // saved the setting.
  QString kulcs;
  // Used when nothing is stored. It plays no part in saving, so a binding used only to save may
  // leave it empty.
  QString alap;
  int hianyzo = 0;
  bool vagott = true;
  // The registry section; company values do not use it.
  QString szekcio = kBeall;
};

// Builds all panels at once but loads no stored value: each panel is filled when its category
// button opens it. The order in which the panels are added to lapokLayout is significant, because
// PanelMegjelenit uses the Panel value as the index in that layout. Menu, company data, general,
// invoicing, handling, printing and colours must stay in step with the enum.
TBeallitasFoForm::TBeallitasFoForm(QWidget* parent) : TAblak(QStringLiteral("BeallitasFoForm"), parent) {
  // The panels share one place; only the visible one counts for the window's size.
  lapok_ = new QWidget(Tartalom());
  auto* lapokLayout = new QVBoxLayout(lapok_);
  lapokLayout->setContentsMargins(0, 0, 0, 0);
  TartalomLayout()->addWidget(lapok_);

  // ---- main panel
  auto* fo = new QWidget(lapok_);
  {
    auto* l = new QVBoxLayout(fo);
    l->addWidget(new QLabel(QStringLiteral("<b>Válasszon kategóriát!</b>"), fo));
    auto gomb = [fo](const char* nev, const QString& felirat) {
      auto* b = new QPushButton(felirat, fo);
      b->setObjectName(QString::fromLatin1(nev));
      b->setMinimumWidth(220);
      return b;
    };
    CegesBeallBtn = gomb("CegesBeallBtn", QStringLiteral("&Céges címadatok"));
    AltBeallBtn = gomb("AltBeallBtn", QStringLiteral("Ál&talános beállítások"));
    SzamlazasBeallBtn = gomb("SzamlazasBeallBtn", QStringLiteral("&Számlázási beállítások"));
    KezelesBeallBtn = gomb("KezelesBeallBtn", QStringLiteral("&Kezelési beállítások"));
    NyomtBeallBtn = gomb("NyomtBeallBtn", QStringLiteral("&Nyomtató beállítások"));
    SzinBeallBtn = gomb("SzinBeallBtn", QStringLiteral("S&zínek testre szabása"));
    auto* f1 = new QVBoxLayout;
    for (QPushButton* b : {CegesBeallBtn, AltBeallBtn, SzamlazasBeallBtn}) f1->addWidget(b);
    auto* f2 = new QVBoxLayout;
    for (QPushButton* b : {KezelesBeallBtn, NyomtBeallBtn, SzinBeallBtn}) f2->addWidget(b);
    auto* sor = new QHBoxLayout;
    sor->addWidget(csoport(fo, QStringLiteral("Fő beállítási lehetőségek"), f1));
    sor->addWidget(csoport(fo, QStringLiteral("Gépre vonatkozó (egyéni) beállítások"), f2));
    l->addLayout(sor);
    l->addWidget(new QLabel(QStringLiteral("A beállítások érvénybe lépéséhez nincs szükség a program újraindítására!"), fo));
  }
  lapokLayout->addWidget(fo);

  // ---- company data
  auto* cim = new QWidget(lapok_);
  {
    EditCegNev = szoveg(cim, "EditCegNev", 200);
    // Read-only and absent from kotesek: the name comes from the company's register in
    // CimadatokBetoltes and is not saved from here.
    EditCegNev->setReadOnly(true);
    EditCegOrszag = szoveg(cim, "EditCegOrszag", 40);
    EditCegIrsz = szoveg(cim, "EditCegIrsz", 10);
    EditCegVaros = szoveg(cim, "EditCegVaros", 40);
    EditCegCim = szoveg(cim, "EditCegCim", 100);
    CBKiallitoOrszag = jelolo(cim, "CBKiallitoOrszag", QStringLiteral("Ország megjelenítése a számlán"));
    EditPosNev = szoveg(cim, "EditPosNev", 100);
    EditPosOrszag = szoveg(cim, "EditPosOrszag", 40);
    EditPosIrsz = szoveg(cim, "EditPosIrsz", 10);
    EditPosVaros = szoveg(cim, "EditPosVaros", 40);
    EditPosCim = szoveg(cim, "EditPosCim", 100);
    EditKiallitoMemo = new QPlainTextEdit(cim);
    EditKiallitoMemo->setObjectName(QStringLiteral("EditKiallitoMemo"));
    EditKiallitoMemo->setTabChangesFocus(true);
    EditKiallitoMemo->setMaximumHeight(110);
    // QPlainTextEdit has no maximum length of its own, so the text is cut back after each change.
    // Setting the cut text sends textChanged once more; that second pass finds 255 characters and
    // stops. The cursor is moved because setting the text puts it at the beginning, in the way of
    // further typing.
    connect(EditKiallitoMemo, &QPlainTextEdit::textChanged, this, [this] {
      const QString t = EditKiallitoMemo->toPlainText();
      if (t.size() > 255) {
        EditKiallitoMemo->setPlainText(t.left(255));
        EditKiallitoMemo->moveCursor(QTextCursor::End);
      }
    });
    EditAdoszam = szoveg(cim, "EditAdoszam", 20);
    EditEUAdoszam = szoveg(cim, "EditEUAdoszam", 20);
    EditListaSor1 = szoveg(cim, "EditListaSor1", 80);
    EditListaSor1->setToolTip(QStringLiteral("Az 1. sor maximum 80 karakter lehet!"));
    EditListaSor2 = szoveg(cim, "EditListaSor2", 35);
    EditListaSor2->setToolTip(QStringLiteral("A 2. sor maximum 35 karakter lehet!"));
    CBFelhasznaloNyomt = jelolo(cim, "CBFelhasznaloNyomt", QStringLiteral("Felhasználói fiók (teljes név) megjelenítése a számlán"));
    CBKATA = jelolo(cim, "CBKATA", QStringLiteral("KATA (kisadózók tételes adója) szerint adózik a cég"));
    CimAtvetelBtn = new QPushButton(QStringLiteral("Számlázási &cím átvétele >>"), cim);
    CimAtvetelBtn->setObjectName(QStringLiteral("CimAtvetelBtn"));

    auto* szf = new QFormLayout;
    szf->addRow(QStringLiteral("Név:"), EditCegNev);
    szf->addRow(QStringLiteral("Ország:"), EditCegOrszag);
    szf->addRow(QStringLiteral("Irányítószám:"), EditCegIrsz);
    szf->addRow(QStringLiteral("Város:"), EditCegVaros);
    szf->addRow(QStringLiteral("Cím:"), EditCegCim);
    szf->addRow(QString(), CBKiallitoOrszag);
    auto* pf = new QFormLayout;
    pf->addRow(QStringLiteral("Név:"), EditPosNev);
    pf->addRow(QStringLiteral("Ország:"), EditPosOrszag);
    pf->addRow(QStringLiteral("Irányítószám:"), EditPosIrsz);
    pf->addRow(QStringLiteral("Város:"), EditPosVaros);
    pf->addRow(QStringLiteral("Cím:"), EditPosCim);
    pf->addRow(QString(), CimAtvetelBtn);
    setTabOrder(EditPosCim, CimAtvetelBtn);  // Tab walks the postal address, then its button
    auto* tl = new QVBoxLayout;
    auto* egyebCimke = new QLabel(QStringLiteral("&Egyéb adatok (pl. EV-szám, bankszámlaszám, telefon, fax, webcím, stb.):"), cim);
    egyebCimke->setBuddy(EditKiallitoMemo);
    tl->addWidget(egyebCimke);
    tl->addWidget(EditKiallitoMemo);
    auto* af = new QFormLayout;
    af->addRow(QStringLiteral("Adószám:"), EditAdoszam);
    af->addRow(QStringLiteral("EU adószám:"), EditEUAdoszam);
    tl->addLayout(af);
    auto* el = new QFormLayout;
    el->addRow(new QLabel(QStringLiteral("Listák, kimutatások bal felső sarkába nyomtatható adatok:"), cim));
    el->addRow(QStringLiteral("1. sor (pl. cégnév):"), EditListaSor1);
    el->addRow(QStringLiteral("2. sor (pl. adószám, telefonszám):"), EditListaSor2);
    el->addRow(CBFelhasznaloNyomt);
    el->addRow(CBKATA);
    auto* g = new QGridLayout(cim);
    g->addWidget(csoport(cim, QStringLiteral("Számlázási cím"), szf), 0, 0);
    g->addWidget(csoport(cim, QStringLiteral("Postázási cím"), pf), 0, 1);
    g->addWidget(csoport(cim, QStringLiteral("Számlán szereplő további adatok"), tl), 1, 0);
    g->addWidget(csoport(cim, QStringLiteral("Egyéb céges adatokra vonatkozó beállítások"), el), 1, 1);
    cim->setMinimumWidth(900);
  }
  lapokLayout->addWidget(cim);

  // ---- general
  auto* alt = new QWidget(lapok_);
  {
    // One digit can be typed in these four fields, so 7 to 9 get past the input too;
    // AltBeallMentes holds them to the ranges written beside them.
    EditMennyiTizedes = szam(alt, "EditMennyiTizedes", 1);
    EditEarTizedes = szam(alt, "EditEarTizedes", 1);
    EditReszosszegTizedes = szam(alt, "EditReszosszegTizedes", 1);
    EditVegosszegTizedes = szam(alt, "EditVegosszegTizedes", 1);
    alaporszag = szoveg(alt, "alaporszag", 40);
    CBMaganszemely = jelolo(alt, "CBMaganszemely", QStringLiteral("Az alapértelmezett partnertípus legyen: \"Magánszemély\""));
    alapmee = szoveg(alt, "alapmee", 5);
    CBAzonosTermeknevTilt = jelolo(alt, "CBAzonosTermeknevTilt", QStringLiteral("Ne engedjen felvinni azonos szolgáltatás/cikk megnevezést"));
    CBAzonosTermekkodTilt = jelolo(alt, "CBAzonosTermekkodTilt", QStringLiteral("Ne engedjen felvinni azonos termékkódot"));
    CBBruttosAr = jelolo(alt, "CBBruttosAr", QStringLiteral("Bruttó szerinti árképzés"));
    CBTermekkodRogzit = jelolo(alt, "CBTermekkodRogzit", QStringLiteral("Termékkód rögzítése (pl. vonalkód)"));
    CBVtszRogzit = jelolo(alt, "CBVtszRogzit", QStringLiteral("Vtsz/Szj/Teszor szám rögzítése"));
    CBTIGElrejtese = jelolo(alt, "CBTIGElrejtese", QStringLiteral("Teljesítési igazolás funkció elrejtése"));
    EditTIGPeldany = szam(alt, "EditTIGPeldany", 1);
    EditTIGIndulo = szam(alt, "EditTIGIndulo", 4);
    CBMarszamlazottTIG = jelolo(alt, "CBMarszamlazottTIG", QStringLiteral("Már számlázott igazolások automatikus elrejtése (gépfüggő beállítás)"));
    // Puts a field and the note on its range in one row, the stretch keeping the note next to the
    // field.
    auto sorSzam = [alt](QFormLayout* f, const QString& felirat, QLineEdit* e, const QString& megj) {
      auto* h = new QHBoxLayout;
      h->addWidget(e);
      h->addWidget(new QLabel(megj, alt));
      h->addStretch();
      f->addRow(felirat, h);
    };
    auto* tf = new QFormLayout;
    sorSzam(tf, QStringLiteral("Mennyiség tizedesek száma:"), EditMennyiTizedes, QStringLiteral("(állítható 0-6-ig)"));
    sorSzam(tf, QStringLiteral("Egységár tizedesek száma:"), EditEarTizedes, QStringLiteral("(állítható 0-4-ig)"));
    sorSzam(tf, QStringLiteral("Részösszeg tizedesek száma:"), EditReszosszegTizedes, QStringLiteral("(állítható 0-2-ig)"));
    sorSzam(tf, QStringLiteral("Végösszeg tizedesek száma:"), EditVegosszegTizedes, QStringLiteral("(állítható 0-2-ig)"));
    auto* pf = new QFormLayout;
    pf->addRow(QStringLiteral("Alapértelmezett ország:"), alaporszag);
    pf->addRow(CBMaganszemely);
    auto* sf = new QFormLayout;
    sf->addRow(QStringLiteral("Alapértelmezett mennyiségi egység:"), alapmee);
    for (QCheckBox* c : {CBAzonosTermeknevTilt, CBAzonosTermekkodTilt, CBBruttosAr, CBTermekkodRogzit, CBVtszRogzit}) sf->addRow(c);
    auto* gf = new QFormLayout;
    gf->addRow(CBTIGElrejtese);
    sorSzam(gf, QStringLiteral("Példányszám:"), EditTIGPeldany, QStringLiteral("(állítható 1-9-ig)"));
    sorSzam(gf, QStringLiteral("Induló sorszám:"), EditTIGIndulo, QStringLiteral("(állítható 1-9999-ig)"));
    gf->addRow(CBMarszamlazottTIG);
    auto* g = new QGridLayout(alt);
    g->addWidget(csoport(alt, QStringLiteral("Tizedes beállítások"), tf), 0, 0);
    g->addWidget(csoport(alt, QStringLiteral("Partnernyilvántartás"), pf), 1, 0);
    g->addWidget(csoport(alt, QStringLiteral("Szolgáltatás/cikk nyilvántartás"), sf), 0, 1);
    g->addWidget(csoport(alt, QStringLiteral("Teljesítési igazolás beállításai"), gf), 1, 1);
  }
  lapokLayout->addWidget(alt);

  // ---- invoicing
  auto* szl = new QWidget(lapok_);
  {
    ComboSzamlazasiMod = combo(szl, "ComboSzamlazasiMod",
                               {{QStringLiteral("Papír alapú számlázás"), QStringLiteral("PAPER")},
                                {QStringLiteral("Elektronikus számlázás"), QStringLiteral("ELECTRONIC")},
                                {QStringLiteral("Vegyes, elsődlegesen papír"), QStringLiteral("MIXED-PAPER")},
                                {QStringLiteral("Vegyes, elsődlegesen e-számla"), QStringLiteral("MIXED-ELECTRONIC")}});
    ComboTeljesitesAlap = combo(szl, "ComboTeljesitesAlap",
                                {{QStringLiteral("Nincs meghatározva"), QStringLiteral("")},
                                 {QStringLiteral("Teljesítés a fizetési határidő szerint"), QStringLiteral("ESEDEKESSEG")},
                                 {QStringLiteral("Teljesítés a számla kelte szerint"), QStringLiteral("KELT")},
                                 {QStringLiteral("Fizetési határidő a teljesítés szerint"), QStringLiteral("TELJBOLFIZHAT")}});
    ComboEmailKuldesFormatum = combo(szl, "ComboEmailKuldesFormatum",
                                     {{QStringLiteral("PDF"), QStringLiteral("PDF")},
                                      {QStringLiteral("PDF, XML melléklettel"), QStringLiteral("PDF-XML")}});
    CBSzamlaKelteModosithato = jelolo(szl, "CBSzamlaKelteModosithato", QStringLiteral("Számla kelte módosítható"));
    CBSzamlaMentes = jelolo(szl, "CBSzamlaMentes", QStringLiteral("Számla félretételének, mentésének lehetősége azonnali nyomtatás nélkül"));
    CBPartnertorzshasznalat = jelolo(szl, "CBPartnertorzshasznalat", QStringLiteral("Partnernyilvántartásban nem szereplő partner részére is állítható ki számla"));
    CBTermektorzshasznalat = jelolo(szl, "CBTermektorzshasznalat", QStringLiteral("Szolgáltatás- és cikktörzsben nem szereplő tételről is állítható ki számla"));
    CBEUA = jelolo(szl, "CBEUA", QStringLiteral("EU adószámos külföldi partnerek esetén EU adómentes ÁFA kulcs felajánlása"));
    EditSzamlaPeldany = szam(szl, "EditSzamlaPeldany", 1);
    CBVevoPostacim = jelolo(szl, "CBVevoPostacim", QStringLiteral("Vevő postázási (szállítási) címének feltüntetése"));
    CBTermekkodNyomt = jelolo(szl, "CBTermekkodNyomt", QStringLiteral("Termékkód nyomtatása"));
    CBVTSZNyomt = jelolo(szl, "CBVTSZNyomt", QStringLiteral("Vtsz/Szj/Teszor szám nyomtatása"));
    // A combo in spite of its prefix. The stored values do not follow the order of the items: "1"
    // is the first, "0" the second and "2" the third. An unknown stored value selects the last
    // one, because its binding has -1 for `hianyzo`.
    CBSzamlaEarCombo = combo(szl, "CBSzamlaEarCombo",
                             {{QStringLiteral("Kedvezményes és eredeti nettó ár"), QStringLiteral("1")},
                              {QStringLiteral("Kedvezményes nettó ár"), QStringLiteral("0")},
                              {QStringLiteral("Kedvezményes nettó és bruttó ár"), QStringLiteral("2")}});
    EditAlairas1 = szoveg(szl, "EditAlairas1", 40);
    EditAlairas2 = szoveg(szl, "EditAlairas2", 40);
    CBEsedekessegEllenor = jelolo(szl, "CBEsedekessegEllenor", QStringLiteral("Figyelmeztessen, ha a fizetési határidő nincs összhangban a fizetési móddal"));
    CBTeljesites15 = jelolo(szl, "CBTeljesites15", QStringLiteral("Figyelmeztessen, ha a teljesítés dátuma 8 napnál korábbi, mint a számla kelte"));
    CBVisszajaro = jelolo(szl, "CBVisszajaro", QStringLiteral("Készpénzes számla kiállításakor segítsen a visszajáró kiszámításában"));
    CBFolyamatosSzamlaTetel = jelolo(szl, "CBFolyamatosSzamlaTetel", QStringLiteral("Számla készítésekor folyamatosan kínálja fel az új számlasort rögzítő képernyőt"));
    CBKpforgalom = jelolo(szl, "CBKpforgalom", QStringLiteral("Készpénzes számla kiállításakor figyelje a havi készpénzfizetési limitet"));
    CBVevoKintlevoseg = jelolo(szl, "CBVevoKintlevoseg", QStringLiteral("Figyelmeztessen, ha a vevőnek kintlévősége van"));
    auto* tombBtn = new QPushButton(QStringLiteral("S&zámlatömbök kezelése"), szl);
    tombBtn->setObjectName(QStringLiteral("SzamlatombBtn"));
    // The name is the one under which SettingsAblakokRegisztralasa registers the document pads'
    // opener; the two must stay the same.
    AblakBejegyzes(tombBtn, QStringLiteral("BizonylattombForm"));

    auto* sf = new QFormLayout;
    sf->addRow(QStringLiteral("Számlázási mód:"), ComboSzamlazasiMod);
    sf->addRow(QStringLiteral("Dátum felajánlás:"), ComboTeljesitesAlap);
    sf->addRow(QStringLiteral("E-mail küldés formátuma:"), ComboEmailKuldesFormatum);
    for (QCheckBox* c : {CBSzamlaKelteModosithato, CBSzamlaMentes, CBPartnertorzshasznalat, CBTermektorzshasznalat, CBEUA}) sf->addRow(c);
    sf->addRow(QStringLiteral("Előtag- és kezdő sorszám beállítása:"), tombBtn);
    SzamlazasGroup = csoport(szl, QStringLiteral("Számlázási beállítások"), sf);
    auto* nf = new QFormLayout;
    auto* ph = new QHBoxLayout;
    ph->addWidget(EditSzamlaPeldany);
    ph->addWidget(new QLabel(QStringLiteral("(állítható 1-9-ig)"), szl));
    ph->addStretch();
    nf->addRow(QStringLiteral("Számla példányszáma kiállításkor:"), ph);
    for (QCheckBox* c : {CBVevoPostacim, CBTermekkodNyomt, CBVTSZNyomt}) nf->addRow(c);
    nf->addRow(QStringLiteral("Egységár feltüntetése:"), CBSzamlaEarCombo);
    nf->addRow(QStringLiteral("Aláírás a számla alján bal oldalon:"), EditAlairas1);
    nf->addRow(QStringLiteral("Aláírás a számla alján jobb oldalon:"), EditAlairas2);
    SzamlaNyomtGroup = csoport(szl, QStringLiteral("Számla nyomtatása"), nf);
    // Only a preview, at most 200 by 90 pixels. The picture in its full size is kept in logo_, and
    // that is what gets saved.
    LogoImg = new QLabel(szl);
    LogoImg->setObjectName(QStringLiteral("LogoImg"));
    LogoImg->setFixedSize(200, 90);
    LogoImg->setFrameShape(QFrame::Box);
    LogoImg->setAlignment(Qt::AlignCenter);
    LogoBtn = new QPushButton(QStringLiteral("&Kép megadása"), szl);
    LogoBtn->setObjectName(QStringLiteral("LogoBtn"));
    LogoTorlesBtn = new QPushButton(QStringLiteral("Kép &törlése"), szl);
    LogoTorlesBtn->setObjectName(QStringLiteral("LogoTorlesBtn"));
    auto* stilusBtn = new QPushButton(QStringLiteral("&Számla stílus"), szl);
    stilusBtn->setObjectName(QStringLiteral("StilusBtn"));
    connect(stilusBtn, &QPushButton::clicked, this, [this] {
      TStilusBeallForm stilus(this);
      stilus.BetutipusCimke->setText(QStringLiteral("Számla betűtípusa:"));
      stilus.exec();
    });
    auto* ll = new QHBoxLayout;
    ll->addWidget(LogoImg);
    auto* lb = new QVBoxLayout;
    for (QPushButton* b : {LogoBtn, LogoTorlesBtn, stilusBtn}) lb->addWidget(b);
    ll->addLayout(lb);
    LogoGroup = csoport(szl, QStringLiteral("Céges LOGO és számla stílus (pl. betűtípus) megadása"), ll);
    auto* gl = new QVBoxLayout;
    for (QCheckBox* c : {CBEsedekessegEllenor, CBTeljesites15, CBVisszajaro, CBFolyamatosSzamlaTetel, CBKpforgalom, CBVevoKintlevoseg})
      gl->addWidget(c);
    GepiGroup = csoport(szl, QStringLiteral("Gépre vonatkozó (egyéni) beállítások"), gl);
    for (QWidget* w : {static_cast<QWidget*>(EditAlairas1), static_cast<QWidget*>(EditAlairas2)}) w->setMaximumWidth(200);
    for (QComboBox* c : {ComboSzamlazasiMod, ComboTeljesitesAlap, ComboEmailKuldesFormatum, CBSzamlaEarCombo}) {
      c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
      c->setMinimumContentsLength(c == CBSzamlaEarCombo ? 20 : 14);
      // The list, opened, shows every item whole even where the closed box cuts it.
      int leghosszabb = 0;
      // Measured with the font of the opened list; the extra 24 pixels leave room around the
      // longest text.
      for (int i = 0; i < c->count(); ++i) leghosszabb = qMax(leghosszabb, c->view()->fontMetrics().horizontalAdvance(c->itemText(i)));
      c->view()->setMinimumWidth(leghosszabb + 24);
    }
    auto* g = new QGridLayout(szl);
    g->setContentsMargins(0, 0, 0, 0);
    g->setSpacing(4);
    for (QLayout* l : {static_cast<QLayout*>(sf), static_cast<QLayout*>(nf), static_cast<QLayout*>(gl)}) l->setSpacing(2);
    g->addWidget(SzamlazasGroup, 0, 0);
    g->addWidget(SzamlaNyomtGroup, 0, 1);
    g->addWidget(GepiGroup, 1, 0);
    g->addWidget(LogoGroup, 1, 1);
    // A cancelled dialog returns an empty name and leaves the present picture alone. Choosing or
    // clearing a picture changes only the window; the database follows when the panel is saved.
    connect(LogoBtn, &QPushButton::clicked, this, [this] {
      const QString f = QFileDialog::getOpenFileName(this, QStringLiteral("LOGO megadása"), QString(),
                                                     QStringLiteral("All (*.jpg *.bmp *.png);;JPG (*.jpg);;Bitmaps (*.bmp)"));
      if (!f.isEmpty()) LogoBetoltes(f);
    });
    connect(LogoTorlesBtn, &QPushButton::clicked, this, [this] { LogoTorles(); });
  }
  lapokLayout->addWidget(szl);

  // ---- handling
  auto* kez = new QWidget(lapok_);
  {
    // The two radio buttons exclude each other because they end up under the same group box. They
    // have no row in kotesek: KezelesBetoltes sets them from the session and KezelesMentes stores
    // the choice as "Enter" or "Tab".
    CBENTERKELL = new QRadioButton(QStringLiteral("Az ENTER billentyűt a mezők közötti navigáláshoz használom"), kez);
    CBENTERKELL->setObjectName(QStringLiteral("CBENTERKELL"));
    CBENTERNEMKELL = new QRadioButton(QStringLiteral("Az ENTER billentyűt az ablak elfogadásához használom (pl. Mentés gomb)"), kez);
    CBENTERNEMKELL->setObjectName(QStringLiteral("CBENTERNEMKELL"));
    CBFolyamatosRogzitesUzenet = jelolo(kez, "CBFolyamatosRogzitesUzenet", QStringLiteral("Folyamatos rögzítés üzemmódban a mentés után legyen üzenet"));
    CBUgrasElsoSzamlara = jelolo(kez, "CBUgrasElsoSzamlara", QStringLiteral("Számlák áttekintésénél ugrás a táblázat első sorára (legkorábbi számla)"));
    CBKilepKerdes = jelolo(kez, "CBKilepKerdes", QStringLiteral("Programból történő kilépéskor mindig legyen figyelmeztető üzenet"));
    CBSzuroAblakKell = jelolo(kez, "CBSzuroAblakKell", QStringLiteral("A számlák áttekintése és a kimutatások előtt mindig legyen szűrő ablak"));
    CBTermekSzurMemo = jelolo(kez, "CBTermekSzurMemo", QStringLiteral("Szolgáltatás- és cikktörzs szűrés megjegyzése számla kiállításakor"));
    CBVillamszures = jelolo(kez, "CBVillamszures", QStringLiteral("Megnevezésre (névre) történő villámszűrés a partner- és cikktörzsben"));
    ComboTermekTallozas = combo(kez, "ComboTermekTallozas",
                                {{QStringLiteral("Megnevezés"), QStringLiteral("MEGNEVEZES")},
                                 {QStringLiteral("Termékkód"), QStringLiteral("TERMEKKOD")}});
    ComboSzamlaSzures = combo(kez, "ComboSzamlaSzures",
                              {{QStringLiteral("Számlaszám"), QStringLiteral("SZAMLASZAM")},
                               {QStringLiteral("Partner neve"), QStringLiteral("UGYFELNEV")},
                               {QStringLiteral("Számla kelte"), QStringLiteral("KELT")},
                               {QStringLiteral("Teljesítés dátuma"), QStringLiteral("TELJESITES")}});
    ComboKimutIdoszak = combo(kez, "ComboKimutIdoszak",
                              {{QStringLiteral("Nincs dátum szűrés"), QStringLiteral("-")},
                               {QStringLiteral("Aktuális év"), QStringLiteral("EV")},
                               {QStringLiteral("Aktuális hónap"), QStringLiteral("HO")},
                               {QStringLiteral("Aktuális hét"), QStringLiteral("HET")},
                               {QStringLiteral("Aktuális nap"), QStringLiteral("NAP")}});
    // "Kikapcsolva" takes index 0, so the index of every other item equals its number of days: the
    // default "7" of the binding selects "7 naponta".
    QStringList napok{QStringLiteral("Kikapcsolva")};
    for (int i = 1; i <= 31; ++i) napok << QString::number(i) + QStringLiteral(" naponta");
    MentesFigyelemCombo = comboIndex(kez, "MentesFigyelemCombo", napok);
    ComboAutMentes = comboIndex(kez, "ComboAutMentes",
                                {QStringLiteral("Kikapcsolva"), QStringLiteral("Napi egyszer"), QStringLiteral("Minden kilépéskor")});
    // The stored value is the number of backups to keep, and "0" stands for keeping them all.
    ComboAutMentesFajlok = combo(kez, "ComboAutMentesFajlok",
                                 {{QStringLiteral("Utolsó 3 mentés"), QStringLiteral("3")},
                                  {QStringLiteral("Utolsó 5 mentés"), QStringLiteral("5")},
                                  {QStringLiteral("Utolsó 7 mentés"), QStringLiteral("7")},
                                  {QStringLiteral("Utolsó 10 mentés"), QStringLiteral("10")},
                                  {QStringLiteral("Utolsó 14 mentés"), QStringLiteral("14")},
                                  {QStringLiteral("Utolsó 30 mentés"), QStringLiteral("30")},
                                  {QStringLiteral("Minden megtartása"), QStringLiteral("0")}});
    EditAutMentesHelye = szoveg(kez, "EditAutMentesHelye", 255);
    // The folder can be changed only through the button beside it, so the text is a folder the
    // user picked, the stored one or the default.
    EditAutMentesHelye->setReadOnly(true);
    auto* mappaBtn = new QPushButton(QStringLiteral("..."), kez);
    mappaBtn->setObjectName(QStringLiteral("AutMentesHelyeBtn"));
    mappaBtn->setFixedWidth(32);
    connect(mappaBtn, &QPushButton::clicked, this, [this] {
      Informacio(QStringLiteral("A hely megváltoztatásához a megnyíló ablakban jelölje ki az automatikus mentések új helyét, "
                                "majd kattintson a Megnyitás gombra!"));
      // The dialog starts from the present folder; cancelling it returns an empty string and keeps
      // that folder.
      const QString m = QFileDialog::getExistingDirectory(this, QString(), EditAutMentesHelye->text());
      if (!m.isEmpty()) EditAutMentesHelye->setText(QDir::toNativeSeparators(m));
    });
    // Keeps the two dependent fields in step while the user changes the choice; KezelesBetoltes
    // calls the same method directly after loading.
    connect(ComboAutMentes, &QComboBox::currentIndexChanged, this, [this] { ComboAutMentesChange(); });
    auto* el = new QVBoxLayout;
    el->addWidget(CBENTERKELL);
    el->addWidget(CBENTERNEMKELL);
    auto* eg = new QVBoxLayout;
    for (QCheckBox* c : {CBFolyamatosRogzitesUzenet, CBUgrasElsoSzamlara, CBKilepKerdes, CBSzuroAblakKell, CBTermekSzurMemo, CBVillamszures})
      eg->addWidget(c);
    auto* ff = new QFormLayout;
    ff->addRow(QStringLiteral("Szolgáltatás/cikk keresésnél elsődleges adat:"), ComboTermekTallozas);
    ff->addRow(QStringLiteral("Kimutatások szűrésénél elsődleges adat:"), ComboSzamlaSzures);
    ff->addRow(QStringLiteral("Kimutatások szűrésénél felajánlott időszak:"), ComboKimutIdoszak);
    ff->addRow(QStringLiteral("Biztonsági mentésre történő figyelmeztetés:"), MentesFigyelemCombo);
    ff->addRow(QStringLiteral("Automatikus biztonsági mentés funkció:"), ComboAutMentes);
    ff->addRow(QStringLiteral("Automatikus biztonsági mentések megtartása:"), ComboAutMentesFajlok);
    auto* mh = new QHBoxLayout;
    mh->addWidget(EditAutMentesHelye);
    mh->addWidget(mappaBtn);
    // The default lies in the user's data folder, as the manual backups' and the exports'.
    ff->addRow(QStringLiteral("Automatikus biztonsági mentések helye:"), mh);
    EditAutMentesHelye->setToolTip(QStringLiteral("Alapértelmezés: ") + mentes::AlapAutomataMentesMappa() +
                                   QStringLiteral("\nA kézi mentések és az exportok is a felhasználó adatmappájába kerülnek, amíg "
                                                  "másik helyet nem választ."));
    // Tight rows and margins: the panel must fit a 600-pixel screen with the window's title bar.
    for (QBoxLayout* b : {static_cast<QBoxLayout*>(el), static_cast<QBoxLayout*>(eg)}) {
      b->setSpacing(1);
      b->setContentsMargins(9, 4, 9, 4);
    }
    ff->setVerticalSpacing(1);
    ff->setContentsMargins(9, 4, 9, 4);
    auto* l = new QVBoxLayout(kez);
    l->setSpacing(2);
    l->setContentsMargins(9, 0, 9, 0);
    l->addWidget(csoport(kez, QStringLiteral("ENTER billentyű használata"), el));
    l->addWidget(csoport(kez, QStringLiteral("Egyéb"), eg));
    l->addWidget(csoport(kez, QStringLiteral("Felajánlások (a mentések és az exportok helye alapértelmezésben: a felhasználó adatmappája)"), ff));
  }
  lapokLayout->addWidget(kez);

  // ---- printing
  auto* ny = new QWidget(lapok_);
  {
    // The font, printer and tray lists start empty, as their contents depend on the machine;
    // NyomtBetoltes fills them each time the panel is opened.
    BetutipusLista = comboIndex(ny, "BetutipusLista", {});
    NyomtatoCombo = comboIndex(ny, "NyomtatoCombo", {});
    TalcaCombo = comboIndex(ny, "TalcaCombo", {});
    ComboDuplex = comboIndex(ny, "ComboDuplex",
                             {QStringLiteral("Kikapcsolva"), QStringLiteral("Nyomtatóvezérelt leválogatás"), QStringLiteral("Szimulált leválogatás")});
    BoritekNyomtatoCombo = comboIndex(ny, "BoritekNyomtatoCombo", {});
    BoritekTalcaCombo = comboIndex(ny, "BoritekTalcaCombo", {});
    // No "PDF exportálás módja": the PDF writer always embeds the fonts it uses, so the choice
    // without embedded fonts could not be honoured and the one left is no choice.
    // Each printer offers its own trays: a change of printer lists them and picks its default.
    for (const std::pair<QComboBox*, QComboBox*>& par :
         {std::pair{NyomtatoCombo, TalcaCombo}, std::pair{BoritekNyomtatoCombo, BoritekTalcaCombo}}) {
      QComboBox* nyomtato = par.first;
      QComboBox* talca = par.second;
      connect(nyomtato, &QComboBox::currentTextChanged, this, [this, nyomtato, talca] {
        // NyomtBetoltes turns this off while it fills the combos. Otherwise selecting the stored
        // printer would replace the tray list and choose its first item in the midst of loading.
        if (!talcaKovetes_) return;
        talca->clear();
        talca->addItems(Talcak(nyomtato));
        talca->setCurrentIndex(0);
      });
    }
    PDFComboQual = combo(ny, "PDFComboQual",
                         {{QStringLiteral("Vázlat (formázás nélkül)"), QStringLiteral("DRAFT")},
                          {QStringLiteral("Gyors"), QStringLiteral("108")},
                          {QStringLiteral("Átlagos"), QStringLiteral("125")},
                          {QStringLiteral("Jó"), QStringLiteral("150")},
                          {QStringLiteral("Magas (lassú)"), QStringLiteral("175")},
                          {QStringLiteral("Maximális (lassú)"), QStringLiteral("200")}});
    // Two digits, thus 0 to 99 millimetres for each margin; NyomtMentes looks at the top and
    // bottom margins together.
    EditListaFelsoMargo = szam(ny, "EditListaFelsoMargo", 2);
    EditListaAlsoMargo = szam(ny, "EditListaAlsoMargo", 2);
    EditSzamlaFelsoMargo = szam(ny, "EditSzamlaFelsoMargo", 2);
    EditSzamlaAlsoMargo = szam(ny, "EditSzamlaAlsoMargo", 2);
    CO_listasatir = SzinMinta(ny, QStringLiteral("CO_listasatir"));
    auto* sf = new QFormLayout;
    sf->addRow(QStringLiteral("Sorvezető satírozás színe:"), CO_listasatir);
    sf->addRow(QStringLiteral("Betűtípus:"), BetutipusLista);
    auto* nf = new QFormLayout;
    nf->addRow(QStringLiteral("Alapértelmezett nyomtató:"), NyomtatoCombo);
    nf->addRow(QStringLiteral("Alapértelmezett tálca:"), TalcaCombo);
    nf->addRow(QStringLiteral("Duplex (kétoldalas) nyomtatás:"), ComboDuplex);
    nf->addRow(QStringLiteral("Boríték nyomtató:"), BoritekNyomtatoCombo);
    nf->addRow(QStringLiteral("Alapértelmezett tálca:"), BoritekTalcaCombo);
    nf->addRow(QStringLiteral("PDF exportálás minősége:"), PDFComboQual);
    auto* mf = new QFormLayout;
    mf->addRow(QStringLiteral("Listák felső margó (mm):"), EditListaFelsoMargo);
    mf->addRow(QStringLiteral("Listák alsó margó (mm):"), EditListaAlsoMargo);
    mf->addRow(QStringLiteral("Számla felső margó (mm):"), EditSzamlaFelsoMargo);
    mf->addRow(QStringLiteral("Számla alsó margó (mm):"), EditSzamlaAlsoMargo);
    auto* l = new QVBoxLayout(ny);
    l->addWidget(csoport(ny, QStringLiteral("Kimutatások stílus beállítása"), sf));
    l->addWidget(csoport(ny, QStringLiteral("Nyomtató- és tálca beállítások"), nf));
    l->addWidget(csoport(ny, QStringLiteral("Margó beállítások"), mf));
  }
  lapokLayout->addWidget(ny);

  // ---- colours
  auto* szn = new QWidget(lapok_);
  {
    auto* sg = new QFormLayout;
    for (const SzinNev& s : kSzinek) {
      QPushButton* b = SzinMinta(szn, QStringLiteral("CO_") + QString::fromUtf8(s.nev));
      b->setAccessibleName(QString::fromUtf8(s.felirat));
      // Appended in the order of kSzinek, on which the index pairing in SzinBetoltes and
      // SzinMentes rests.
      Szinmintak << b;
      sg->addRow(QString::fromUtf8(s.felirat), b);
    }
    EditTablazatBetuMeret = szam(szn, "EditTablazatBetuMeret", 2);
    auto* ef = new QFormLayout;
    auto* h = new QHBoxLayout;
    h->addWidget(EditTablazatBetuMeret);
    h->addWidget(new QLabel(QStringLiteral("(állítható 7-14-ig, javasolt méret: 8)"), szn));
    ef->addRow(QStringLiteral("Táblázat betűmérete:"), h);
    auto* l = new QVBoxLayout(szn);
    l->addWidget(new QLabel(QStringLiteral("Szín megváltoztatásához kattintson a kívánt színre!"), szn));
    auto* sor = new QHBoxLayout;
    sor->addWidget(csoport(szn, QStringLiteral("Táblázatban használt színek"), sg));
    sor->addWidget(csoport(szn, QStringLiteral("Egyéb beállítások"), ef), 0, Qt::AlignTop);
    l->addLayout(sor);
  }
  lapokLayout->addWidget(szn);

  // A compact layout, so that the fullest panel fits the smallest screen.
  for (QLayout* l : lapok_->findChildren<QLayout*>()) {
    // Runs after every panel is built and reaches nested layouts as well, so it has the last word
    // on spacing, whatever was set on a single layout above. The margins are replaced only for
    // layouts that sit directly on a group box. A layout that needs another spacing has to be set
    // after this loop.
    l->setSpacing(3);
    if (qobject_cast<QGroupBox*>(l->parentWidget())) l->setContentsMargins(6, 2, 6, 4);
  }

  NavBtn = Gomb(QStringLiteral("NavBtn"), QStringLiteral("&NAV bekötés [Alt+N]"), QKeySequence(), QStringLiteral("NAV"));
  MentesBtn = Gomb(QStringLiteral("MentesBtn"), QStringLiteral("&Mentés [F10]"), QKeySequence(Qt::Key_F10), QStringLiteral("Rendben"));
  MegseBtn = Gomb(QStringLiteral("MegseBtn"), QStringLiteral("Bezárás [Esc]"), QKeySequence(), QStringLiteral("Megse"));
  MegerositoGomb(MentesBtn);
  // The button and its F10 key both arrive at RendbenActExecute, which picks the save of the panel
  // shown.
  connect(MentesBtn, &QPushButton::clicked, this, [this] { RendbenActExecute(); });
  connect(MegseBtn, &QPushButton::clicked, this, [this] { MegseBtnClick(); });
  connect(NavBtn, &QPushButton::clicked, this, [this] { NavFeladasBtnClick(); });
  connect(CimAtvetelBtn, &QPushButton::clicked, this, [this] { CimAtvetelBtnClick(); });
  connect(CegesBeallBtn, &QPushButton::clicked, this, [this] { CegesBeallBtnClick(); });
  connect(AltBeallBtn, &QPushButton::clicked, this, [this] { AltBeallBtnClick(); });
  connect(SzamlazasBeallBtn, &QPushButton::clicked, this, [this] { SzamlazasBeallBtnClick(); });
  connect(KezelesBeallBtn, &QPushButton::clicked, this, [this] { KezelesBeallBtnClick(); });
  connect(NyomtBeallBtn, &QPushButton::clicked, this, [this] { NyomtBeallBtnClick(); });
  connect(SzinBeallBtn, &QPushButton::clicked, this, [this] { SzinBeallBtnClick(); });

  // Postcodes and towns fill each other; the billing address fills the empty postal fields.
  connect(EditCegIrsz, &QLineEdit::editingFinished, this, [this] { IrszKilepes(EditCegIrsz, EditCegVaros, EditCegOrszag, true); });
  connect(EditPosIrsz, &QLineEdit::editingFinished, this, [this] { IrszKilepes(EditPosIrsz, EditPosVaros, EditPosOrszag, false); });
  // The postcode is looked up only when it is empty, so one typed by the user is kept. The lookup
  // comes before the copying on purpose: an empty postal postcode then receives the value just
  // found.
  connect(EditCegVaros, &QLineEdit::editingFinished, this, [this] {
    if (!EditCegVaros->text().trimmed().isEmpty() && EditCegIrsz->text().trimmed().isEmpty())
      EditCegIrsz->setText(IranyitoszamVarosbol(EditCegVaros->text().trimmed()));
    if (EditPosIrsz->text().trimmed().isEmpty()) EditPosIrsz->setText(EditCegIrsz->text());
    if (EditPosVaros->text().trimmed().isEmpty()) EditPosVaros->setText(EditCegVaros->text());
  });
  // Works within the postal address alone; nothing flows back to the billing address.
  connect(EditPosVaros, &QLineEdit::editingFinished, this, [this] {
    if (!EditPosVaros->text().trimmed().isEmpty() && EditPosIrsz->text().trimmed().isEmpty())
      EditPosIrsz->setText(IranyitoszamVarosbol(EditPosVaros->text().trimmed()));
  });
  // Copies into an empty postal country only, as with the street address below, so a different
  // postal address is not overwritten.
  connect(EditCegOrszag, &QLineEdit::editingFinished, this, [this] {
    if (EditPosOrszag->text().trimmed().isEmpty()) EditPosOrszag->setText(EditCegOrszag->text());
  });
  connect(EditCegCim, &QLineEdit::editingFinished, this, [this] {
    if (EditPosCim->text().trimmed().isEmpty()) EditPosCim->setText(EditCegCim->text());
  });
}

// Fills the town from the postcode when the user leaves the field. `szamlazasi` is true for the
// billing address, whose values also go into postal fields that are still empty. A postcode with
// no known town leaves the town as it was.
void TBeallitasFoForm::IrszKilepes(QLineEdit* irsz, QLineEdit* varos, QLineEdit* orszag, bool szamlazasi) {
  const QString ertek = irsz->text().trimmed();
  // The property "betoltott" holds the postcode last loaded or handled. With 1111 loaded, leaving
  // the field untouched changes nothing, so a town corrected by hand survives; typing 1112 starts
  // a lookup. It is also what stops a second lookup when editingFinished comes once for Enter and
  // again for losing the focus.
  const QString elozo = irsz->property("betoltott").toString();
  // Stored before the tests below, so a postcode left under a foreign country counts as handled
  // too. Changing the country afterwards does not start a lookup by itself.
  irsz->setProperty("betoltott", ertek);
  if (ertek.isEmpty() || ertek == elozo || !MagyarorszagE(orszag->text())) return;
  const QString v = VarosIranyitoszambol(ertek);
  if (!v.isEmpty()) varos->setText(v);
  if (szamlazasi) {
    if (EditPosIrsz->text().trimmed().isEmpty()) EditPosIrsz->setText(ertek);
    // Copies the town field, not the lookup's result, so a town typed by hand is passed on when
    // the lookup finds nothing.
    if (EditPosVaros->text().trimmed().isEmpty()) EditPosVaros->setText(varos->text());
  }
}

// The window starts on the menu each time it is shown.
void TBeallitasFoForm::FormShow() {
  PanelMegjelenit(FoPanel);
  CegesBeallBtn->setFocus();
}

void TBeallitasFoForm::FormActivate() {
  AblakKozepre(this);
  AblakPozicioBetolt(this);
}

// Switches the window to one panel and sets the help topic, buttons and size to suit. It neither
// loads nor saves values and checks no right: kategoria does the check before calling it, and the
// button handlers load afterwards.
void TBeallitasFoForm::PanelMegjelenit(Panel p) {
  // Indexed by the Panel value, just as the layout is; a new panel needs its help page at the same
  // position here.
  static const char* const sugok[] = {"beallitasok.htm",           "beallitasok_cimadatok.htm", "beallitasok_altalanos.htm",
                                      "beallitasok_szamlazas.htm", "beallitasok_kezeles.htm",   "beallitasok_nyomtato.htm",
                                      "beallitasok_szinek.htm"};
  // The centre as the user sees it, before the panel shown grows the window from its corner.
  const QPoint kozep = geometry().center();
  panel_ = p;
  QLayout* l = lapok_->layout();
  // The others are hidden before the chosen one is shown, so two panels are at no time visible
  // together and the window is not sized for both.
  for (int i = 0; i < l->count(); ++i)
    if (i != int(p)) l->itemAt(i)->widget()->hide();
  l->itemAt(int(p))->widget()->show();
  SugoTemakor(QString::fromLatin1(sugok[int(p)]));
  const bool fo = p == FoPanel;
  // The menu has nothing to save, so the button is hidden and disabled there; RendbenActExecute
  // tests for the menu as well.
  MentesBtn->setVisible(!fo);
  MentesBtn->setEnabled(!fo);
  NavBtn->setVisible(p == CimadatokPanel);
  NavBtn->setEnabled(p == CimadatokPanel);
  MegseBtn->setText(fo ? QStringLiteral("Bezárás [Esc]") : QStringLiteral("Mégse [Esc]"));
  // Only the menu's picture and title are set here. For the other panels kategoria sets them right
  // after this call.
  if (fo) {
    FejlecKep(QStringLiteral("BigBeallitasok"));
    Cim(QStringLiteral("Beállítások"));
  }
  TartalomhozMeretez();
  if (isVisible()) {
    // Puts the new size around the old centre: a window that becomes 900 wide starts 450 to the
    // left of that point. Without it every change of panel would let the window grow to the right
    // and down.
    move(kozep - QPoint(width() / 2, height() / 2));
    AblakKepernyore(this);  // a wider panel does not go over the screen's edge
  }
}

// ---- bindings -------------------------------------------------------------------------------

QList<TBeallitasFoForm::Kotes> TBeallitasFoForm::kotesek(Panel p) const {
  // `ceg` makes a binding to the company's settings, `reg` below one to the registry section
  // "Beállítások". The keys hold accented letters, hence the UTF-8 conversion.
  const auto ceg = [](QWidget* w, const char* k, const char* alap, int hianyzo = 0) {
    return Kotes{w, true, QString::fromUtf8(k), QString::fromUtf8(alap), hianyzo};
  };
  const auto reg = [](QWidget* w, const char* k, const char* alap, int hianyzo = 0) {
    return Kotes{w, false, QString::fromUtf8(k), QString::fromUtf8(alap), hianyzo};
  };
  switch (p) {
    case CimadatokPanel: {
      QList<Kotes> k{ceg(EditCegOrszag, "CEG_ORSZAG", "Magyarország"), ceg(EditCegIrsz, "CEG_IRSZ", ""),
                     ceg(EditCegVaros, "CEG_VAROS", ""), ceg(EditCegCim, "CEG_CIM", ""),
                     ceg(EditAdoszam, "CEG_ADOSZAM", ""), ceg(EditEUAdoszam, "CEG_EUADOSZAM", ""),
                     ceg(CBKiallitoOrszag, "Bizonylaton ország megjelenítése", "0"),
                     ceg(EditKiallitoMemo, "Számlakiállító egyéb adatok", ""), ceg(EditPosNev, "CEG_POSNEV", ""),
                     ceg(EditPosOrszag, "CEG_POSORSZAG", "Magyarország"), ceg(EditPosIrsz, "CEG_POSIRSZ", ""),
                     ceg(EditPosVaros, "CEG_POSVAROS", ""), ceg(EditPosCim, "CEG_POSCIM", ""),
                     ceg(EditListaSor1, "Lista 1.sor", ""), ceg(EditListaSor2, "Lista 2.sor", ""),
                     ceg(CBKATA, "KATA alany", "0"), ceg(CBFelhasznaloNyomt, "Keszito nyomtatása a bizonylaton", "0")};
      return k;
    }
    case SzamlazasPanel: {
      QList<Kotes> k{ceg(ComboTeljesitesAlap, "Teljesítés felajánlás dátuma", "ESEDEKESSEG"),
                     ceg(ComboSzamlazasiMod, "Szamlazasi mod", "PAPER"),
                     ceg(ComboEmailKuldesFormatum, "Szamla email kuldes formatum", "PDF"),
                     ceg(CBSzamlaKelteModosithato, "Számla kelte állítható", "1"),
                     ceg(CBSzamlaMentes, "Számla mentése nyomtatás nélkül", "0"),
                     ceg(CBPartnertorzshasznalat, "Számlázás partnertörzs nélkül", "0"),
                     ceg(CBTermektorzshasznalat, "Számlázás terméktörzs nélkül", "0"),
                     ceg(CBEUA, "EU adomentes eszleles", "0"), ceg(EditSzamlaPeldany, "Számla példányszáma", "2"),
                     ceg(CBVevoPostacim, "Szállítási cím nyomtatása a számlán", "0"),
                     ceg(CBTermekkodNyomt, "Termékkód nyomtatása a számlán", "0"),
                     ceg(CBVTSZNyomt, "VTSZ nyomtatása a számlán", "0"),
                     ceg(CBSzamlaEarCombo, "Számlán eredeti egységár feltüntetése", "1", -1),
                     ceg(EditAlairas1, "Számla aláírás1", ""), ceg(EditAlairas2, "Számla aláírás2", ""),
                     reg(CBFolyamatosSzamlaTetel, "Számlázás folyamatos rögzítéssel", "0"),
                     reg(CBVisszajaro, "Visszajáró számítása", "1"),
                     reg(CBTeljesites15, "Számla 15 napos teljesítés ellenőrzése", "1"),
                     reg(CBEsedekessegEllenor, "Számla esedékesség ellenőrzése kiállításkor", "1"),
                     reg(CBKpforgalom, "Készpénzfizetés limit figyelése", "1"),
                     reg(CBVevoKintlevoseg, "Vevo kintlevoseg ellenorzese", "0")};
      // Rows 13 and 14 are the two signature texts, whose leading and trailing spaces are kept.
      // The indexes count from 0 and must be adjusted when a row is inserted before them.
      k[13].vagott = k[14].vagott = false;
      return k;
    }
    case AltBeallPanel: {
      // The unit price decimals and the gross pricing flag must remain the last two rows, at 14
      // and 15. AltBeallMentes saves the first 14, recalculates the prices and only then saves
      // these two.
      QList<Kotes> k{ceg(EditMennyiTizedes, "Mennyiség tizedes", "2"), ceg(EditReszosszegTizedes, "Részösszeg tizedes", "0"),
                     ceg(EditVegosszegTizedes, "Végösszeg tizedes", "0"), ceg(alaporszag, "Alapértelmezett ország", "Magyarország"),
                     ceg(CBMaganszemely, "Alapértelmezett magánszemély", "0"), ceg(alapmee, "Alapértelmezett mee", "db"),
                     ceg(CBVtszRogzit, "VTSZ rögzítése", "0"), ceg(CBTermekkodRogzit, "Termékkód rögzítése", "0"),
                     ceg(CBAzonosTermekkodTilt, "Azonos termékkód tiltás", "0"),
                     ceg(CBAzonosTermeknevTilt, "Azonos terméknév tiltás", "0"),
                     ceg(EditTIGIndulo, "Kezdő sorszám (TELJIGAZOLAS)", "1"), ceg(EditTIGPeldany, "TIG példányszáma", "1"),
                     ceg(CBTIGElrejtese, "TIG elrejtése", "0"),
                     reg(CBMarszamlazottTIG, "Mar szamlazott teljesitesi igazolasok elrejtese", "0"),
                     ceg(EditEarTizedes, "Egységár tizedes", "0"), ceg(CBBruttosAr, "Bruttóár használat", "0")};
      // Rows 3 and 5, the default country and the default unit, are saved as typed, without
      // trimming.
      k[3].vagott = k[5].vagott = false;
      return k;
    }
    case KezelesPanel:
      // The last number is the item chosen for an unknown stored value, and it need not match the
      // default. Here a missing value gives MEGNEVEZES, the first item, while an unrecognised one
      // selects item 1, the product code.
      return {reg(ComboTermekTallozas, "Termék felajánlás mező", "MEGNEVEZES", 1),
              reg(ComboSzamlaSzures, "Számla szűrés felajánlás mező", "UGYFELNEV", 3),
              reg(ComboKimutIdoszak, "Számla szűrés dátum intervallum", "EV", 0),
              reg(CBSzuroAblakKell, "Kimutatások előtt mindig legyen szűrés", "0"),
              reg(CBVillamszures, "Villámszűrés", "0"),
              reg(CBUgrasElsoSzamlara, "Számlák áttekintésénél ugrás az elejére", "0"),
              reg(CBTermekSzurMemo, "Termék szűrés megtartása", "0"),
              reg(CBFolyamatosRogzitesUzenet, "Folyamatos rögzítés közben üzenet", "0"),
              reg(CBKilepKerdes, "Program kilépéskor üzenet", "1"),
              reg(MentesFigyelemCombo, "Mentés figyelmeztetés nap", "7"),
              reg(ComboAutMentes, "Automatamentés programból", "1", 1),
              reg(ComboAutMentesFajlok, "Automatamentés max fájlok", "5", 1)};
    case NyomtPanel:
      return {reg(ComboDuplex, "Duplex", "0"), 
              reg(PDFComboQual, "PDF quality", "108", 1), reg(EditListaFelsoMargo, "Margó felső", "8"),
              reg(EditListaAlsoMargo, "Margó alsó", "8"), reg(EditSzamlaFelsoMargo, "BIZONYLAT Margó felső", "8"),
              reg(EditSzamlaAlsoMargo, "BIZONYLAT Margó alsó", "8")};
    default:
      // The menu has no values, and the colour panel keeps its own outside this table, in
      // SzinBetoltes and SzinMentes.
      return {};
  }
}

// Fills the controls from storage, picking the way by the control's type. Setting a text from code
// does not send editingFinished, so the address lookups stay quiet while loading, but a combo
// whose index changes does signal it.
void TBeallitasFoForm::KotesekBetoltese(const QList<Kotes>& kotesek) {
  for (const Kotes& k : kotesek) {
    const QString v = k.ceges ? BeallitasOlvas(k.kulcs, k.alap) : RegistryOlvas(1, k.szekcio, k.kulcs, k.alap);
    if (auto* c = qobject_cast<QCheckBox*>(k.w)) {
      c->setChecked(v == QLatin1String("1"));
    } else if (auto* cb = qobject_cast<QComboBox*>(k.w)) {
      // A combo with item data is searched for the stored value. One without takes the value as an
      // index if it is in range: with 3 items "2" selects the last and "5" falls through to
      // `hianyzo`. Text that is no number converts to 0 and so selects the first item.
      int i = cb->itemData(0).isValid() ? cb->findData(v) : (v.toInt() >= 0 && v.toInt() < cb->count() ? v.toInt() : -1);
      // A negative `hianyzo` means the last item, so with 3 items it gives index 2.
      if (i < 0) i = k.hianyzo < 0 ? cb->count() - 1 : k.hianyzo;
      cb->setCurrentIndex(i);
    } else if (auto* e = qobject_cast<QLineEdit*>(k.w)) {
      e->setText(v);
      // Remembered trimmed, since IrszKilepes compares it with the trimmed text. It is set on
      // every line edit but read only for the postcodes.
      e->setProperty("betoltott", v.trimmed());
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(k.w)) {
      // The text is stored with CR LF line ends and edited with LF; kotesErtek converts it back.
      m->setPlainText(QString(v).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
  }
}

namespace {
// The inverse of KotesekBetoltese: it must tell the two kinds of combo apart by the same test, or
// a value would be saved in one form and looked for in the other. `vagott` matters only for line
// edits. An unknown type of control gives an empty string, so a new type has to be added in both
// places.
QString kotesErtek(QWidget* w, bool vagott) {
  if (auto* c = qobject_cast<QCheckBox*>(w)) return jeloloErtek(c);
  if (auto* cb = qobject_cast<QComboBox*>(w))
    return cb->itemData(0).isValid() ? cb->currentData().toString() : QString::number(cb->currentIndex());
  if (auto* e = qobject_cast<QLineEdit*>(w)) return vagott ? e->text().trimmed() : e->text();
  if (auto* m = qobject_cast<QPlainTextEdit*>(w)) return m->toPlainText().replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return QString();
}
}  // namespace

// The company settings in one transaction, and only then the user's values: a failed save
// leaves both as they were.
bool TBeallitasFoForm::KotesekMentese(const QList<Kotes>& kotesek) {
  db::Connection& mc = DataModule1().MainConnection;
  {
    db::Transaction tr(mc);
    // If the transaction could not start, nothing is written; after the first failed write the
    // remaining ones are skipped and no commit is tried.
    bool ok = bool(tr);
    for (const Kotes& k : kotesek)
      if (ok && k.ceges) ok = BeallitasIr(k.kulcs, kotesErtek(k.w, k.vagott));
    if (!ok || !tr.commit()) {
      Figyelmeztetes(QStringLiteral("A beállítások mentése nem sikerült, a korábbi beállítások maradtak érvényben!"));
      return false;
    }
  }
  bool ok = true;
  // The write stands before `&& ok`, so one failure does not keep the rest from being tried. That
  // is why the message speaks of a part of the settings, and why false here does not mean that the
  // company's values were left unsaved.
  for (const Kotes& k : kotesek)
    if (!k.ceges) ok = RegistryIr(1, k.szekcio, k.kulcs, kotesErtek(k.w, k.vagott)) && ok;
  if (!ok) Figyelmeztetes(QStringLiteral("A gépre vonatkozó beállítások egy részét nem sikerült elmenteni!"));
  return ok;
}

// ---- frame ----------------------------------------------------------------------------------

void TBeallitasFoForm::RendbenActExecute() {
  if (panel_ == FoPanel) return;
  // Takes the focus from the field being edited, so its editingFinished handler runs before the
  // values are read. Pressing F10 inside a field would otherwise skip the "0" put into an empty
  // number and the filling of the address fields.
  MentesBtn->setFocus();
  bool ok = false;
  switch (panel_) {
    case CimadatokPanel: ok = CimadatokMentes(); break;
    case SzamlazasPanel: ok = SzamlazasMentes(); break;
    case AltBeallPanel: ok = AltBeallMentes(); break;
    case KezelesPanel: ok = KezelesMentes(); break;
    case NyomtPanel: ok = NyomtMentes(); break;
    case SzinPanel: ok = SzinMentes(); break;
    case FoPanel: break;
  }
  if (ok) {
    PanelMegjelenit(FoPanel);
    CegesBeallBtn->setFocus();
  }
}

// Serves as both cancel and close: on a category panel it goes back to the menu, on the menu it
// closes the window. The fields need no undoing, because the stored values are loaded again when
// the panel is next opened.
void TBeallitasFoForm::MegseBtnClick() {
  if (panel_ == FoPanel) {
    // The base class is named explicitly: the class's own reject calls this method, so a plain
    // call would go round without end.
    QDialog::reject();
    return;
  }
  if (panel_ == SzinPanel) SzinekBeallitasa();
  PanelMegjelenit(FoPanel);
  CegesBeallBtn->setFocus();
}

// QDialog calls this for Esc, which thus does the same as the button.
void TBeallitasFoForm::reject() { MegseBtnClick(); }

// The window can be closed only from the menu. On any other panel the request is ignored, so the
// user first has to save or cancel.
void TBeallitasFoForm::closeEvent(QCloseEvent* e) {
  if (panel_ != FoPanel) {
    e->ignore();
    return;
  }
  TAblak::closeEvent(e);
}

namespace {
// The common opening of a category panel. It returns false, with the window unchanged, when the
// right named in `jog` is missing; an empty `jog` means the caller has already decided. The
// picture and title come after PanelMegjelenit, and the caller loads the values once this has
// returned true.
bool kategoria(TBeallitasFoForm& f, TBeallitasFoForm::Panel p, const QString& jog, const QString& felirat, const char* kep) {
  if (!jog.isEmpty() && !Jogosultsag(jog)) return false;
  f.PanelMegjelenit(p);
  f.FejlecKep(QString::fromLatin1(kep));
  // For example "Ál&talános beállítások" becomes "Általános beállítások".
  f.Cim(QString(felirat).remove(QLatin1Char('&')));  // the button's caption without its key
  return true;
}
}  // namespace

// ---- company data ---------------------------------------------------------------------------

void TBeallitasFoForm::CegesBeallBtnClick() {
  if (!kategoria(*this, CimadatokPanel, QStringLiteral("BEALLIT_CEGESCIMADATOK"), CegesBeallBtn->text(), "BigCimAdatok")) return;
  CimadatokBetoltes();
  // The first field a user fills: the name is the company register's (read-only) and the
  // country comes filled, so the first empty field of the address, else the country.
  QLineEdit* elso = EditCegOrszag;
  for (QLineEdit* e : {EditCegOrszag, EditCegIrsz, EditCegVaros, EditCegCim})
    if (e->text().trimmed().isEmpty()) {
      elso = e;
      break;
    }
  elso->setFocus();
}

void TBeallitasFoForm::CimadatokBetoltes() {
  EditCegNev->setText(CegnevAzonositobol(Munkamenet().AktualisCegID));
  KotesekBetoltese(kotesek(CimadatokPanel));
  // The starting point for the question in CimadatokMentes whether the tax number has changed.
  BetoltottAdoszam = EditAdoszam->text();
  // Only offered in the field; it is stored when the user saves the panel.
  if (EditPosNev->text().trimmed().isEmpty()) EditPosNev->setText(EditCegNev->text());
}

// Overwrites all five postal fields at the user's request, unlike the automatic filling, which
// touches only empty ones.
void TBeallitasFoForm::CimAtvetelBtnClick() {
  EditPosNev->setText(EditCegNev->text());
  EditPosOrszag->setText(EditCegOrszag->text());
  EditPosIrsz->setText(EditCegIrsz->text());
  EditPosVaros->setText(EditCegVaros->text());
  EditPosCim->setText(EditCegCim->text());
}

namespace {
// A stored user name for the NAV connection is what counts as being connected. The setting is read
// at each call, so a connection made while this window is open is noticed at once.
bool vanTechnikaiFelhasznalo() { return !BeallitasOlvas(QStringLiteral("NAVONLINE-USER"), QString()).trimmed().isEmpty(); }

// Eight digits, a VAT code digit and a two-digit county code, with or without hyphens, and a
// right check digit.
// A Hungarian tax number in the form 12345678-1-12 (hyphens optional).
bool magyarAdoszamAlak(const QString& s) {
  // Accepts 12345678-1-12 and also 12345678112; 12345678-6-12 fails, because the ninth digit must
  // be 1 to 5. Only the form is tested here, the check digit separately, so that CimadatokMentes
  // can give a different message for each.
  static const QRegularExpression re(QStringLiteral("^\\d{8}-?[1-5]-?\\d{2}$"));
  return re.match(s.trimmed()).hasMatch();
}

// The check digit of the taxpayer id (the 8th digit) against the weights 9, 7, 3, 1, 9, 7, 3.
bool adoszamEllenorzoSzamjegy(const QString& s) {
  // Reads the first eight characters without testing the length, so magyarAdoszamAlak must have
  // accepted the text first.
  const QString t = s.trimmed();
  int osszeg = 0;
  static const int sulyok[] = {9, 7, 3, 1, 9, 7, 3};
  for (int i = 0; i < 7; ++i) osszeg += t[i].digitValue() * sulyok[i];
  // For 1234567 the weighted sum is 9+14+9+4+45+42+21 = 144, and 10-4 gives 6: 12345676 passes and
  // 12345678 does not. The outer remainder turns 10 into 0 when the sum ends in 0.
  return (10 - osszeg % 10) % 10 == t[7].digitValue();
}

// The order is needed: the check digit is computed only for a text of the right form.
bool magyarAdoszamForma(const QString& s) { return magyarAdoszamAlak(s) && adoszamEllenorzoSzamjegy(s); }
}  // namespace

// The checks go from the cheap to the costly: required fields, the form of the tax number, the
// check through AdoszamEllenorzes, then the questions to the user. The first refusal ends the save
// with nothing written.
bool TBeallitasFoForm::CimadatokMentes() {
  const auto hiba = [](QWidget* w, const QString& uzenet) {
    w->setFocus();
    Figyelmeztetes(uzenet);
    return false;
  };
  if (EditCegIrsz->text().trimmed().isEmpty())
    return hiba(EditCegIrsz, QStringLiteral("Kérem, adja meg a számlázási címhez tartozó irányítószámot!"));
  if (EditCegVaros->text().trimmed().isEmpty()) return hiba(EditCegVaros, QStringLiteral("Kérem, adja meg a számlázási címhez tartozó várost!"));
  if (EditCegCim->text().trimmed().isEmpty()) return hiba(EditCegCim, QStringLiteral("Kérem, adja meg a számlázási címet!"));
  if (EditAdoszam->text().trimmed().isEmpty()) return hiba(EditAdoszam, QStringLiteral("Kérem, adja meg az adószámot!"));
  // A block is a line ended by the user; lines wrapped by the width of the field are not counted.
  // Seven lines are still accepted.
  if (EditKiallitoMemo->document()->blockCount() > 7)
    return hiba(EditKiallitoMemo, QStringLiteral("A helyes számlakép érdekében az egyéb adatok maximum 7 sorból állhatnak!"));
  const QString adoszam = EditAdoszam->text().trimmed();
  // Compared with the number loaded or last saved, so an unchanged one is neither checked online
  // nor asked about again.
  const bool valtozott = adoszam != BetoltottAdoszam.trimmed();
  const bool technikai = vanTechnikaiFelhasznalo();
  // A Hungarian company's own tax number is checked as a partner's is: its form and the check
  // digit of its first eight. An EU number ("HU" prefix) has the question below instead.
  const bool euSzam = adoszam.startsWith(QStringLiteral("HU"), Qt::CaseInsensitive);
  if (!euSzam && MagyarorszagE(EditCegOrszag->text())) {
    if (!magyarAdoszamAlak(adoszam))
      return hiba(EditAdoszam, QStringLiteral("A megadott adószám (") + adoszam +
                                   QStringLiteral(") formátuma hibás!\rKérem, a cég adószámát 12345678-1-12 alakban adja meg!"));
    if (!adoszamEllenorzoSzamjegy(adoszam))
      return hiba(EditAdoszam, QStringLiteral("A megadott adószám (") + adoszam +
                                   QStringLiteral(") nem valódi: az első nyolc számjegy ellenőrző száma hibás!\r"
                                                  "Kérem, ellenőrizze az adószámot!"));
  }
  // The check needs a changed number, a stored NAV user and a check handed in by the opener; if
  // any is absent the step is skipped. It gives its own messages, so only the focus is set here.
  if (valtozott && technikai && AdoszamEllenorzes && !AdoszamEllenorzes(adoszam, true)) {
    EditAdoszam->setFocus();
    return false;
  }
  if (valtozott && euSzam &&
      !Kerdes(QStringLiteral("Figyelem! Az adószám mezőben csak akkor adjon meg magyar EU adószámot, ha nem rendelkezik "
                             "belföldi adószámmal!\rEbben az esetben a számlák nem kerülnek feladásra a NAV-nak, mivel az "
                             "adatszolgáltatás csak a belföldi adószámmal kiállított számlákra vonatkozik!\rBiztosan folytatja?"),
              QStringLiteral("Kérdés"), false))
    return false;
  // The reminder of the connection comes with the first valid Hungarian tax number: also when an
  // earlier save had stored one that was not valid.
  if (!Munkamenet().OktatasiVerzio && !magyarAdoszamForma(BetoltottAdoszam) && !technikai && magyarAdoszamForma(adoszam) &&
      MagyarorszagE(EditCegOrszag->text()) &&
      !Kerdes(QStringLiteral("Figyelem! A NAV bekötés gombbal tudja összekötni a programot a NAV-val! Ameddig nem köti össze "
                             "a programot a NAV-val, addig nem fog tudni számlát kiállítani!\rBiztosan folytatja?"),
              QStringLiteral("Kérdés"), false))
    return false;
  if (!KotesekMentese(kotesek(CimadatokPanel))) return false;
  // Set only after a successful save, so a failed one leaves the number counted as changed.
  BetoltottAdoszam = adoszam;
  return true;
}

// Opens the NAV connection window from the company data panel. The rest of the panel is not saved
// by it; the tax number is handed over as typed, trimmed.
void TBeallitasFoForm::NavFeladasBtnClick() {
  if (panel_ != CimadatokPanel || !Jogosultsag(QStringLiteral("NAVBEKOTES"))) return;
  EditAdoszam->setText(EditAdoszam->text().trimmed());
  // The handed-in check is asked for its offline form; without one, the form and the check digit
  // decide.
  const bool jo = AdoszamEllenorzes ? AdoszamEllenorzes(EditAdoszam->text(), false) : magyarAdoszamForma(EditAdoszam->text());
  if (!jo) {
    EditAdoszam->setFocus();
    Figyelmeztetes(QStringLiteral("A NAV Online Számla fiók beállítása előtt adja meg valós adószámát!"));
    return;
  }
  const QVariant v = ParameteresAblakMegnyitas(QStringLiteral("NAVOnlineszamlaBeallForm"), this, {EditAdoszam->text()});
  // A non-empty answer becomes the new basis of comparison, so saving the panel with that same
  // number does not treat it as changed. A cancelled window leaves the old one.
  if (v.isValid() && !v.toString().isEmpty()) BetoltottAdoszam = v.toString();
}

// ---- invoicing ------------------------------------------------------------------------------

void TBeallitasFoForm::SzamlazasBeallBtnClick() {
  const TMainFormState& m = Munkamenet();
  const bool szamlazas = JogosultsagFelhasznalora(QStringLiteral("BEALLIT_SZAMLAZAS"), m.AktualisCegID, m.FelhasznaloID, true);
  if (!szamlazas && !Jogosultsag(QStringLiteral("BEALLIT_KEZELES"))) return;
  // No right is passed, as the two were examined above.
  kategoria(*this, SzamlazasPanel, QString(), SzamlazasBeallBtn->text(), "BigSzamlaSet");
  SzamlazasBetoltes();
  const bool kezeles = JogosultsagFelhasznalora(QStringLiteral("BEALLIT_KEZELES"), m.AktualisCegID, m.FelhasznaloID, true);
  for (QGroupBox* g : {SzamlazasGroup, SzamlaNyomtGroup, LogoGroup}) g->setEnabled(szamlazas);
  GepiGroup->setEnabled(kezeles);
  ComboSzamlazasiMod->setFocus();
}

void TBeallitasFoForm::SzamlazasBetoltes() {
  KotesekBetoltese(kotesek(SzamlazasPanel));
  // Hidden once the NAV user is stored. The hidden box keeps its binding, so saving writes back
  // the value it was loaded with.
  CBSzamlaKelteModosithato->setVisible(!vanTechnikaiFelhasznalo());
  // Clears first, so a picture chosen earlier and not saved does not stay when nothing is stored
  // or the stored one cannot be read.
  LogoTorles();
  if (BeallitasOlvas(QStringLiteral("LOGO megadva"), QStringLiteral("0")) == QLatin1String("1")) {
    // Each newly saved picture is a new row, so the highest ID is the current one. The flag "LOGO
    // megadva" decides whether it is used at all.
    const QByteArray kep =
        DataModule1().MainConnection.scalar(QStringLiteral("select LOGOKEP from LOGO order by ID desc LIMIT 1")).toByteArray();
    QPixmap p;
    if (!kep.isEmpty() && p.loadFromData(kep)) {
      logo_ = p;
      LogoImg->setPixmap(p.scaled(LogoImg->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
  }
  // The picture now shown is the stored one; without this reset saving could insert it a second
  // time.
  LogoValtozott = false;
}

// Reads a picture file into logo_ and the preview, and marks it as new for SzamlazasMentes. An
// unreadable file leaves the previous picture in place, whereas one with too many pixels clears
// it.
bool TBeallitasFoForm::LogoBetoltes(const QString& fajl) {
  const QFileInfo fi(fajl);
  QImageReader olvaso(fajl);
  // For formats that carry it in the header, the size is known without decoding the picture, so
  // the limits are tested before the pixels are read. An invalid size is treated as an unreadable
  // file.
  const QSize meret = olvaso.size();
  if (!fi.isFile() || fi.size() > kLogoFajlMax || !meret.isValid()) {
    Figyelmeztetes(QStringLiteral("A kép betöltése nem sikerült!"));
    return false;
  }
  // Exactly 640 by 480 still passes; a single side over its limit is enough to refuse.
  if (meret.width() > 640 || meret.height() > 480) {
    LogoTorles();
    Figyelmeztetes(QStringLiteral("A LOGO mérete nem haladhatja meg a 640x480 pixel méretet!\rKérem, adjon meg egy másik képet!"));
    return false;
  }
  const QImage kep = olvaso.read();
  // A good header does not guarantee good pixel data, so the decoded picture is tested as well.
  if (kep.isNull()) {
    Figyelmeztetes(QStringLiteral("A kép betöltése nem sikerült!"));
    return false;
  }
  logo_ = QPixmap::fromImage(kep);
  LogoImg->setPixmap(logo_.scaled(LogoImg->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  LogoValtozott = true;
  return true;
}

// Clears the window's copy only. On saving, an empty logo_ sets "LOGO megadva" to "0"; the flag
// LogoValtozott is left to the callers.
void TBeallitasFoForm::LogoTorles() {
  logo_ = QPixmap();
  LogoImg->clear();
}

bool TBeallitasFoForm::SzamlazasMentes() {
  if (EditSzamlaPeldany->text().toInt() < 1) {
    EditSzamlaPeldany->setFocus();
    Figyelmeztetes(QStringLiteral("A számlát legalább 1 példányban szükséges kiállítani!"));
    return false;
  }
  const QString euaNev = QStringLiteral("\"EU adószámos külföldi partnerek esetén EU adómentes ÁFA kulcs felajánlása\"");
  // These two are reminders and do not stop the save: the function may be switched on before the
  // EU tax number and the EUA rate are entered.
  if (CBEUA->isChecked()) {
    if (BeallitasOlvas(QStringLiteral("CEG_EUADOSZAM"), QString()).trimmed().isEmpty())
      Figyelmeztetes(QStringLiteral("Figyelem! Az ") + euaNev +
                     QStringLiteral(" funkció használatához adja meg a Beállítások\\Céges címadatoknál cége EU adószámát!"));
    if (EUAfakulcsAzonosito() == 0)
      Figyelmeztetes(QStringLiteral("Figyelem! Az ") + euaNev +
                     QStringLiteral(" funkció használatához vigye fel a következő ÁFA kulcsot a Törzsadatok közé:\r\r"
                                    "ÁFA kulcs neve: EU adómentes (vagy egyéb elnevezés)\rRövid neve: EUA\rÁFA kulcs: 0%"));
  }
  // The three other modes all involve e-invoices, so each of them needs the stored NAV user.
  if (ComboSzamlazasiMod->currentData().toString() != QLatin1String("PAPER") && !vanTechnikaiFelhasznalo()) {
    ComboSzamlazasiMod->setFocus();
    Figyelmeztetes(QStringLiteral("Az elektronikus számlázási mód (e-számla) csak a NAV bekötést követően érhető el!"));
    return false;
  }
  db::Connection& mc = DataModule1().MainConnection;
  // Holds the new picture, its flag and the panel's settings together; each early return below
  // leaves it uncommitted.
  db::Transaction tr(mc);
  // Only a picture chosen since the last load or save is inserted. It is stored as BMP, whatever
  // the type of the file it came from.
  if (!logo_.isNull() && LogoValtozott) {
    QByteArray bmp;
    QBuffer buf(&bmp);
    buf.open(QIODevice::WriteOnly);
    logo_.toImage().save(&buf, "BMP");
    if (!tr || !mc.exec(QStringLiteral("insert into LOGO (LOGOKEP) values (?)"), {bmp})) {
      Figyelmeztetes(QStringLiteral("A LOGO elmentése nem sikerült!"));
      return false;
    }
  }
  // "LOGO megadva" has no control of its own; clearing the picture keeps the stored rows.
  if (!BeallitasIr(QStringLiteral("LOGO megadva"), logo_.isNull() ? QStringLiteral("0") : QStringLiteral("1"))) return false;
  if (!KotesekMentese(kotesek(SzamlazasPanel)) || !tr.commit()) return false;
  // Reset only after the commit, so that a save repeated after a failure inserts the picture
  // again.
  LogoValtozott = false;
  return true;
}

// ---- general --------------------------------------------------------------------------------

void TBeallitasFoForm::AltBeallBtnClick() {
  if (!kategoria(*this, AltBeallPanel, QStringLiteral("BEALLIT_ALTALANOS"), AltBeallBtn->text(), "BigAltBeall")) return;
  AltBeallBetoltes();
  EditMennyiTizedes->setFocus();
}

void TBeallitasFoForm::AltBeallBetoltes() { KotesekBetoltese(kotesek(AltBeallPanel)); }

// Checks the ranges, refuses the bans on duplicates while duplicates exist, and recalculates the
// product prices when the unit price decimals or the pricing mode change. The session's values are
// replaced last, after the commit.
bool TBeallitasFoForm::AltBeallMentes() {
  TMainFormState& m = Munkamenet();
  const auto hiba = [](QWidget* w, const QString& uzenet) {
    w->setFocus();
    Figyelmeztetes(uzenet);
    return false;
  };
  // Normalises the number: "0012" becomes "12", and an empty field becomes "0", which the later
  // test refuses.
  EditTIGIndulo->setText(QString::number(EditTIGIndulo->text().toInt()));
  for (QLineEdit* e : {EditMennyiTizedes, EditEarTizedes, EditReszosszegTizedes, EditVegosszegTizedes, EditTIGPeldany})
    if (e->text().isEmpty()) e->setText(QStringLiteral("0"));
  if (EditMennyiTizedes->text().toInt() >= 7)
    return hiba(EditMennyiTizedes, QStringLiteral("A mennyiség tizedesek száma nem haladhatja meg a 6-ot!"));
  if (EditEarTizedes->text().toInt() > 4) return hiba(EditEarTizedes, QStringLiteral("Az egységár tizedesek száma nem haladhatja meg a 4-et!"));
  if (EditReszosszegTizedes->text().toInt() > 2)
    return hiba(EditReszosszegTizedes, QStringLiteral("A részösszegek tizedesek száma nem haladhatja meg a 2-t!"));
  if (EditVegosszegTizedes->text().toInt() > 2)
    return hiba(EditVegosszegTizedes, QStringLiteral("A végösszeg tizedesek száma nem haladhatja meg a 2-t!"));
  // Asked only if at least one of the three is below 2. A refusal does not stop the save; the
  // values then stay as typed.
  if (CBBruttosAr->isChecked() &&
      !(EditEarTizedes->text().toInt() >= 2 && EditReszosszegTizedes->text().toInt() >= 2 && EditVegosszegTizedes->text().toInt() >= 2) &&
      Kerdes(QStringLiteral("Bruttó szerinti árképzés esetén a beírt bruttó árak pontos megtartása végett javasolt az egységár, "
                            "a részösszeg és a végösszeg tizedesek számát legalább 2-re állítani!\rSzeretné a javasolt "
                            "beállítást használni?"),
             QStringLiteral("Figyelmeztetés"))) {
    // The unit price may have up to 4 decimals, so it is only raised. The other two are already
    // known to be at most 2 and can be set outright.
    if (EditEarTizedes->text().toInt() < 2) EditEarTizedes->setText(QStringLiteral("2"));
    EditReszosszegTizedes->setText(QStringLiteral("2"));
    EditVegosszegTizedes->setText(QStringLiteral("2"));
  }
  if (EditTIGIndulo->text().toInt() < 1)
    return hiba(EditTIGIndulo, QStringLiteral("A teljesítési igazolás kezdő sorszámának legalább 1-től kell indulnia!"));
  if (EditTIGPeldany->text().toInt() < 1) return hiba(EditTIGPeldany, QStringLiteral("A példányszám nem lehet 1-nél kisebb érték!"));
  db::Connection& mc = DataModule1().MainConnection;
  // The ban cannot be switched on over existing duplicates: the save stops and the product
  // register is opened with the duplicates' condition.
  if (CBAzonosTermeknevTilt->isChecked()) {
    auto q = mc.select(QStringLiteral("select megnevezes,count(megnevezes) from termek group by megnevezes having count(megnevezes)>1"));
    if (q && q->next()) {
      Figyelmeztetes(QStringLiteral("Az azonos szolgáltatás/cikk megnevezés tiltásának bekapcsolása előtt, távolítsa el az "
                                    "azonos megnevezéseket a nyilvántartásból!"));
      if (MainForm()) MainForm()->TermeknyilvantartasMegnyitasa(QStringLiteral("DUPLA_MEGNEVEZES"), QString());
      return false;
    }
  }
  if (CBAzonosTermekkodTilt->isChecked()) {
    // Products without a code are left out, so several empty codes do not count as duplicates.
    auto q = mc.select(QStringLiteral("select termekkod,count(termekkod) from termek where length(termekkod)>0 group by "
                                      "termekkod having count(termekkod)>1"));
    if (q && q->next()) {
      Figyelmeztetes(QStringLiteral("Az azonos termékkódok tiltásának bekapcsolása előtt, távolítsa el az azonos "
                                    "termékkódokat a nyilvántartásból!"));
      if (MainForm()) MainForm()->TermeknyilvantartasMegnyitasa(QStringLiteral("DUPLA_TERMEKKOD"), QString());
      return false;
    }
  }
  const int ujEar = EditEarTizedes->text().toInt();
  const bool ujBrutto = CBBruttosAr->isChecked();
  // Read from storage before anything is written, because the check box already shows the new
  // choice.
  const bool regiBrutto = BeallitasOlvas(QStringLiteral("Bruttóár használat"), QStringLiteral("0")) == QLatin1String("1");
  // Prices are touched only if one of the two settings really changes; an ordinary save leaves
  // them alone.
  const bool ujraszamol = ujEar != m.EgysegarTizedes || ujBrutto != regiBrutto;
  // Fewer unit-price decimals round every stored price for good: ask first, with the count.
  if (ujraszamol && ujEar < m.EgysegarTizedes) {
    const int termekek = mc.scalar(QStringLiteral("select count(*) from TERMEK")).toInt();
    if (termekek > 0 &&
        !Kerdes(QStringLiteral("Az egységár tizedesek számának csökkentésével %1 szolgáltatás/cikk ára véglegesen "
                               "kerekítésre kerül, ez nem vonható vissza!\rBiztosan folytatja?")
                    .arg(termekek),
                QStringLiteral("Kérdés"), false)) {
      EditEarTizedes->setFocus();
      return false;
    }
  }
  // The steps share one transaction and their order matters. While the prices are recalculated,
  // the stored decimals and pricing mode are still the old ones; the new ones, rows 14 and 15 of
  // the list, are written after it. If any step fails, the method returns before the commit.
  db::Transaction tr(mc);
  if (!tr || !KotesekMentese(kotesek(AltBeallPanel).mid(0, 14))) return false;
  if (ujraszamol && !EgysegarakUjraszamitasa(ujBrutto, ujEar)) return false;
  if (!KotesekMentese(kotesek(AltBeallPanel).mid(14)) || !tr.commit()) return false;
  // Only now does the running program switch to the new decimals, so a failed save leaves it with
  // the ones still stored. The checks above keep the values small enough for quint8.
  m.MennyisegTizedes = quint8(EditMennyiTizedes->text().toInt());
  m.EgysegarTizedes = quint8(ujEar);
  m.ReszosszegTizedes = quint8(EditReszosszegTizedes->text().toInt());
  m.VegosszegTizedes = quint8(EditVegosszegTizedes->text().toInt());
  if (MainForm()) MainForm()->FoFunkciokOnOff();
  return true;
}

// ---- handling -------------------------------------------------------------------------------

void TBeallitasFoForm::KezelesBeallBtnClick() {
  if (!kategoria(*this, KezelesPanel, QStringLiteral("BEALLIT_KEZELES"), KezelesBeallBtn->text(), "BigKezeles")) return;
  KezelesBetoltes();
  (Munkamenet().EnterNavigacio ? CBENTERKELL : CBENTERNEMKELL)->setFocus();
}

// The Enter choice is taken from the session, the rest from the registry. The backup folder is
// read separately, because its default is worked out at run time and is not a fixed text.
void TBeallitasFoForm::KezelesBetoltes() {
  (Munkamenet().EnterNavigacio ? CBENTERKELL : CBENTERNEMKELL)->setChecked(true);
  KotesekBetoltese(kotesek(KezelesPanel));
  EditAutMentesHelye->setText(RegistryOlvas(1, kBeall, QStringLiteral("Automatamentés útvonal"), mentes::AlapAutomataMentesMappa()));
  // Called directly as well, since the combo signals only a change of index: loading the value it
  // already shows would not set the fields.
  ComboAutMentesChange();
}

void TBeallitasFoForm::ComboAutMentesChange() {
  // Index 0 is "Kikapcsolva"; the number of backups and their folder have a use only with the
  // other choices.
  const bool be = ComboAutMentes->currentIndex() != 0;
  ComboAutMentesFajlok->setEnabled(be);
  EditAutMentesHelye->setEnabled(be);
}

bool TBeallitasFoForm::KezelesMentes() {
  QList<Kotes> k = kotesek(KezelesPanel);
  // The folder is bound here for saving only; KezelesBetoltes loads it by itself. It is written
  // even when automatic backup is off, so the chosen place is not forgotten.
  k << Kotes{EditAutMentesHelye, false, QStringLiteral("Automatamentés útvonal"), QString()};
  if (!RegistryIr(1, kBeall, QStringLiteral("Navigálás"), CBENTERKELL->isChecked() ? QStringLiteral("Enter") : QStringLiteral("Tab")))
    return false;
  if (!KotesekMentese(k)) return false;
  TMainFormState& m = Munkamenet();
  // The session follows only after all the values are stored, and the new meaning of Enter holds
  // without a restart.
  m.EnterNavigacio = CBENTERKELL->isChecked();
  m.TermekSzuresMegtartas = CBTermekSzurMemo->isChecked();
  // When Enter moves between the fields, the save button must not be the default one, or Enter
  // would press it.
  MentesBtn->setDefault(!m.EnterNavigacio);
  return true;
}

// ---- printing -------------------------------------------------------------------------------

void TBeallitasFoForm::NyomtBeallBtnClick() {
  if (!kategoria(*this, NyomtPanel, QStringLiteral("BEALLIT_NYOMTATO"), NyomtBeallBtn->text(), "BigNyomtat")) return;
  NyomtBetoltes();
  BetutipusLista->setFocus();
}

// Fills the lists from the machine's fonts, printers and trays, then selects the stored choices.
// The printer has to be selected before its trays are listed, because Talcak asks for the trays of
// the printer the combo shows.
void TBeallitasFoForm::NyomtBetoltes() {
  BetutipusListaToltes(BetutipusLista);
  const QString betu = RegistryOlvas(1, QStringLiteral("Nyomtatás"), QStringLiteral("Lista font name"), QStringLiteral("Palatino Linotype"));
  int i = BetutipusLista->findText(betu);
  // Falls back from the stored font to Palatino Linotype and then to the first font in the list.
  if (i < 0) i = BetutipusLista->findText(QStringLiteral("Palatino Linotype"));
  BetutipusLista->setCurrentIndex(i < 0 ? 0 : i);
  QStringList nyomtatok;
  // "Screen" is left out, as it is no printer to choose. If nothing else remains, a single default
  // entry keeps the list from being empty.
  for (const QString& n : NullReportNyomtatok())
    if (n != QLatin1String("Screen")) nyomtatok << NyomtatoNevForditas(n);
  if (nyomtatok.isEmpty()) nyomtatok << NyomtatoNevForditas(QStringLiteral("Default"));
  const auto tolt = [this](QComboBox* c, const QStringList& elemek, const char* nev) {
    c->clear();
    c->addItems(elemek);
    // A printer or tray that is not in the list gives -1, that is, no selection. NyomtMentes
    // relies on this to leave the stored name alone.
    c->setCurrentIndex(c->findText(NyomtatoNevForditas(RegistryOlvas(1, kBeall, QString::fromUtf8(nev), QStringLiteral("Default")))));
  };
  // From here until it is switched back, a change of printer does not refill the trays by itself,
  // so the stored trays selected below stay selected.
  talcaKovetes_ = false;
  tolt(NyomtatoCombo, nyomtatok, "Nyomtató");
  tolt(TalcaCombo, Talcak(NyomtatoCombo), "Tálca");
  tolt(BoritekNyomtatoCombo, nyomtatok, "Boríték nyomtató");
  tolt(BoritekTalcaCombo, Talcak(BoritekNyomtatoCombo), "Boríték Tálca");
  talcaKovetes_ = true;
  KotesekBetoltese(kotesek(NyomtPanel));
  SzinMintaSzin(CO_listasatir, Munkamenet().SzinListaSatir);
}

// NyomtatoNevForditas is applied both ways: to the name shown, before asking for the trays, and to
// each tray's name, for showing it.
QStringList TBeallitasFoForm::Talcak(const QComboBox* nyomtato) const {
  QStringList l;
  for (const QString& t : report::trayNames(NyomtatoNevForditas(nyomtato->currentText()))) l << NyomtatoNevForditas(t);
  return l;
}

bool TBeallitasFoForm::NyomtMentes() {
  const int lista = EditListaFelsoMargo->text().toInt() + EditListaAlsoMargo->text().toInt();
  const int szamla = EditSzamlaFelsoMargo->text().toInt() + EditSzamlaAlsoMargo->text().toInt();
  // The limit is for top and bottom together: 50 and 50 pass without a question, 60 and 41 do not.
  // The user may still keep the values.
  if ((lista > 100 || szamla > 100) &&
      !Kerdes(QStringLiteral("A szélsőséges margó beállítás hibás nyomtatáshoz vezethet! Biztos benne, hogy elmenti a megadott "
                             "margó beállításokat?"),
              QStringLiteral("Figyelmeztetés"), false))
    return false;
  bool ok = true;
  // A printer or tray no longer installed keeps its stored name.
  const auto nyomtato = [&ok](QComboBox* c, const char* nev) {
    // Translated back before storing, as NyomtBetoltes translates the stored name for showing. The
    // write comes before `&& ok`, so a failure does not stop the other names from being saved.
    if (c->currentIndex() >= 0) ok = RegistryIr(1, kBeall, QString::fromUtf8(nev), NyomtatoNevForditas(c->currentText())) && ok;
  };
  nyomtato(NyomtatoCombo, "Nyomtató");
  nyomtato(TalcaCombo, "Tálca");
  nyomtato(BoritekNyomtatoCombo, "Boríték nyomtató");
  nyomtato(BoritekTalcaCombo, "Boríték Tálca");
  if (!ok || !KotesekMentese(kotesek(NyomtPanel))) return false;
  if (BetutipusLista->currentIndex() >= 0 &&
      !RegistryIr(1, QStringLiteral("Nyomtatás"), QStringLiteral("Lista font name"), BetutipusLista->currentText()))
    return false;
  // The swatch carries its colour as a number in the property "szin"; the session receives it only
  // after the registry has taken it.
  const uint satir = CO_listasatir->property("szin").toUInt();
  if (!RegistryIr(1, QStringLiteral("Színek"), QStringLiteral("Lista nyomtatás brush"), QString::number(satir))) return false;
  Munkamenet().SzinListaSatir = satir;
  // Called last, when the new PDF quality is already in the registry.
  PDFBeallitasok();
  return true;
}

// ---- colours --------------------------------------------------------------------------------

void TBeallitasFoForm::SzinBeallBtnClick() {
  if (!kategoria(*this, SzinPanel, QStringLiteral("BEALLIT_SZINEK"), SzinBeallBtn->text(), "BigSzinek")) return;
  SzinBetoltes();
  Szinmintak.first()->setFocus();
}

// Shows the session's colours, each read through the member pointer of the kSzinek row with the
// swatch's index. A font size of 0 counts as not set and is shown as 8.
void TBeallitasFoForm::SzinBetoltes() {
  TMainFormState& m = Munkamenet();
  for (int i = 0; i < Szinmintak.size(); ++i) SzinMintaSzin(Szinmintak[i], m.*(kSzinek[i].mezo));
  EditTablazatBetuMeret->setText(QString::number(m.TablazatBetumeret ? m.TablazatBetumeret : 8));
}

bool TBeallitasFoForm::SzinMentes() {
  const int meret = EditTablazatBetuMeret->text().toInt();
  // The field takes any two digits, so the range is tested here, before anything is written.
  if (meret < 7 || meret > 14) {
    EditTablazatBetuMeret->setFocus();
    Figyelmeztetes(QStringLiteral("A táblázat betűméretének 7 és 14 között kell lennie!"));
    return false;
  }
  bool ok = true;
  for (int i = 0; i < Szinmintak.size(); ++i)
    ok = RegistryIr(1, QStringLiteral("Színek"), QString::fromUtf8(kSzinek[i].nev), QString::number(Szinmintak[i]->property("szin").toUInt())) && ok;
  ok = RegistryIr(1, kBeall, QStringLiteral("Táblázat betűméret"), QString::number(meret)) && ok;
  if (!ok) return false;
  Munkamenet().TablazatBetumeret = quint8(meret);
  // With a main window, its own method applies the new colours; without one, only the session's
  // palette is loaded. The window's own colours follow after either.
  if (MainForm())
    MainForm()->SzinekBeallitasa();
  else
    Munkamenet().SzinpalettaBetoltes();
  SzinekBeallitasa();
  return true;
}
