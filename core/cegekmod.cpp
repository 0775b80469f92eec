/*
 * Records a new company in the register or renames an existing one, and gives a new company its
 * own database, optionally filled from another company's tables. CegID picks the mode: zero means
 * new. Saving runs the permission test, EllenorzesOK and Adatmentes, which writes the register
 * row; for a new company ujCegLetrehozasa then creates and checks the database, and CopySQLTable
 * carries the ticked tables from ForrasConnection to CegLetrehozConnection. Adatmentes has to come
 * first, because it leaves the database name in adatbazis_ and the row id in MentettID, which the
 * build and its undo work from.
 */
#include "core/cegekmod.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>

#include "core/adatbazis.h"
#include "core/cegesadatbazis.h"
#include "core/common.h"
#include "core/dmunit.h"
#include "core/keptar.h"
#include "core/mainform_state.h"
#include "core/splash.h"
#include "core/sqlhelpers.h"

namespace {
// The captions hold accented letters and are decoded as UTF-8; the object names are plain ASCII,
// so Latin-1 is enough for them.
QCheckBox* doboz(QWidget* szulo, const char* nev, const char* felirat) {
  auto* cb = new QCheckBox(QString::fromUtf8(felirat), szulo);
  cb->setObjectName(QString::fromLatin1(nev));
  return cb;
}
}  // namespace

// Both connections take the engine of the configured data source but are not opened here;
// ujCegLetrehozasa opens them when a new company is saved.
TCegekModForm::TCegekModForm(QWidget* parent)
    : TAblak(QStringLiteral("CegekModForm"), parent),
      CegLetrehozConnection(QStringLiteral("CegLetrehozConnection"), Adatforras().Motor),
      ForrasConnection(QStringLiteral("ForrasConnection"), Adatforras().Motor) {
  FejlecKep(QStringLiteral("BigCegek"));
  SugoTemakor(QStringLiteral("cegek_rogzites.htm"));
  auto* fl = new QFormLayout;
  DBCegekCegnev = new QLineEdit(Tartalom());
  DBCegekCegnev->setObjectName(QStringLiteral("DBCegekCegnev"));
  DBCegekCegnev->setMaxLength(100);
  fl->addRow(QStringLiteral("Cégnév:"), DBCegekCegnev);
  TartalomLayout()->addLayout(fl);
  GBAdatatvet = new QGroupBox(Tartalom());
  GBAdatatvet->setObjectName(QStringLiteral("GBAdatatvet"));
  auto* gl = new QGridLayout(GBAdatatvet);
  CBAtvet = doboz(GBAdatatvet, "CBAtvet", "Adatok átvétele másik cégből");
  ForrasCegCombo = new QComboBox(GBAdatatvet);
  ForrasCegCombo->setObjectName(QStringLiteral("ForrasCegCombo"));
  CBTablaAFAKULCS = doboz(GBAdatatvet, "CBTablaAFAKULCS", "ÁFA kulcsok");
  CBTablaFIZMOD = doboz(GBAdatatvet, "CBTablaFIZMOD", "Fizetési módok");
  CBTablaCSOPORTOKP = doboz(GBAdatatvet, "CBTablaCSOPORTOKP", "Partnercsoportok");
  CBTablaCSOPORTOKT = doboz(GBAdatatvet, "CBTablaCSOPORTOKT", "Termékcsoportok");
  CBTablaIRSZ = doboz(GBAdatatvet, "CBTablaIRSZ", "Irányítószámok");
  CBTablaMEGJEGYSABLON = doboz(GBAdatatvet, "CBTablaMEGJEGYSABLON", "Sablonszövegek");
  CBTablaUGYFEL = doboz(GBAdatatvet, "CBTablaUGYFEL", "Partnernyilvántartás");
  CBTablaTERMEK = doboz(GBAdatatvet, "CBTablaTERMEK", "Szolgáltatás- és cikktörzs");
  CBTablaBEALLITASOK = doboz(GBAdatatvet, "CBTablaBEALLITASOK", "Beállítások");
  gl->addWidget(CBAtvet, 0, 0);
  gl->addWidget(ForrasCegCombo, 0, 1);
  int i = 0;
  // The boxes fill two columns below the row of CBAtvet: index 0 goes to row 1, column 0, index 3
  // to row 2, column 1, and index 8 alone to row 5.
  for (QCheckBox* cb : tablaDobozok()) {
    gl->addWidget(cb, 1 + i / 2, i % 2);
    ++i;
  }
  TartalomLayout()->addWidget(GBAdatatvet);
  MentesBtn = Gomb(QStringLiteral("MentesBtn"), QStringLiteral("&Mentés [F10]"), QKeySequence(Qt::Key_F10), QStringLiteral("Rendben"));
  // The key sequence is empty because QDialog itself rejects on Esc.
  MegseBtn = Gomb(QStringLiteral("MegseBtn"), QStringLiteral("Mégse [Esc]"), QKeySequence(), QStringLiteral("Megse"));
  MegerositoGomb(MentesBtn);
  connect(MentesBtn, &QPushButton::clicked, this, [this] { MentesActExecute(); });
  connect(MegseBtn, &QPushButton::clicked, this, &QDialog::reject);
  // The clicked signal comes from the user only; setChecked in code does not raise it, so FormShow
  // calls CBAtvetClick itself.
  connect(CBAtvet, &QCheckBox::clicked, this, [this] { CBAtvetClick(); });
}

