/*
 * Collects the periods, target path, contents and format of an accounting export, runs it and
 * reports the result. FormShow restores the last settings of the current company,
 * FormatumComboChange adapts the fields to the format, and RendbenActExecute validates, saves the
 * settings and calls futtat, which hands the input to the exporter of that format. The row index
 * of FormatumCombo drives nearly every decision, so the tables and the switches must keep the same
 * order. export_ lives as long as the window and is reused by each run as well as for the file
 * names shown.
 */
#include "reports/feladaskonyvelesnek.h"

#include <QApplication>
#include <QCursor>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>

#include "core/common.h"
#include "core/common_idoszak.h"
#include "core/common_megjelenes.h"
#include "core/dmunit.h"
#include "core/mainform_state.h"
#include "core/sqlhelpers.h"
#include "platform/dialogs/dialogservice.h"
#include "reports/feladasmezok.h"
#include "reports/navellenorzes.h"

namespace {

// Day zero of the stored dates: they are kept as day counts from here, for example 45292 for
// 2024-01-01.
const QDate kNulladikNap(1899, 12, 30);
const QString kSzekcio = QStringLiteral("Feladás");
// The position here is the combo's row index: 0 NAV, 1 XLS, 2 XML, 3 CSV, 4 RLB. A new format must
// also be added to the notes below, to the index limit in FormatumComboChange and to the methods
// that branch on the index.
const char* const kFormatumok[] = {"NAV Online Számla rendszer", "XLS (Excel táblázat)", "XML (NAV formátum)",
                                   "CSV (Egyedi szöveges fájl)", "CSV (RLB könyvelő program)"};
const char* const kMegjegyzesek[] = {
    "A számlák online tölthetők le a NAV rendszeréből, melyet a legtöbb könyvelő program támogat.",
    "Akkor használja ezt a formátumot, ha a könyvelő program képes az adatokat Excel táblázatból beolvasni!",
    "Általános NAV XML formátum, aminek beolvasását a legtöbb könyvelő program támogatja.",
    "Egyedi - Oskavel specifikus - feladási formátum, ami a legtöbb információt tartalmazza.",
    "RLB könyvelő program esetén javasolt szöveges fájlformátum."};

// An empty date is stored as 0, and napbol turns 0, a negative number or unreadable text back into
// an empty date.
QString napSzam(const QDate& d) { return d.isValid() ? QString::number(kNulladikNap.daysTo(d)) : QStringLiteral("0"); }
QDate napbol(const QString& s) {
  const int n = s.toInt();
  return n > 0 ? kNulladikNap.addDays(n) : QDate();
}

}  // namespace

