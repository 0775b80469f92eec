/*
 * Edits a partner filter record that belongs to the caller and is held by reference, so the record
 * must outlive the window. The constructor generates the text criteria from a field table and adds
 * the ranges, tick lists and combos. On showing, missing pick lists are loaded into the record and
 * Kiir copies the record into the controls. Nothing typed reaches the record until
 * RendbenActExecute copies the controls back and accepts; leaving by reject drops the edits. Kiir
 * and RendbenActExecute mirror each other, so a new criterion has to be added to both.
 */
#include "masterdata/partnerszures.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>

#include "core/dmunit.h"
#include "invoicing/szurescommon.h"

TPartnerSzuresForm::TPartnerSzuresForm(TPartnerSzuro& szuro, QWidget* parent)
    : TAblak(QStringLiteral("PartnerSzuresForm"), parent), szuro_(szuro) {
  Cim(QStringLiteral("Partnernyilvántartás szűrése"));
  FejlecKep(QStringLiteral("Partnerek"));
  SugoTemakor(QStringLiteral("altalanos_kezeles.htm#szűrés"));
  auto* racs = new QGridLayout;
  racs->setVerticalSpacing(3);
  const QList<TPartnerSzuroMezo>& mezok = PartnerSzuroMezok();
  // Half the field count rounded up, so an odd count puts the extra row on the left: 7 fields give
  // 4 rows left and 3 right.
  const int felso = int(mezok.size() + 1) / 2;
  for (int i = 0; i < mezok.size(); ++i) {
    const TPartnerSzuroMezo& m = mezok[i];
    const QString nev = QString::fromLatin1(m.nev);
    auto* mod = new QComboBox(Tartalom());
    mod->setObjectName(nev + QStringLiteral("szurmod"));
    // The record stores the bare index of this combo, and its meaning depends on the field: index
    // 1 is "contains" for a note field but "exactly" for the others.
    if (m.megjegyzes) mod->addItems({QStringLiteral("kezdődik:"), QStringLiteral("tartalmazza:")});
    else mod->addItems({QStringLiteral("kezdődik:"), QStringLiteral("pontosan:"), QStringLiteral("tartalmazza:")});
    auto* e = new QLineEdit(Tartalom());
    e->setObjectName(nev);
    e->setMaxLength(m.hossz);
    // Both hashes get the same key here. Kiir and RendbenActExecute walk Mezok and dereference the
    // partner found in Modok without a check, so a field must never enter just one of them.
    Mezok.insert(nev, e);
    Modok.insert(nev, mod);
    // Fills downwards, then across; each field takes three grid columns. With felso = 4, field 5
    // lands in row 1, column 3. The integer division must come before the multiplication.
    const int sor = i % felso, oszlop = i / felso * 3;
    racs->addWidget(new QLabel(QString::fromUtf8(m.cimke), Tartalom()), sor, oszlop);
    racs->addWidget(mod, sor, oszlop + 1);
    racs->addWidget(e, sor, oszlop + 2);
  }
  const auto tartomany = [this](const char* nev, QValidator* v) {
    auto* e = new QLineEdit(Tartalom());
    e->setObjectName(QString::fromLatin1(nev));
    e->setValidator(v);
    e->setMaximumWidth(110);
    return e;
  };
  // Matches up to six digits and also the empty text, so either end of the range can be left open.
  auto* kodMinta = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), this);
  // Accepts a sign, comma or point and at most two decimals, such as "-12,5". The text is stored
  // as typed, so whoever reads the record has to cope with both decimal marks.
  auto* kedvMinta = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,5}([.,][0-9]{0,2})?")), this);
  kodtol = tartomany("kodtol", kodMinta);
  kodig = tartomany("kodig", kodMinta);
  kedvtol = tartomany("kedvtol", kedvMinta);
  kedvig = tartomany("kedvig", kedvMinta);
  auto* also = new QHBoxLayout;
  also->addWidget(new QLabel(QStringLiteral("Ügyfélkód:"), Tartalom()));
  also->addWidget(kodtol);
  also->addWidget(new QLabel(QStringLiteral("-"), Tartalom()));
  also->addWidget(kodig);
  also->addSpacing(20);
  also->addWidget(new QLabel(QStringLiteral("Kedvezmény (%):"), Tartalom()));
  also->addWidget(kedvtol);
  also->addWidget(new QLabel(QStringLiteral("-"), Tartalom()));
  also->addWidget(kedvig);
  also->addStretch(1);

  // Builds one titled tick list with its two buttons and hands the list back through the reference
  // l, which sets the member pointer.
  const auto lista = [this](const char* nev, const QString& cim, QListWidget*& l) {
    auto* g = new QGroupBox(cim, Tartalom());
    auto* v = new QVBoxLayout(g);
    l = new QListWidget(g);
    l->setObjectName(QString::fromLatin1(nev));
    l->setMaximumHeight(110);
    v->addWidget(l);
    auto* gombok = new QHBoxLayout;
    auto* mind = new QPushButton(QStringLiteral("Mind kijelöl"), g);
    auto* inverz = new QPushButton(QStringLiteral("Inverz"), g);
    inverz->setToolTip(QStringLiteral("Fordított kijelölés"));
    // The click handlers run long after this call, so they capture a copy of the pointer instead
    // of the reference parameter.
    QListWidget* lw = l;
    connect(mind, &QPushButton::clicked, this, [lw] { ListaMindBejelol(lw); });
    connect(inverz, &QPushButton::clicked, this, [lw] { ListaInvertal(lw); });
    gombok->addWidget(mind);
    gombok->addWidget(inverz);
    v->addLayout(gombok);
    return g;
  };
  auto* listak = new QHBoxLayout;
  listak->addWidget(lista("PartnerCsop1CLB", QStringLiteral("Partnercsoport"), PartnerCsop1CLB));
  listak->addWidget(lista("FizmodCLB", QStringLiteral("Fizetési mód"), FizmodCLB));
  auto* kombok = new QFormLayout;
  StatuszCombo = new QComboBox(Tartalom());
  StatuszCombo->setObjectName(QStringLiteral("StatuszCombo"));
  // The record keeps the index of the chosen item, here and in the invoice type combo, so
  // reordering the items changes what a kept filter means.
  StatuszCombo->addItems({QStringLiteral("csak aktív (nem rejtett) partnerek megjelenítése"),
                          QStringLiteral("csak inaktív (rejtett) partnerek megjelenítése"),
                          QStringLiteral("minden partner megjelenítése")});
  ComboSzamlazasiMod = new QComboBox(Tartalom());
  ComboSzamlazasiMod->setObjectName(QStringLiteral("ComboSzamlazasiMod"));
  ComboSzamlazasiMod->addItems({QStringLiteral("csak a papír számlás partnerek megjelenítése"),
                                QStringLiteral("csak az elektronikus számlás partnerek megjelenítése"),
                                QStringLiteral("csak ahol a számla típus nincs meghatározva"),
                                QStringLiteral("minden partner megjelenítése")});
  kombok->addRow(QStringLiteral("Állapot:"), StatuszCombo);
  kombok->addRow(QStringLiteral("Számla típus:"), ComboSzamlazasiMod);
  // The form layout created this label itself; the pointer is kept so that FormShow can hide it
  // along with the combo.
  szamlaTipusCimke_ = kombok->labelForField(ComboSzamlazasiMod);
  listak->addLayout(kombok, 1);

  TartalomLayout()->addLayout(racs);
  TartalomLayout()->addLayout(also);
  TartalomLayout()->addLayout(listak);
  auto* rendben = Gomb(QStringLiteral("RendbenBtn"), QStringLiteral("Rendben [F10]"), QKeySequence(Qt::Key_F10),
                       QStringLiteral("Rendben20"));
  auto* ki = Gomb(QStringLiteral("SzuresKiBtn"), QStringLiteral("Szűrés KI [Shift+F4]"), QKeySequence(Qt::SHIFT | Qt::Key_F4),
                  QString());
  // No key is registered for Esc, since QDialog itself turns that key into reject().
  auto* megse = Gomb(QStringLiteral("MegseBtn"), QStringLiteral("Mégse [Esc]"), QKeySequence(), QStringLiteral("Megse20"));
  MegerositoGomb(rendben);
  connect(rendben, &QPushButton::clicked, this, [this] { RendbenActExecute(); });
  connect(ki, &QPushButton::clicked, this, [this] { SzuresKiActExecute(); });
  connect(megse, &QPushButton::clicked, this, &QDialog::reject);
  resize(1000, 560);
}