// The order of this list is the order of the boxes on the form. A box missing here would be
// neither placed in the grid nor switched by CBAllapotAllitas.
QList<QCheckBox*> TCegekModForm::tablaDobozok() const {
  return {CBTablaAFAKULCS, CBTablaFIZMOD, CBTablaCSOPORTOKP, CBTablaCSOPORTOKT, CBTablaIRSZ,
          CBTablaMEGJEGYSABLON, CBTablaUGYFEL, CBTablaTERMEK, CBTablaBEALLITASOK};
}

// Only the enabled state changes; the ticks under a cleared CBAtvet stay as they are. That is why
// EllenorzesOK and ujCegLetrehozasa look at CBAtvet before they read the table boxes.
void TCegekModForm::CBAllapotAllitas() {
  for (QCheckBox* cb : tablaDobozok()) cb->setEnabled(CBAtvet->isChecked());
  ForrasCegCombo->setEnabled(CBAtvet->isChecked());
}

void TCegekModForm::CBAtvetClick() { CBAllapotAllitas(); }

// Starts from the rename layout, with the copy group hidden and CBAtvet cleared, so a rename can
// never ask for a copy. The group appears only for a new company.
void TCegekModForm::FormShow() {
  GBAdatatvet->hide();
  CBAtvet->setChecked(false);
  CBAtvetClick();
  db::Connection& rc = DataModule1().RendszerConnection;
  if (CegID != 0) {
    setWindowTitle(QStringLiteral("Cég módosítása"));
    auto q = rc.select(QStringLiteral("select * from cegek where id=%1").arg(CegID));
    if (!q || !q->next()) {
      Figyelmeztetes(QStringLiteral("Ezt a céget egy másik felhasználó törölte a rendszerből!"));
      // The window is still being shown at this point, so the closing is left to a timer that
      // fires once control is back in the event loop.
      QTimer::singleShot(1, this, [this] { AzonnaliBezarasTimer(); });
      return;
    }
    DBCegekCegnev->setText(q->value(QStringLiteral("CEGNEV")).toString());
    // Adatmentes hands this row version back when it writes, which is how a change made since
    // loading is noticed.
    betoltottVerzio_ = q->value(QStringLiteral("BUILDNO")).toInt();
  } else {
    setWindowTitle(QStringLiteral("Új cég rögzítése"));
    ForrasCegCombo->clear();
    // Each entry carries the pair ID, database name; ujCegLetrehozasa takes the second element as
    // the source to connect to.
    auto q = rc.select(QStringLiteral("select ID,CEGNEV,ADATBAZIS from CEGEK order by cegnev"));
    while (q && q->next()) ForrasCegCombo->addItem(q->value(1).toString(), QStringList{q->value(0).toString(), q->value(2).toString()});
    // With no company registered yet there is nothing to copy from, so the group stays hidden.
    if (ForrasCegCombo->count() > 0) {
      ForrasCegCombo->setCurrentIndex(0);
      GBAdatatvet->show();
    }
    DBCegekCegnev->clear();
  }
  // The height follows the copy group; the width stays wide enough for the header.
  TartalomhozMeretez(520);
  AblakKozepre(this, parentWidget());
  Cim(windowTitle());
  DBCegekCegnev->setFocus();
  // Zero means nothing saved; Adatmentes sets the id on success.
  MentettID = 0;
}