TFeladasKonyvelesnekForm::TFeladasKonyvelesnekForm(QWidget* parent)
    : TAblak(QStringLiteral("FeladasKonyvelesnekForm"), parent), export_(DataModule1().MainConnection) {
  Cim(QStringLiteral("Általános feladás készítése"));
  FejlecKep(QStringLiteral("BigFeladas"));
  SugoTemakor(QStringLiteral("feladaskonyvelesnek.htm"));
  // Esc asks before what was entered is thrown away.
  BezarasKerdes(QStringLiteral("Biztos benne, hogy bezárja az ablakot?"));

  auto* idoszak = new QGroupBox(QStringLiteral("Feladni kívánt időszak"), Tartalom());
  auto* il = new QFormLayout(idoszak);
  // Builds one from-to row. The pointers are taken by reference, so the form's own members are set
  // by the call.
  auto par = [&](QDateEdit*& tol, QDateEdit*& ig, QToolButton*& gomb, const char* t, const char* i, const char* g) {
    tol = UresDatumMezo(idoszak, QString::fromLatin1(t));
    ig = UresDatumMezo(idoszak, QString::fromLatin1(i));
    gomb = new QToolButton(idoszak);
    gomb->setObjectName(QString::fromLatin1(g));
    gomb->setText(QStringLiteral("..."));
    gomb->setToolTip(QStringLiteral("Gyakran használt időszakok"));
    auto* h = new QHBoxLayout;
    h->addWidget(tol);
    h->addWidget(new QLabel(QStringLiteral("-tól"), idoszak));
    h->addWidget(ig);
    h->addWidget(new QLabel(QStringLiteral("-ig"), idoszak));
    h->addWidget(gomb);
    h->addStretch(1);
    return h;
  };
  il->addRow(QStringLiteral("Számla kelte:"), par(kelttol, keltig, IdoszakBtn1, "kelttol", "keltig", "IdoszakBtn1"));
  il->addRow(QStringLiteral("Teljesítés dátuma:"),
             par(teljesitestol, teljesitesig, IdoszakBtn2, "teljesitestol", "teljesitesig", "IdoszakBtn2"));
  TartalomLayout()->addWidget(idoszak);

  auto* adatok = new QGroupBox(QStringLiteral("Feladni kívánt adatok"), Tartalom());
  auto* al = new QVBoxLayout(adatok);
  UtvonalLabel = new QLabel(adatok);
  UtvonalLabel->setObjectName(QStringLiteral("UtvonalLabel"));
  al->addWidget(UtvonalLabel);
  auto* ut = new QHBoxLayout;
  EditUtvonal = new QLineEdit(adatok);
  EditUtvonal->setObjectName(QStringLiteral("EditUtvonal"));
  UtvonalMezo(EditUtvonal, [this] { TallozBtnClick(); });
  TallozBtn = new QPushButton(QStringLiteral("&Tallózás"), adatok);
  TallozBtn->setObjectName(QStringLiteral("TallozBtn"));
  ut->addWidget(EditUtvonal, 1);
  ut->addWidget(TallozBtn);
  al->addLayout(ut);
  // The loop goes over the addresses of the members, so each new checkbox lands in its own member.
  // The clicked signal comes only from the user; code that calls setChecked has to refresh the
  // captions itself through FajlnevekKiirasa.
  for (auto [cel, nev] : {std::pair{&CBSzamlak, "CBSzamlak"}, std::pair{&CBSzamlaTetelek, "CBSzamlaTetelek"},
                          std::pair{&CBPartnerek, "CBPartnerek"}}) {
    *cel = new QCheckBox(adatok);
    (*cel)->setObjectName(QString::fromLatin1(nev));
    al->addWidget(*cel);
    connect(*cel, &QCheckBox::clicked, this, [this] { FajlnevekKiirasa(); });
  }
  TartalomLayout()->addWidget(adatok);

  auto* formatum = new QGroupBox(QStringLiteral("Feladás formátuma"), Tartalom());
  auto* fl = new QFormLayout(formatum);
  FormatumCombo = new QComboBox(formatum);
  FormatumCombo->setObjectName(QStringLiteral("FormatumCombo"));
  for (const char* t : kFormatumok) FormatumCombo->addItem(QString::fromUtf8(t));
  fl->addRow(QStringLiteral("Formátum kiválasztása:"), FormatumCombo);
  FormatumNote = new QLabel(QStringLiteral("Megjegyzés:"), formatum);
  FormatumNote->setObjectName(QStringLiteral("FormatumNote"));
  FormatumNote->setWordWrap(true);
  fl->addRow(FormatumNote);
  TartalomLayout()->addWidget(formatum);

  RendbenBtn = Gomb(QStringLiteral("RendbenBtn"), QStringLiteral("&Rendben [F10]"), QKeySequence(Qt::Key_F10),
                    QStringLiteral("Rendben"));
  MegseBtn = Gomb(QStringLiteral("MegseBtn"), QStringLiteral("Mégse [Esc]"), QKeySequence(), QStringLiteral("Megse"));
  MegerositoGomb(RendbenBtn);

  // One menu serves both periods. idoszakGomb_ tells which pair of fields gets the chosen period,
  // so the buttons set it before they open the menu.
  DatumPopup = IdoszakMenu(this, [this](const QString& nev) {
    if (idoszakGomb_ == 2) IdoszakDatummezokre(teljesitestol, teljesitesig, nev);
    else IdoszakDatummezokre(kelttol, keltig, nev);
  });
  connect(IdoszakBtn1, &QToolButton::clicked, this, [this] {
    idoszakGomb_ = 1;
    GombMenu(DatumPopup, IdoszakBtn1);
  });
  connect(IdoszakBtn2, &QToolButton::clicked, this, [this] {
    idoszakGomb_ = 2;
    GombMenu(DatumPopup, IdoszakBtn2);
  });
  connect(TallozBtn, &QPushButton::clicked, this, [this] { TallozBtnClick(); });
  connect(RendbenBtn, &QPushButton::clicked, this, [this] { RendbenActExecute(); });
  connect(MegseBtn, &QPushButton::clicked, this, &QDialog::reject);
  // Connected after the combo was filled, because adding the first item already changes the
  // current index.
  connect(FormatumCombo, &QComboBox::currentIndexChanged, this, [this] { FormatumComboChange(); });
  setMinimumWidth(680);
}

