#include "masterdata/termeknyilv.h"

#include "core/common.h"
#include "core/dmunit.h"
#include "core/jogosultsag.h"
#include "core/mainform_state.h"
#include "core/registry.h"
#include "core/sqlhelpers.h"
#include "masterdata/afacsopmod.h"
#include "masterdata/termekszerk.h"

namespace {
const QString kTabla = QStringLiteral("temptermekek");

TListaAblak::Beallitasok Beallitas() {
  TListaAblak::Beallitasok b;
  b.racsNev = QStringLiteral("Termeknyilvantartas");
  b.fejlec = QStringLiteral("Szolgáltatás- és cikktörzs (%1 tétel)");
  b.rendezoMezo = QStringLiteral("MEGNEVEZES");
  b.kezdoOszlop = QStringLiteral("MEGNEVEZES");
  b.minSzelesseg = 1000;
  b.listaJog = QStringLiteral("TERMEKLISTA_NYOMTATAS");
  b.xlsFajlnev = QStringLiteral("Szolgáltatás és cikktörzs");
  return b;
}
}  // namespace

TTermeknyilvForm::TTermeknyilvForm(TTermekSzuresForm* szuro, QWidget* parent)
    : TListaAblak(QStringLiteral("TermeknyilvForm"), Beallitas(), parent), szuro_(szuro) {
  Cim(QStringLiteral("Szolgáltatás- és cikktörzs"));
  FejlecKep(QStringLiteral("BigTermekek"));
  SugoTemakor(QStringLiteral("termeknyilvantartas.htm"));
  QList<RegisterGrid::Oszlop> o{{QStringLiteral("ID"), QStringLiteral("Sorszám"), 7},
                                {QStringLiteral("MEGNEVEZES"), QStringLiteral("Megnevezés"), 34}};
  if (BeallitasOlvas(QStringLiteral("Termékkód rögzítése"), QStringLiteral("0")) == QLatin1String("1"))
    o << RegisterGrid::Oszlop{QStringLiteral("TERMEKKOD"), QStringLiteral("Termékkód"), 12};
  o << RegisterGrid::Oszlop{QStringLiteral("NETTOAR"), QStringLiteral("Nettó ár"), 12}
    << RegisterGrid::Oszlop{QStringLiteral("BRUTTOAR"), QStringLiteral("Bruttó ár"), 12}
    << RegisterGrid::Oszlop{QStringLiteral("AFAKULCS"), QStringLiteral("ÁFA"), 6}
    << RegisterGrid::Oszlop{QStringLiteral("MEE"), QStringLiteral("Mee."), 6}
    << RegisterGrid::Oszlop{QStringLiteral("TCSOP1"), QStringLiteral("Csoport"), 14};
  if (BeallitasOlvas(QStringLiteral("VTSZ rögzítése"), QStringLiteral("0")) == QLatin1String("1"))
    o << RegisterGrid::Oszlop{QStringLiteral("VTSZ"), QStringLiteral("Vtsz/Szj/Teszor"), 12};
  wwDBGrid1->Oszlopok(o);
  MezoFajtaja(QStringLiteral("NETTOAR"), MezoFajta::Penz);
  MezoFajtaja(QStringLiteral("BRUTTOAR"), MezoFajta::Penz);

  UjBtn = Gomb(QStringLiteral("UjBtn"), QStringLiteral("Új tétel [Ins]"), QKeySequence(Qt::Key_Insert), QStringLiteral("Uj"));
  ModositBtn = Gomb(QStringLiteral("ModositBtn"), QStringLiteral("Módosítás [Alt+D]"), QKeySequence(Qt::ALT | Qt::Key_D),
                    QStringLiteral("Modosit"));
  MasolBtn = Gomb(QStringLiteral("MasolBtn"), QStringLiteral("Másolás [Ctrl+Ins]"), QKeySequence(Qt::CTRL | Qt::Key_Insert));
  TorolBtn = Gomb(QStringLiteral("TorolBtn"), QStringLiteral("Törlés [Ctrl+Del]"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
                  QStringLiteral("Torol"));
  SzuresBtn = Gomb(QStringLiteral("SzuresBtn"), QStringLiteral("Szűrés [F4]"), QKeySequence(Qt::Key_F4), QStringLiteral("Szures"));
  EgyebBtn = Gomb(QStringLiteral("EgyebBtn"), QStringLiteral("Egyéb [F12]"), QKeySequence(Qt::Key_F12));
  EgyebMenu = new QMenu(QStringLiteral("Egyéb funkciók:"), this);
  EgyebMenu->addAction(QStringLiteral("ÁFA kulcs csoportos módosítása"), this, &TTermeknyilvForm::AfaCsopModActExecute);
  VisszaaktivalasAct =
      EgyebMenu->addAction(QStringLiteral("Rejtett állapot visszavonása"), this, &TTermeknyilvForm::VisszaaktivalasActExecute);
  connect(UjBtn, &QPushButton::clicked, this, &TTermeknyilvForm::UjTetelActExecute);
  connect(ModositBtn, &QPushButton::clicked, this, &TTermeknyilvForm::ModositasActExecute);
  connect(MasolBtn, &QPushButton::clicked, this, &TTermeknyilvForm::MasolasActExecute);
  connect(TorolBtn, &QPushButton::clicked, this, &TTermeknyilvForm::TorlesActExecute);
  connect(SzuresBtn, &QPushButton::clicked, this, &TTermeknyilvForm::SzuresActExecute);
  connect(EgyebBtn, &QPushButton::clicked, this, [this] {
    VisszaaktivalasAct->setEnabled(wwDBGrid1->AktualisErtek(QStringLiteral("TOROLT")).toString() == QLatin1String("T"));
    EgyebMenu->popup(EgyebBtn->mapToGlobal(QPoint(0, EgyebBtn->height())));
  });
  BezarasGomb();
}

TTermeknyilvForm::~TTermeknyilvForm() { TempTablaTorles(Kapcsolat(), kTabla); }

db::Connection& TTermeknyilvForm::Kapcsolat() { return DataModule1().MainConnection; }

void TTermeknyilvForm::FormShow() {
  if (Valaszto()) {
    KivalasztBtn = Gomb(QStringLiteral("KivalasztBtn"), QStringLiteral("Kiválasztás [Enter]"), QKeySequence(),
                        QStringLiteral("Rendben"));
    connect(KivalasztBtn, &QPushButton::clicked, this, &TTermeknyilvForm::KivalasztasActExecute);
  } else {
    ModositBtn->setText(QStringLiteral("Módosítás [Enter]"));
  }
  if (szuro_->DuplaTermekkod) RendezoMezo = QStringLiteral("TERMEKKOD");
  TListaAblak::FormShow();
  if (ValasztottID > 0)
    wwDBGrid1->Pozicional(QStringLiteral("ID"), ValasztottID);
  else if (ValasztottID == 0 && !KeresettNev.trimmed().isEmpty())
    wwDBGrid1->Keres(QStringLiteral("MEGNEVEZES"), KeresettNev.trimmed());
  const QString oszlop =
      !KezdoOszlop.isEmpty() ? KezdoOszlop
                             : RegistryOlvas(1, QStringLiteral("Beállítások"), QStringLiteral("Termék felajánlás mező"),
                                             QStringLiteral("MEGNEVEZES"));
  const int o = wwDBGrid1->MezoOszlop(oszlop);
  if (o >= 0 && wwDBGrid1->currentIndex().isValid())
    wwDBGrid1->setCurrentIndex(wwDBGrid1->model()->index(wwDBGrid1->currentIndex().row(), o));
  wwDBGrid1->setFocus();
}

void TTermeknyilvForm::FormClose() {
  if (Valaszto() && result() == QDialog::Accepted) TermekQID = AktualisKulcs();
  TListaAblak::FormClose();
}

bool TTermeknyilvForm::Lekerdezes(RegisterLekerdezes& l) {
  QStringList sql;
  SzuresAktiv = szuro_->Feltetelek(sql, SzuresLeiras);
  TempTablaTorles(Kapcsolat(), kTabla);
  const QString select =
      QStringLiteral("select t.id,t.megnevezes,t.termekkod,t.mee,t.vtsz,t.nettoar,t.bruttoar,t.torolt,t.afakod,t.buildno,"
                     "(select cs.megnevezes from csoportok cs where cs.id=t.csoport1) tcsop1, "
                     "(select a.rovidnev from afakulcs a where a.id=t.afakod) afakulcs "
                     "from termek t where t.id>0 ") +
      sql.join(QString());
  QString hiba;
  if (!Kapcsolat().createTempFromSelect(kTabla, select, &hiba)) {
    Figyelmeztetes(QStringLiteral("A terméklista összeállítása nem sikerült!\n") + hiba);
    return false;
  }
  l.tabla = kTabla;
  return true;
}

void TTermeknyilvForm::AlapMuvelet() {
  if (Valaszto())
    KivalasztasActExecute();
  else
    ModositasActExecute();
}

void TTermeknyilvForm::KivalasztasActExecute() {
  if (SorokSzama() == 0) return;
  TermekQID = AktualisKulcs();
  accept();
}

void TTermeknyilvForm::SzuresAlaphelyzet() {
  szuro_->SzuresTorlese();
  szuro_->StatuszCombo->setCurrentIndex(2);
}

QColor TTermeknyilvForm::SorSzin(int sor) const {
  if (wwDBGrid1->Ertek(sor, QStringLiteral("TOROLT")).toString() == QLatin1String("T"))
    return WindowsSzin(Munkamenet().SzinTorolt);
  return QColor();
}

void TTermeknyilvForm::szerkeszto(int termekId, int masolando) {
  TTermekszerkForm f(this);
  f.HivoAblak = QStringLiteral("TermeknyilvForm");
  f.TermekID = termekId;
  f.MasolandoID = masolando;
  // Previous and next move this list's current row and give its id.
  f.Szomszed = [this](int id, int irany) {
    wwDBGrid1->Pozicional(QStringLiteral("ID"), id);
    const int sor = wwDBGrid1->currentIndex().row() + irany;
    if (sor >= 0 && sor < SorokSzama())
      wwDBGrid1->setCurrentIndex(wwDBGrid1->model()->index(sor, std::max(0, wwDBGrid1->currentIndex().column())));
    return AktualisKulcs();
  };
  if (f.exec() != QDialog::Accepted) return;
  EmlekezettSor = f.MentettID;
  Frissites();
}

void TTermeknyilvForm::UjTetelActExecute() {
  if (!Jogosultsag(QStringLiteral("TERMEK_UJ"))) return;
  szerkeszto(0, 0);
}

void TTermeknyilvForm::ModositasActExecute() {
  if (SorokSzama() == 0) return UjTetelActExecute();
  if (!Jogosultsag(QStringLiteral("TERMEK_MEGTEKINT"))) return;
  szerkeszto(AktualisKulcs(), 0);
}

void TTermeknyilvForm::MasolasActExecute() {
  if (SorokSzama() == 0) return;
  if (!Jogosultsag(QStringLiteral("TERMEK_UJ")) || !Jogosultsag(QStringLiteral("TERMEK_MEGTEKINT"))) return;
  szerkeszto(0, AktualisKulcs());
}

void TTermeknyilvForm::TorlesActExecute() {
  if (SorokSzama() == 0 || !Jogosultsag(QStringLiteral("TERMEK_TOROL"))) return;
  const int id = AktualisKulcs();
  const QString nev = wwDBGrid1->AktualisErtek(QStringLiteral("MEGNEVEZES")).toString();
  if (!Kerdes(QStringLiteral("Biztos benne, hogy véglegesen törölni szeretné ezt a tételt?"),
              QStringLiteral("Törlés (") + nev + QStringLiteral(")"), false))
    return;
  db::Connection& k = Kapcsolat();
  if (RekordLetezikTablakban(k, QStringLiteral("SZAMLATETEL,TELJIGAZOLASTETEL"), QStringLiteral("termekid"),
                             QString::number(id), false)) {
    if (k.exec(QStringLiteral("update termek set torolt='T' where id=?"), {id}))
      Figyelmeztetes(QStringLiteral("Ez a tétel véglegesen nem törölhető, mert a rendszerben hivatkozás történik rá!\r"
                                    "A tétel státusza rejtettre állítva, így alapesetben nem lesz látható!"));
  } else {
    k.exec(QStringLiteral("delete from termek where id=?"), {id});
  }
  EmlekezettSor = id;
  Frissites();
}

void TTermeknyilvForm::VisszaaktivalasActExecute() {
  if (SorokSzama() == 0 || !Jogosultsag(QStringLiteral("TERMEK_TOROL"))) return;
  const int id = AktualisKulcs();
  Kapcsolat().exec(QStringLiteral("update termek set torolt=null where id=?"), {id});
  EmlekezettSor = id;
  Frissites();
}

void TTermeknyilvForm::SzuresActExecute() {
  if (szuro_->exec() != QDialog::Accepted) return;
  EmlekezettSor = 0;
  Frissites();
  wwDBGrid1->setFocus();
}

void TTermeknyilvForm::AfaCsopModActExecute() {
  if (SorokSzama() == 0) return;
  if (!Jogosultsag(QStringLiteral("AFAKULCS_CSOPMOD")) || !Jogosultsag(QStringLiteral("ARMODOSITAS"))) return;
  TAfacsopmodForm f(this);
  f.SzurtLista = SzuresAktiv || !SzuresLeiras.isEmpty();
  f.ListaTabla = kTabla;
  if (f.exec() != QDialog::Accepted) return;
  EmlekezettSor = 0;
  Frissites();
  wwDBGrid1->setFocus();
}

void TermeknyilvantartasNyitas(QWidget* szulo, const QString& mod, const QString& feltetel) {
  TTermekSzuresForm szuro(szulo);
  szuro.SzuresTorlese();
  // The condition comes only from the program's own callers (a query of product ids of one
  // document); it is never built from anything the user typed.
  szuro.BizonylatTermekei = feltetel;
  szuro.DuplaMegnevezes = mod == QLatin1String("DUPLA_MEGNEVEZES");
  szuro.DuplaTermekkod = mod == QLatin1String("DUPLA_TERMEKKOD");
  if (mod.isEmpty() && feltetel.isEmpty()) szuro.StatuszCombo->setCurrentIndex(0);
  TTermeknyilvForm f(&szuro, szulo);
  f.ValasztottID = -1;
  if (mod.contains(QLatin1String("DUPLA"))) f.KezdoOszlop = mod.section(QLatin1Char('_'), 1);
  f.exec();
}