void TCegekModForm::AzonnaliBezarasTimer() { reject(); }

// Stops at the first failed rule, puts the focus on the field concerned and returns false. The
// name is trimmed in the field itself, so one made of spaces counts as empty and Adatmentes stores
// the trimmed form.
bool TCegekModForm::EllenorzesOK() {
  MentesBtn->setFocus();
  DBCegekCegnev->setText(DBCegekCegnev->text().trimmed());
  auto hiba = [](QWidget* mezo, const QString& szoveg) {
    mezo->setFocus();
    Figyelmeztetes(szoveg);
    return false;
  };
  const QString nev = DBCegekCegnev->text();
  if (nev.isEmpty()) return hiba(DBCegekCegnev, QStringLiteral("Kérem, adja meg a cég nevét!"));
  bool ok = false;
  // Leaving out the own id lets a company be saved under its unchanged name. A count that could
  // not be run refuses the save too.
  const int db = RekordokSzama(DataModule1().RendszerConnection, QStringLiteral("id"), QStringLiteral("cegek"),
                               QStringLiteral("id<>? and cegnev=?"), {CegID, nev}, &ok);
  if (!ok || db > 0) return hiba(DBCegekCegnev, QStringLiteral("Ilyen cégnév már szerepel a nyilvántartásban!"));
  // The ticked tables must bring along those they depend on. The rules chain: ticking
  // CBTablaTERMEK requires CBTablaBEALLITASOK, which in turn requires CBTablaFIZMOD, so items need
  // four other boxes, not three.
  if (CegID == 0 && CBAtvet->isChecked()) {
    if (CBTablaBEALLITASOK->isChecked() && !CBTablaFIZMOD->isChecked())
      return hiba(CBTablaBEALLITASOK, QStringLiteral("A beállítások átvétele csak a fizetési módok átvételével együtt lehetséges!"));
    if (CBTablaUGYFEL->isChecked() && (!CBTablaFIZMOD->isChecked() || !CBTablaCSOPORTOKP->isChecked()))
      return hiba(CBTablaUGYFEL, QStringLiteral("A partnernyilvántartás átvétele csak a fizetési módok és a partnercsoportok "
                                                "átvételével együtt lehetséges!"));
    if (CBTablaTERMEK->isChecked() &&
        (!CBTablaAFAKULCS->isChecked() || !CBTablaCSOPORTOKT->isChecked() || !CBTablaBEALLITASOK->isChecked()))
      return hiba(CBTablaTERMEK, QStringLiteral("A szolgáltatás- és cikktörzs átvétele csak az ÁFA kulcsok, a termékcsoportok és "
                                                "a beállítások átvételével együtt lehetséges!"));
    if (ForrasCegCombo->currentIndex() < 0)
      return hiba(ForrasCegCombo, QStringLiteral("Kérem, válassza ki azt a céget, melyből az adatokat át szeretné venni!"));
  }
  return true;
}