// Makes the setting separate for each company. The names passed in end with a space: "kelttol "
// for company 3 gives "kelttol CÉGID3".
QString TFeladasKonyvelesnekForm::ErtekNev(const QString& nev) {
  return nev + QStringLiteral("CÉGID") + QString::number(Munkamenet().AktualisCegID);
}

// The word under which the format is stored. Rows 3 and 4 get different words, so that
// FormatumIndex can find the right row again.
QString TFeladasKonyvelesnekForm::FormatumSzo(int index) {
  switch (index) {
    case 0: return QStringLiteral("NAV");
    case 2: return QStringLiteral("XML");
    case 3: return QStringLiteral("CSV");
    case 4: return QStringLiteral("CSV-RLB");
    default: return QStringLiteral("XLS");
  }
}

// The reverse of FormatumSzo. NAV has no line of its own: it gives 0 like every unknown word.
int TFeladasKonyvelesnekForm::FormatumIndex(const QString& szo) {
  if (szo == QStringLiteral("XLS")) return 1;
  if (szo == QStringLiteral("XML")) return 2;
  if (szo == QStringLiteral("CSV")) return 3;
  if (szo == QStringLiteral("CSV-RLB")) return 4;
  return 0;
}

// The file type of the format, used for the extension and the file dialog. Unlike FormatumSzo it
// gives CSV for both rows 3 and 4, since both write .csv files.
QString TFeladasKonyvelesnekForm::FeladFormatumFromCombo() const {
  const int i = FormatumCombo->currentIndex();
  if (i == 0) return QStringLiteral("NAV");
  if (i == 2) return QStringLiteral("XML");
  if (i == 3 || i == 4) return QStringLiteral("CSV");
  return QStringLiteral("XLS");
}

// Each file format remembers its own path. XLS has no format word in the name: for company 3 it is
// "MainFile CÉGID3", while RLB has "MainFile CSV-RLB CÉGID3".
QString TFeladasKonyvelesnekForm::utvonalErtekNev(int index) const {
  const QString elotag = index == 1 ? QString() : FormatumSzo(index) + ' ';
  return ErtekNev(QStringLiteral("MainFile ") + elotag);
}

