/*
 * Lists the document pads and starts their creation, change and deletion. The constructor gives
 * the base list its settings, columns and buttons, while Lekerdezes and Kapcsolat tell it what to
 * read and over which connection. New and change both go through SzerkMeghivas, which runs the
 * editor and reloads the list after a save. Deletion works on the selected row: it checks and asks
 * first, then repeats its conditions in the SQL statement inside a transaction.
 */
#include "settings/bizonylattomb.h"

#include <QMenu>

#include "core/common.h"
#include "core/dmunit.h"
#include "core/sqlhelpers.h"
#include "platform/db/connection.h"
#include "settings/bizonylattombszerk.h"
#include "settings/racsmenu.h"

TBizonylattombForm::TBizonylattombForm(QWidget* parent) : TListaAblak(QStringLiteral("BizonylattombForm"), [] {
  Beallitasok b;
  b.racsNev = QStringLiteral("Számlatömbök");
  b.fejlec = QStringLiteral("Számlatömbök kezelése (%1 db)");
  b.rendezoMezo = QStringLiteral("ELOTAG");
  b.minSzelesseg = 477;
  return b;
}(), parent) {
  FejlecKep(QStringLiteral("BigSzamlaSet"));
  SugoTemakor(QStringLiteral("bizonylattomb.htm"));
  wwDBGrid1->Oszlopok({{QStringLiteral("ELOTAG"), QStringLiteral("Előtag"), 8, false, Qt::AlignHCenter},
                       {QStringLiteral("NYITOSORSZAM"), QStringLiteral("Kezdő sorszám"), 17, false, Qt::AlignRight},
                       {QStringLiteral("MEGJEGYZES"), QStringLiteral("Megjegyzés"), 50}});
  // The default mark is not one of the three columns, so it is read by field name; 'T' gives a
  // bold row, NULL a normal one.
  wwDBGrid1->Modell()->sorFelkover = [this](int sor) {
    return wwDBGrid1->Ertek(sor, QStringLiteral("ALAPERTELMEZETT")).toString() == QLatin1String("T");
  };
  UjBtn = Gomb(QStringLiteral("UjBtn"), QStringLiteral("Új tömb [Ins]"), QKeySequence(Qt::Key_Insert), QStringLiteral("Uj"));
  ModositBtn = Gomb(QStringLiteral("ModositBtn"), QStringLiteral("Módosítás [Enter]"), QKeySequence(), QStringLiteral("Modosit"));
  TorlesBtn = Gomb(QStringLiteral("TorlesBtn"), QStringLiteral("Törlés [Ctrl+Del]"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
                   QStringLiteral("Torles"));
  BezarasGomb();
  connect(UjBtn, &QPushButton::clicked, this, &TBizonylattombForm::UjActionExecute);
  connect(ModositBtn, &QPushButton::clicked, this, &TBizonylattombForm::ModositActExecute);
  connect(TorlesBtn, &QPushButton::clicked, this, &TBizonylattombForm::ToroltActExecute);
  GridPopup = RacsMuveletMenu(this, wwDBGrid1, QStringLiteral("Számlatömbhöz kapcsolódó műveletek:"),
                              [this] { ModositActExecute(); }, [this] { ToroltActExecute(); });
  resize(640, 420);
}

bool TBizonylattombForm::Lekerdezes(RegisterLekerdezes& l) {
  l.tabla = QStringLiteral("BIZONYLATTOMB");
  // Leaves out rows with ID 0 or below; 0 is the value SzerkMeghivas passes on for a new pad.
  l.feltetel = QStringLiteral("ID>0");
  return true;
}

void TBizonylattombForm::FormShow() {
  // A few rows: the window need not take the whole screen (the list frame asks for its height).
  const QSize meret = size();
  TListaAblak::FormShow();
  setMinimumHeight(360);
  // Restores the size read before the base call, with a floor: a height of 420 stays 420, one of
  // 300 becomes 360.
  resize(qMax(meret.width(), minimumWidth()), qMax(meret.height(), 360));
}

db::Connection& TBizonylattombForm::Kapcsolat() { return DataModule1().MainConnection; }

void TBizonylattombForm::SzerkMeghivas(int id) {
  TBizonylattombSzerkForm f(this);
  f.TombID = id;
  if (f.exec() == QDialog::Accepted) {
    // Taken from the editor and not from id, which is still 0 here for a new pad; it must be set
    // before the reload.
    EmlekezettSor = f.MentettID;
    Frissites();
  }
}

void TBizonylattombForm::UjActionExecute() { SzerkMeghivas(0); }

// An empty list has no row to change, so the command then opens the editor for a new pad.
void TBizonylattombForm::ModositActExecute() { SzerkMeghivas(SorokSzama() > 0 ? AktualisKulcs() : 0); }

void TBizonylattombForm::ToroltActExecute() {
  if (SorokSzama() == 0) return;
  const int id = AktualisKulcs();
  if (wwDBGrid1->AktualisErtek(QStringLiteral("ALAPERTELMEZETT")).toString() == QLatin1String("T")) {
    Figyelmeztetes(QStringLiteral("Alapértelmezettnek kijelölt tétel biztonsági okokból nem törölhető!\rAmennyiben mindenképp "
                                  "szeretné törölni ezt a tételt, úgy szüntesse meg az alapértelmezett kijelölést!"));
    return;
  }
  db::Connection& k = Kapcsolat();
  // Only pads of type 'S' count. The reload after the warning matters because the grid may still
  // show pads deleted elsewhere.
  if (RekordokSzama(k, QStringLiteral("ID"), QStringLiteral("BIZONYLATTOMB"), QStringLiteral("TIPUS='S'")) == 1) {
    Figyelmeztetes(QStringLiteral("Ez a tétel nem törölhető, mert legalább 1 számlatömbnek lennie kell a rendszerben!"));
    FrissitActExecute();
    return;
  }
  const QString elotag = wwDBGrid1->AktualisErtek(QStringLiteral("ELOTAG")).toString().trimmed();
  if (!Kerdes(QStringLiteral("Biztos benne, hogy törölni szeretné a kijelölt számlatömbre vonatkozó beállítást?"),
              QStringLiteral("Törlés (Előtag: ") + (elotag.isEmpty() ? QStringLiteral("nincs megadva") : elotag) + ')', false))
    return;
  // The last pad is kept also when another workstation deleted one meanwhile.
  db::Transaction tr(k);
  // The steps stop at the first failure. The table is locked before the statement counts the pads,
  // so two simultaneous deletions cannot both see 2 and leave none. The default mark is tested
  // again because it may have been set since the grid was loaded.
  const bool ok = tr && k.lockTable(QStringLiteral("BIZONYLATTOMB")) &&
                  k.execCount(QStringLiteral("delete from BIZONYLATTOMB where ID=? and ALAPERTELMEZETT is null and "
                                             "(select count(*) from BIZONYLATTOMB where TIPUS='S') > 1"),
                              {id}) >= 0 &&
                  tr.commit();
  if (!ok) Figyelmeztetes(QStringLiteral("A számlatömb törlése nem sikerült! Próbálja újra!"));
  FrissitActExecute();
}