// The pick lists must be in the record before Kiir runs, because Kiir fills the list widgets from
// them.
void TPartnerSzuresForm::FormShow() {
  // The invoice type matters just where the company setting contains "MIXED-". When hidden, the
  // combo still receives the record's index and RendbenActExecute writes it back unchanged.
  const bool vegyes = BeallitasOlvas(QStringLiteral("Szamlazasi mod"), QStringLiteral("PAPER")).contains(QLatin1String("MIXED-"));
  ComboSzamlazasiMod->setVisible(vegyes);
  if (szamlaTipusCimke_) szamlaTipusCimke_->setVisible(vegyes);
  // Read from the database just while the record has no list yet; a later opening reuses the kept
  // list and its ticks instead of overwriting them.
  if (szuro_.Csoportok.isEmpty())
    SzuresCsopSQLbol(QStringLiteral("CSOPORTOK"), QStringLiteral("torolt is null and tipus='P'"), QStringLiteral("MEGNEVEZES"),
                     QStringLiteral("ID"), QStringLiteral("MEGNEVEZES"), szuro_.Csoportok, nullptr, true);
  if (szuro_.Fizmodok.isEmpty())
    SzuresCsopSQLbol(QStringLiteral("FIZMOD"), QStringLiteral("torolt is null"), QStringLiteral("MEGNEVEZES"), QStringLiteral("ID"),
                     QStringLiteral("MEGNEVEZES"), szuro_.Fizmodok, nullptr, true);
  Kiir(szuro_);
  Mezok.value(QStringLiteral("nev"))->setFocus();
}