// Restores the settings in a fixed order: the format first, then the ticks, which are read back
// only for XLS because the other formats force them, and last the captions, which depend on both.
void TFeladasKonyvelesnekForm::FormShow() {
  DatumMezoBeallit(kelttol, napbol(RegistryOlvas(1, kSzekcio, ErtekNev(QStringLiteral("kelttol ")), QStringLiteral("0"))));
  DatumMezoBeallit(keltig, napbol(RegistryOlvas(1, kSzekcio, ErtekNev(QStringLiteral("keltig ")), QStringLiteral("0"))));
  DatumMezoBeallit(teljesitestol,
                   napbol(RegistryOlvas(1, kSzekcio, ErtekNev(QStringLiteral("teljesitestol ")), QStringLiteral("0"))));
  DatumMezoBeallit(teljesitesig,
                   napbol(RegistryOlvas(1, kSzekcio, ErtekNev(QStringLiteral("teljesitesig ")), QStringLiteral("0"))));
  const int index = FormatumIndex(RegistryOlvas(1, kSzekcio, ErtekNev(QStringLiteral("Formatum ")), QStringLiteral("XLS")));
  {
    // The signal is blocked and the handler called by hand, so it runs exactly once. Left to the
    // signal, it would not run for a stored index of 0, which the combo already has.
    const QSignalBlocker b(FormatumCombo);
    FormatumCombo->setCurrentIndex(index);
  }
  FormatumComboChange();
  if (index == 1) {
    CBSzamlak->setChecked(RegistryOlvas(1, kSzekcio, ErtekNev(QStringLiteral("CBSzamlak ")), QStringLiteral("1")) == "1");
    CBSzamlaTetelek->setChecked(RegistryOlvas(1, kSzekcio, ErtekNev(QStringLiteral("CBSzamlaTetelek ")), QStringLiteral("1")) == "1");
    CBPartnerek->setChecked(RegistryOlvas(1, kSzekcio, ErtekNev(QStringLiteral("CBPartnerek ")), QStringLiteral("1")) == "1");
  }
  FajlnevekKiirasa();
  // Starts in the period that was in use last: the second one only when it has a start date and
  // the first has none.
  if (DatumMezoErtek(teljesitestol).isValid() && !DatumMezoErtek(kelttol).isValid()) teljesitestol->setFocus();
  else kelttol->setFocus();
}

void TFeladasKonyvelesnekForm::FormClose() { TempTablaTorles(DataModule1().MainConnection, TFeladasKonyvelesnek::TempTabla()); }

// Brings the fields in line with the chosen format. It also reloads the path stored for that
// format, so a path typed but not yet saved by Rendben is lost on a change of format.
void TFeladasKonyvelesnekForm::FormatumComboChange() {
  const int i = FormatumCombo->currentIndex();
  const bool xlsFormatum = i == 1;
  CBSzamlak->setEnabled(xlsFormatum);
  CBSzamlaTetelek->setEnabled(xlsFormatum);
  CBSzamlaTetelek->setVisible(i != 4);
  CBPartnerek->setVisible(xlsFormatum);
  if (xlsFormatum) {
    UtvonalLabel->setText(QStringLiteral("Létrehozandó feladás fájlok helye és a fájlnevek kezdete:"));
  } else {
    UtvonalLabel->setText(QStringLiteral("Létrehozandó feladás fájl helye:"));
    // Outside XLS the user can't change these boxes. They are ticked here so that the check in
    // EllenorzesOk passes and futtat asks for the items too.
    CBSzamlak->setChecked(true);
    CBSzamlaTetelek->setChecked(true);
  }
  if (i > 0) {
    // The default name follows the file type: feladas.xls, feladas.xml, and feladas.csv for both
    // CSV rows.
    const QString kiterjesztes = i == 1 ? QStringLiteral("xls") : FeladFormatumFromCombo().toLower();
    EditUtvonal->setText(RegistryOlvas(1, kSzekcio, utvonalErtekNev(i),
                                       AdatMappa() + QStringLiteral("/feladas.") + kiterjesztes));
  } else {
    EditUtvonal->clear();
  }
  TallozBtn->setEnabled(i != 0);
  EditUtvonal->setEnabled(i != 0);
  FajlnevekKiirasa();
  if (i >= 0 && i < 5) FormatumNote->setText(QString::fromUtf8(kMegjegyzesek[i]));
}

// The exporter works out the file names from the path, so the path has to be handed over first. A
// caption shows its name only in XLS and only while the box is ticked.
void TFeladasKonyvelesnekForm::FajlnevekKiirasa() {
  export_.Utvonal = EditUtvonal->text();
  export_.FajlnevekKiirasa();
  const bool xlsFormatum = FormatumCombo->currentIndex() == 1;
  auto felirat = [xlsFormatum](QCheckBox* cb, const QString& alap, const QString& fajl) {
    cb->setText(xlsFormatum && cb->isChecked() ? alap + QStringLiteral(" (fájl neve: ") + fajl + ')' : alap);
  };
  felirat(CBSzamlak, QStringLiteral("Számlák feladása"), export_.SzamlakNev);
  felirat(CBSzamlaTetelek, QStringLiteral("Számla tételeinek feladása"), export_.SzamlaTetelekNev);
  felirat(CBPartnerek, QStringLiteral("Partnernyilvántartás feladása"), export_.PartnerekNev);
}