// Writes the register row only; a new company's database is made afterwards by ujCegLetrehozasa.
// On false the window stays open with the message already shown.
bool TCegekModForm::Adatmentes() {
  db::Connection& rc = DataModule1().RendszerConnection;
  const QString nev = DBCegekCegnev->text();
  if (CegID != 0) {
    // The row version is checked in the write: a backup or another user's change in between refuses it.
    switch (SorVerzioIras(rc, QStringLiteral("CEGEK"), CegID, betoltottVerzio_,
                          QStringLiteral("CEGNEV=?"), {nev})) {
      case SorIrasEredmeny::Sikeres:
        MentettID = CegID;
        return true;
      case SorIrasEredmeny::Torolt:
        Figyelmeztetes(QStringLiteral("Ezt a céget egy másik felhasználó kitörölte, így a mentés nem lehetséges!"));
        return false;
      case SorIrasEredmeny::Modositott:
        Figyelmeztetes(QStringLiteral("A cég adatait egy másik felhasználó módosította, így a mentés nem lehetséges!"));
        return false;
      // Leaves the switch for the general error message below it; the other results return from
      // within.
      case SorIrasEredmeny::Hiba:
        break;
    }
    Figyelmeztetes(QStringLiteral("Az adatok mentése során hiba lépett fel, így az adatok nem lettek elmentve!"));
    return false;
  }
  // The name is kept in a member because ujCegLetrehozasa creates the database under it. An empty
  // name counts as failure and stops before the insert.
  adatbazis_ = UjAdatbazisNev(nev);
  if (adatbazis_.isEmpty() ||
      !rc.exec(QStringLiteral("insert into CEGEK (CEGNEV, ADATBAZIS, BUILDNO) values (?, ?, 0)"), {nev, adatbazis_})) {
    Figyelmeztetes(QStringLiteral("Az adatok mentése során hiba lépett fel, így az adatok nem lettek elmentve!"));
    return false;
  }
  MentettID = int(rc.lastInsertId(QStringLiteral("CEGEK")));
  return true;
}

// Call it only after Adatmentes has inserted the row, as MentettID says which row to delete. With
// adatbazisVolt true the database is left alone, since it was there before this save. The
// connection is closed first so that it does not hold the database about to be dropped.
void TCegekModForm::ujCegVisszavonasa(const QString& adatbazis, bool adatbazisVolt) {
  // A company whose database could not be made leaves nothing behind: no row, no half database.
  CegLetrehozConnection.close();
  db::Connection& rc = DataModule1().RendszerConnection;
  rc.exec(QStringLiteral("delete from CEGEK where ID=%1").arg(MentettID));
  if (!adatbazisVolt) {
    const db::ConnectParams p = Adatforras().Parameterek();
    if (rc.engine().databaseExists(p, adatbazis, nullptr)) rc.engine().dropDatabase(p, adatbazis, nullptr);
  }
  MentettID = 0;
}