void TPartnerSzuresForm::Kiir(const TPartnerSzuro& sz) {
  for (auto i = Mezok.cbegin(); i != Mezok.cend(); ++i) {
    // A key the record doesn't hold yet gives an empty text and mode index 0, so a fresh record
    // needs no preparation.
    i.value()->setText(sz.Szoveg.value(i.key()));
    Modok.value(i.key())->setCurrentIndex(sz.Mod.value(i.key()));
  }
  kodtol->setText(sz.Kodtol);
  kodig->setText(sz.Kodig);
  kedvtol->setText(sz.Kedvtol);
  kedvig->setText(sz.Kedvig);
  SzuresCsopListaba(sz.Csoportok, PartnerCsop1CLB);
  SzuresCsopListaba(sz.Fizmodok, FizmodCLB);
  StatuszCombo->setCurrentIndex(sz.Statusz);
  ComboSzamlazasiMod->setCurrentIndex(sz.SzamlazasiMod);
}

void TPartnerSzuresForm::SzuresKiActExecute() {
  // Clears a copy, not the record: the emptied controls take effect after RendbenActExecute, and
  // cancelling still keeps the previous filter.
  TPartnerSzuro ures = szuro_;
  ures.Torles();
  Kiir(ures);
}

void TPartnerSzuresForm::RendbenActExecute() {
  for (auto i = Mezok.cbegin(); i != Mezok.cend(); ++i) {
    szuro_.Szoveg.insert(i.key(), i.value()->text());
    szuro_.Mod.insert(i.key(), Modok.value(i.key())->currentIndex());
  }
  szuro_.Kodtol = kodtol->text();
  szuro_.Kodig = kodig->text();
  szuro_.Kedvtol = kedvtol->text();
  szuro_.Kedvig = kedvig->text();
  // Brings the tick states back into the record's own lists, which is what lets the next opening
  // show them again.
  SzuresCsopAllapotOlvas(szuro_.Csoportok, PartnerCsop1CLB);
  SzuresCsopAllapotOlvas(szuro_.Fizmodok, FizmodCLB);
  szuro_.Statusz = StatuszCombo->currentIndex();
  szuro_.SzamlazasiMod = ComboSzamlazasiMod->currentIndex();
  // Comes last, so the caller finds the record complete when the dialog returns.
  accept();
}