bool TFeladasKonyvelesnekForm::EllenorzesOk() {
  // With F10 the focus is still in the field being edited; moving it makes that field finish its
  // editing before the values are read.
  RendbenBtn->setFocus();
  const int i = FormatumCombo->currentIndex();
  // NAV creates no file, so there is no path or content to check.
  if (i == 0) return true;
  auto hiba = [](QWidget* mezo, const QString& uzenet) {
    Figyelmeztetes(uzenet);
    mezo->setFocus();
    return false;
  };
  EditUtvonal->setText(EditUtvonal->text().trimmed());
  if (EditUtvonal->text().isEmpty())
    return hiba(EditUtvonal, i == 1 ? QStringLiteral("Kérem, adja meg a feladás fájlok helyét és a fájlnevek kezdetét!")
                                    : QStringLiteral("Kérem, adja meg a feladás fájl helyét és a fájlnevét!"));
  const QString szo = FeladFormatumFromCombo();
  // The letter case does not matter: feladas.Xls passes for XLS, but feladas.xlsx does not, as it
  // ends in .XLSX.
  if (!EditUtvonal->text().toUpper().endsWith('.' + szo))
    return hiba(EditUtvonal, QStringLiteral("A megadott fájl csak ") + szo + QStringLiteral(" kiterjesztésű lehet!"));
  // The partner box is hidden outside XLS but keeps its tick, so it counts only there.
  const bool partnerek = i == 1 && CBPartnerek->isChecked();
  if (!CBSzamlak->isChecked() && !CBSzamlaTetelek->isChecked() && !partnerek)
    return hiba(CBSzamlak, QStringLiteral("Kérem, jelöljön ki legalább egy adatot, amit fel kíván adni (pl. számlák)!"));
  // Items have no run of their own: in XLS futtat passes them as a flag to the invoice export,
  // which runs only when the invoices are ticked.
  if (CBSzamlaTetelek->isChecked() && !CBSzamlak->isChecked())
    return hiba(CBSzamlaTetelek, QStringLiteral("A számlák tételei csak a számlákkal együtt adhatók fel!"));
  return true;
}

// Copies the fields into export_ and runs the chosen format; the result is true only on success.
// RendbenActExecute has to deal with NAV beforehand, because row 0 ends in the default branch and
// would count as a failure.
bool TFeladasKonyvelesnekForm::futtat() {
  export_.kelttol = DatumMezoErtek(kelttol);
  export_.keltig = DatumMezoErtek(keltig);
  export_.teljesitestol = DatumMezoErtek(teljesitestol);
  export_.teljesitesig = DatumMezoErtek(teljesitesig);
  export_.Utvonal = EditUtvonal->text();
  export_.SzamlaTetelek = CBSzamlaTetelek->isChecked();
  switch (FormatumCombo->currentIndex()) {
    case 1: {
      // Starts as true, so partners can be exported alone. When the invoices fail, the partner
      // export is not started.
      bool ok = true;
      if (CBSzamlak->isChecked()) ok = export_.SzamlakFeladasaOk();
      if (ok && CBPartnerek->isChecked()) ok = export_.PartnerekFeladasaOk();
      return ok;
    }
    case 2: {
      // The XML is made by another form, which works from its own fields, so the path and all four
      // dates are copied into it first.
      TNavEllenorzesForm nav(this);
      nav.ShowEljaras(1, QString());
      nav.EditUtvonal->setText(EditUtvonal->text());
      DatumMezoBeallit(nav.kelttol, export_.kelttol);
      DatumMezoBeallit(nav.keltig, export_.keltig);
      DatumMezoBeallit(nav.teljesitestol, export_.teljesitestol);
      DatumMezoBeallit(nav.teljesitesig, export_.teljesitesig);
      return nav.SzamlakFeladasaOk();
    }
    case 3: return export_.CSVFeladasOk();
    case 4: return export_.RLBFeladasOk();
    default: return false;
  }
}