// Returns false only when the source cannot be reached or the new database cannot be made or
// checked, and then the register row is taken back. Once the copying starts, a failed table shows
// its message but the company is kept and the result is true.
bool TCegekModForm::ujCegLetrehozasa() {
  const bool atvet = CBAtvet->isChecked() && ForrasCegCombo->currentIndex() >= 0;
  const TAdatforras af = Adatforras();
  if (atvet) {
    const QString forras = ForrasCegCombo->currentData().toStringList().value(1);
    if (!AdatbazisKapcsolodas(ForrasConnection, af.Jelszo, af.Felhasznalo, forras, af.Adatforras, false)) {
      // Nothing has been created yet, so true is passed to keep the undo from dropping a database.
      ujCegVisszavonasa(adatbazis_, true);
      return false;
    }
  }
  const db::ConnectParams p = af.Parameterek();
  // Has to be asked before the opening below, which may create the database; afterwards the answer
  // could no longer tell a new one from an old one.
  const bool adatbazisVolt = DataModule1().RendszerConnection.engine().databaseExists(p, adatbazis_, nullptr);
  TFolyamatbanForm& f = Folyamatban();
  f.Mutat();
  bool ok = AdatbazisMegnyitasVagyLetrehozas(CegLetrehozConnection, adatbazis_, &f);
  f.Bezar();
  if (ok) {
    f.Mutat();
    ok = CegesAdatbazisEllenorzes(CegLetrehozConnection, &f, !atvet);
    f.Bezar();
  }
  if (!ok) {
    ujCegVisszavonasa(adatbazis_, adatbazisVolt);
    return false;
  }
  if (!atvet) return true;
  // An unticked table counts as fine, so afa and fizmod turn false only when a requested copy
  // failed. The tables depending on them are then skipped.
  const bool afa = !CBTablaAFAKULCS->isChecked() || CopySQLTable(QStringLiteral("ID"), QStringLiteral("AFAKULCS"), QStringLiteral("ÁFA kulcsok"));
  const bool fizmod = !CBTablaFIZMOD->isChecked() || CopySQLTable(QStringLiteral("ID"), QStringLiteral("FIZMOD"), QStringLiteral("Fizetési módok"));
  bool csoport = true;
  // Partner and product groups share one table, so it is copied whole and the unwanted kind
  // removed. With only CBTablaCSOPORTOKP ticked, the rows of TIPUS 'T' are deleted and those of
  // 'P' remain.
  if (CBTablaCSOPORTOKP->isChecked() || CBTablaCSOPORTOKT->isChecked()) {
    csoport = CopySQLTable(QStringLiteral("ID"), QStringLiteral("CSOPORTOK"), QStringLiteral("Csoportok"));
    if (!CBTablaCSOPORTOKT->isChecked()) CegLetrehozConnection.exec(QStringLiteral("DELETE FROM CSOPORTOK WHERE TIPUS='T'"));
    if (!CBTablaCSOPORTOKP->isChecked()) CegLetrehozConnection.exec(QStringLiteral("DELETE FROM CSOPORTOK WHERE TIPUS='P'"));
  }
  if (CBTablaIRSZ->isChecked()) CopySQLTable(QString(), QStringLiteral("IRSZ"), QStringLiteral("Irányítószámok"));
  if (CBTablaMEGJEGYSABLON->isChecked()) {
    CopySQLTable(QStringLiteral("ID"), QStringLiteral("MEGJEGYSABLON"), QStringLiteral("Sablonszövegek"));
    CopySQLTable(QStringLiteral("ID"), QStringLiteral("EMAILSABLON"), QStringLiteral("Sablonszövegek"));
  }
  if (CBTablaUGYFEL->isChecked() && fizmod && csoport)
    CopySQLTable(QStringLiteral("ID"), QStringLiteral("UGYFEL"), QStringLiteral("Partnernyilvántartás"));
  if (CBTablaTERMEK->isChecked() && afa && csoport)
    CopySQLTable(QStringLiteral("ID"), QStringLiteral("TERMEK"), QStringLiteral("Szolgáltatás- és cikktörzs"));
  if (CBTablaBEALLITASOK->isChecked() && fizmod) {
    CopySQLTable(QString(), QStringLiteral("BIZONYLATTOMB"), QStringLiteral("Számlatömbök"));
    // The rows are removed only after a successful copy, because a failed one leaves the new table
    // with its own rows. The last pattern takes out each entry whose CIM begins with NAVONLINE-.
    if (CopySQLTable(QString(), QStringLiteral("BEALLITASOK"), QStringLiteral("Beállítások"))) {
      CegLetrehozConnection.execBatch({QStringLiteral("DELETE FROM BEALLITASOK WHERE CIM='Build'"),
                                       QStringLiteral("DELETE FROM BEALLITASOK WHERE CIM='CEGNEV_MASODIK_SOR'"),
                                       QStringLiteral("DELETE FROM BEALLITASOK WHERE CIM like 'NAVONLINE-%'")});
    }
    CopySQLTable(QStringLiteral("ID"), QStringLiteral("LOGO"), QStringLiteral("Céges logo"));
  }
  // The copied settings lost their "Build" row: the check writes the program's build again.
  CegesAdatbazisEllenorzes(CegLetrehozConnection, nullptr, false);
  return true;
}

void TCegekModForm::MentesActExecute() {
  // Companies are kept by the administrator only, whoever opened this window.
  if (Munkamenet().FelhasznaloTeljesNev.toUpper() != QLatin1String("RENDSZERGAZDA") && Munkamenet().FelhasznaloID != 1) {
    Figyelmeztetes(QStringLiteral("Nincs jogosultsága ehhez a funkcióhoz!"));
    return;
  }
  if (!EllenorzesOK() || !Adatmentes()) return;
  if (CegID == 0) {
    // CopySQLTable processes events while it runs, so an enabled window could accept a second
    // click on the save button in the middle of the build.
    setEnabled(false);
    const bool ok = ujCegLetrehozasa();
    setEnabled(true);
    if (!ok) return;  // the messages said why; nothing of the new company is left
  }
  accept();
}