// The window is disabled while an export runs, so a second Rendben arriving meanwhile is ignored.
void TFeladasKonyvelesnekForm::RendbenActExecute() {
  if (!isEnabled() || !EllenorzesOk()) return;
  const int i = FormatumCombo->currentIndex();
  // The settings are saved before the run, so they are kept even if the export fails. For NAV only
  // the format is stored.
  RegistryIr(1, kSzekcio, ErtekNev(QStringLiteral("Formatum ")), FormatumSzo(i));
  if (i == 0) {
    Informacio(QStringLiteral("A számlák a kiállítást követően automatikusan feladásra kerültek a NAV Online számla rendszerbe!\r"
                              "A jövőben nincs szükség arra, hogy ezt a menüpontot ismételten futtassa!\r\r"
                              "A könyvelő programból a NAV Online számla rendszeren keresztül bármikor le tudja tölteni a számlákat!"));
    accept();
    return;
  }
  RegistryIr(1, kSzekcio, utvonalErtekNev(i), EditUtvonal->text());
  RegistryIr(1, kSzekcio, ErtekNev(QStringLiteral("kelttol ")), napSzam(DatumMezoErtek(kelttol)));
  RegistryIr(1, kSzekcio, ErtekNev(QStringLiteral("keltig ")), napSzam(DatumMezoErtek(keltig)));
  RegistryIr(1, kSzekcio, ErtekNev(QStringLiteral("teljesitestol ")), napSzam(DatumMezoErtek(teljesitestol)));
  RegistryIr(1, kSzekcio, ErtekNev(QStringLiteral("teljesitesig ")), napSzam(DatumMezoErtek(teljesitesig)));
  RegistryIr(1, kSzekcio, ErtekNev(QStringLiteral("CBSzamlak ")), LogikaiSzoveg(CBSzamlak->isChecked()));
  RegistryIr(1, kSzekcio, ErtekNev(QStringLiteral("CBSzamlaTetelek ")), LogikaiSzoveg(CBSzamlaTetelek->isChecked()));
  RegistryIr(1, kSzekcio, ErtekNev(QStringLiteral("CBPartnerek ")), LogikaiSzoveg(CBPartnerek->isChecked()));
  QApplication::setOverrideCursor(Qt::WaitCursor);
  setEnabled(false);
  // export_ outlives a failed run, after which the window stays open; without this the next result
  // would repeat the old lines.
  export_.Naplo.clear();
  const bool ok = futtat();
  // The window and the cursor are restored on failure too, and before the result message waits for
  // the user. Each setOverrideCursor needs its own restore, or the wait cursor would remain.
  setEnabled(true);
  QApplication::restoreOverrideCursor();
  // The log lines are written out even when the export failed; the user sees them only after a
  // success.
  for (const QString& sor : export_.Naplo) qWarning("Feladás: %s", qPrintable(sor));
  if (!ok) return;
  // What had to be changed in the data is told with the result, one line each.
  Informacio(export_.Naplo.isEmpty() ? QStringLiteral("A feladás sikeresen befejeződött!")
                                     : QStringLiteral("A feladás sikeresen befejeződött!\r\rA feladás naplója:\r") +
                                           export_.Naplo.join(QStringLiteral("\r")));
  accept();
}

// The filter follows the file type, with Excel as the fallback. A cancelled dialog gives an empty
// name and leaves the path alone; a new path changes the file names, so the captions are
// refreshed.
void TFeladasKonyvelesnekForm::TallozBtnClick() {
  const QString szo = FeladFormatumFromCombo();
  const QString szuro = szo == QStringLiteral("XML")   ? QStringLiteral("XML fájlok (*.xml)")
                        : szo == QStringLiteral("CSV") ? QStringLiteral("CSV fájlok (*.csv)")
                                                       : QStringLiteral("Excel fájlok (*.xls)");
  const QString fajl =
      platform::DialogService::instance().saveFileName(QStringLiteral("Fájlnév megadása"), EditUtvonal->text(), szuro);
  if (fajl.isEmpty()) return;
  EditUtvonal->setText(fajl);
  FajlnevekKiirasa();
}