// Replaces the content of one table in the new database with the source's rows and returns true
// only after the commit. A non-empty kulcs sorts the reading and keeps the ids; an empty one reads
// unsorted and lets the new table number its rows.
bool TCegekModForm::CopySQLTable(const QString& kulcs, const QString& tabla, const QString& felirat) {
  TFolyamatbanForm& f = Folyamatban();
  f.Mutat();
  f.Uzenet(felirat + QStringLiteral(" átvétele"));
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  // Each exit goes through this, so the wait cursor and the progress window are taken down on
  // failure as well.
  auto vege = [&f](bool eredmeny) {
    QGuiApplication::restoreOverrideCursor();
    f.Bezar();
    return eredmeny;
  };
  auto forras = ForrasConnection.select(QStringLiteral("select * from ") + tabla + ' ' +
                                        (kulcs.isEmpty() ? QString() : QStringLiteral("\r\norder by ") + kulcs));
  if (!forras) {
    Figyelmeztetes(QStringLiteral("Az átvenni kívánt ") + tabla + QStringLiteral(" tábla megnyitása nem sikerült!"));
    return vege(false);
  }
  db::Connection& cel = CegLetrehozConnection;
  const QStringList celMezok = cel.columns(tabla);
  if (celMezok.isEmpty()) {
    Figyelmeztetes(QStringLiteral("Az új cég ") + tabla + QStringLiteral(" táblájának megnyitása nem sikerült!"));
    return vege(false);
  }
  const QSqlRecord rec = forras->record();
  // Equal counts plus every target column found in the source mean that both have the same
  // columns, in whatever order. A source with one column more or less is refused before anything
  // is deleted.
  bool egyezik = rec.count() == celMezok.size();
  for (const QString& m : celMezok) egyezik = egyezik && rec.indexOf(m) >= 0;
  if (!egyezik) {
    Figyelmeztetes(QStringLiteral("Az átvenni kívánt ") + tabla +
                   QStringLiteral(" tábla adatstruktúrája elavult vagy nem megfelelő, ezért annak tartalma nem vehető át!"));
    return vege(false);
  }
  // Without a kept key the identity column is left to the new table.
  QStringList irott;
  for (const QString& m : celMezok)
    if (!(kulcs.isEmpty() && m.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)) irott << m;
  // One transaction: the table is emptied and filled with the source's rows and their own ids,
  // then its numbering moves past the largest id; a failure leaves the table as it was.
  db::Transaction t(cel);
  // If the transaction did not start, the delete is not attempted.
  if (!t || !cel.exec(QStringLiteral("DELETE FROM ") + tabla)) {
    t.rollback();
    Figyelmeztetes(QStringLiteral("Az új céghez létrehozott adatbázis ") + tabla + QStringLiteral(" táblájának kiürítése nem sikerült!"));
    return vege(false);
  }
  int sor = 0;
  // QSqlQuery gives -1 when the driver cannot tell the row count; the range 0 to 0 then makes the
  // bar a busy indicator. With 350 rows it runs from 0 to 350.
  f.ProgressBar1->setRange(0, forras->size() > 0 ? forras->size() : 0);
  f.ProgressBar1->setVisible(true);
  // Called for one row at a time: it appends the values in the order of irott, and false ends the
  // rows. BUILDNO restarts at 0, as the row versions of the source have no meaning here. Events
  // are processed at every 200th row to keep the progress window painted.
  bool ok = cel.insertRows(tabla, irott, [&](QVariantList& ertekek) {
    if (!forras->next()) return false;
    for (const QString& m : irott)
      ertekek << (m.compare(QLatin1String("BUILDNO"), Qt::CaseInsensitive) == 0 ? QVariant(0) : forras->value(m));
    f.ProgressBar1->setValue(++sor);
    if (sor % 200 == 0) QApplication::processEvents();
    return true;
  });
  // The steps stop at the first failure, so nothing is committed unless the rows and the numbering
  // are both done.
  ok = ok && cel.resetIdentity(tabla) && t.commit();
  if (!ok) {
    t.rollback();
    Figyelmeztetes(QStringLiteral("A(z) ") + felirat + QStringLiteral(" átvétele során hiba lépett fel!"));
    return vege(false);
  }
  return vege(true);
}

// After a successful build both connections may still be open, and this is where they are
// released.
void TCegekModForm::FormClose() {
  CegLetrehozConnection.close();
  ForrasConnection.close();
}
