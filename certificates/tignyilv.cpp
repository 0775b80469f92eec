#include "certificates/tignyilv.h"

#include <QMenu>
#include <QStyledItemDelegate>
#include <QPushButton>

#include "certificates/tigkiallit.h"
#include "certificates/tigszures.h"
#include "core/common.h"
#include "core/common_idoszak.h"
#include "core/common_kerekites.h"
#include "core/dmunit.h"
#include "core/jogosultsag.h"
#include "core/mainform_state.h"
#include "core/registry.h"
#include "core/sqlhelpers.h"
#include "invoicing/bizonylatkeresok.h"

namespace {
// Money with the total decimals and dates without the time, as the register shows them.
class TigMezoMegjelenites : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(o, index);
    const auto* m = qobject_cast<const RegisterGridModel*>(index.model());
    if (!m) return;
    const QString mezo = m->record().fieldName(index.column()).toUpper();
    const QVariant v = index.data();
    if (mezo == QLatin1String("NETTO") || mezo == QLatin1String("AFA") || mezo == QLatin1String("BRUTTO")) {
      o->text = SzamFormaz(Munkamenet().VegosszegTizedes, v.toDouble()) + QStringLiteral(" Ft");
      o->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    } else if (mezo == QLatin1String("KELT")) {
      o->text = ISODatumbol(v.toString().left(10)).toString(QStringLiteral("yyyy.MM.dd."));
    } else if (mezo == QLatin1String("ID")) {
      o->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }
  }
};

const QString kLista = QStringLiteral("tempteljigazolasok");

TListaAblak::Beallitasok Beall() {
  TListaAblak::Beallitasok b;
  b.racsNev = QStringLiteral("Teljesitesi igazolasok");
  b.fejlec = QStringLiteral("Teljesítési igazolások áttekintése (%1 db)");
  b.rendezoMezo = QStringLiteral("KELT");
  b.kezdoOszlop = QStringLiteral("UGYFELNEV");
  b.minSzelesseg = 870;
  b.ugrasBeallitas = true;
  b.osszegMezok = {QStringLiteral("NETTO"), QStringLiteral("AFA"), QStringLiteral("BRUTTO")};
  b.listaJog = QStringLiteral("TIG_LISTA");
  b.xlsFajlnev = QStringLiteral("Teljesítési igazolások");
  return b;
}
}  // namespace

TTignyilvForm::TTignyilvForm(TTigszuresForm* szuro, QWidget* parent)
    : TListaAblak(QStringLiteral("TignyilvForm"), Beall(), parent), szuro_(szuro) {
  FejlecKep(QStringLiteral("BigTig"));
  SugoTemakor(QStringLiteral("tig.htm"));
  wwDBGrid1->Oszlopok({{QStringLiteral("ID"), QStringLiteral("Sorszám"), 9},
                       {QStringLiteral("UGYFELNEV"), QStringLiteral("Partner neve"), 32},
                       {QStringLiteral("KELT"), QStringLiteral("Teljesítés"), 13},
                       {QStringLiteral("NETTO"), QStringLiteral("Nettó"), 13},
                       {QStringLiteral("AFA"), QStringLiteral("ÁFA"), 12},
                       {QStringLiteral("BRUTTO"), QStringLiteral("Bruttó"), 13},
                       {QStringLiteral("SZAMLAKESZULT"), QStringLiteral("Számla készült"), 17}});
  wwDBGrid1->setItemDelegate(new TigMezoMegjelenites(wwDBGrid1));
  MezoFajtaja(QStringLiteral("KELT"), MezoFajta::Datum);
  for (const char* m : {"NETTO", "AFA", "BRUTTO"}) MezoFajtaja(QString::fromLatin1(m), MezoFajta::Penz);

  UjBtn = Gomb(QStringLiteral("UjBtn"), QStringLiteral("Új igazolás"), QKeySequence(Qt::Key_Insert));
  ModositasBtn = Gomb(QStringLiteral("ModositasBtn"), QStringLiteral("Módosítás"));
  MasolasBtn = Gomb(QStringLiteral("MasolasBtn"), QStringLiteral("Másolás"), QKeySequence(Qt::CTRL | Qt::Key_Insert));
  TorlesBtn = Gomb(QStringLiteral("TorlesBtn"), QStringLiteral("Törlés"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
  SzuresBtn = Gomb(QStringLiteral("SzuresBtn"), QStringLiteral("Szűrés"), QKeySequence(Qt::Key_F4));
  NyomtatasBtn = Gomb(QStringLiteral("NyomtatasBtn"), QStringLiteral("Nyomtatás"), QKeySequence(Qt::ALT | Qt::Key_N));
  NyomtatasBtn->setEnabled(false);  // the certificate printout is not part of this program yet
  EgyebBtn = Gomb(QStringLiteral("EgyebBtn"), QStringLiteral("Egyéb"), QKeySequence(Qt::Key_F12));
  auto* egyeb = new QMenu(this);
  egyeb->setObjectName(QStringLiteral("EgyebPopup"));
  QAction* cim = egyeb->addAction(QStringLiteral("Egyéb funkciók:"));
  QFont cf = cim->font();
  cf.setBold(true);
  cim->setFont(cf);
  cim->setEnabled(false);
  SzamlaKeszitesAct = egyeb->addAction(QStringLiteral("Teljesítési igazolásból számla készítése"));
  KapcsolodoSzamlaAct = egyeb->addAction(QStringLiteral("Kapcsolódó számla megtekintése"));
  egyeb->addSeparator();
  EmailAct = egyeb->addAction(QStringLiteral("Teljesítési igazolás küldése e-mailben"));
  EmailAct->setShortcut(QKeySequence(Qt::Key_F11));
  egyeb->addSeparator();
  PartnerAdatlapAct = egyeb->addAction(QStringLiteral("Partner adatlapjának megtekintése"));
  PartnerAdatlapAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  TermekekAct = egyeb->addAction(QStringLiteral("Érintett termékek megtekintése"));
  TermekekAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
  BoritekAct = egyeb->addAction(QStringLiteral("Boríték címzése"));
  BoritekAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
  // Their windows are not part of this program yet.
  for (QAction* a : {SzamlaKeszitesAct, KapcsolodoSzamlaAct, EmailAct, PartnerAdatlapAct, TermekekAct, BoritekAct})
    a->setEnabled(false);
  connect(EgyebBtn, &QPushButton::clicked, this, [egyeb] { egyeb->popup(QCursor::pos()); });
  connect(UjBtn, &QPushButton::clicked, this, &TTignyilvForm::UjClick);
  connect(ModositasBtn, &QPushButton::clicked, this, &TTignyilvForm::ModositasClick);
  connect(MasolasBtn, &QPushButton::clicked, this, &TTignyilvForm::MasolasClick);
  connect(TorlesBtn, &QPushButton::clicked, this, &TTignyilvForm::TorlesClick);
  connect(SzuresBtn, &QPushButton::clicked, this, &TTignyilvForm::SzuresClick);
  BezarasGomb();
}

db::Connection& TTignyilvForm::Kapcsolat() { return DataModule1().MainConnection; }

bool TTignyilvForm::Lekerdezes(RegisterLekerdezes& l) {
  QStringList sql{QStringLiteral("select d.id,d.ugyfelid,d.ugyfelnev,d.kelt,d.felhasznalonev,d.szamlakeszult,d.netto,d.afa,"
                                 "d.brutto,d.buildno,d.tizedesbeallitasok from teljigazolas d ")};
  QStringList leiras;
  if (EgyetlenTIGID > 0) {
    sql << QStringLiteral("where d.id=%1 ").arg(EgyetlenTIGID);
    leiras << QStringLiteral("a bizonylat sorszáma: %1,").arg(EgyetlenTIGID);
    SzuresAktiv = true;
  } else {
    SzuresAktiv = TigSzuresFeltetelek(*szuro_, sql, leiras);
  }
  SzuresLeiras << leiras;
  db::Connection& k = Kapcsolat();
  TempTablaTorles(k, kLista);
  QString hiba;
  if (!k.createTempFromSelect(kLista, sql.join(QString()), &hiba)) {
    Figyelmeztetes(hiba);
    return false;
  }
  l.tabla = kLista;
  CalcOsszesen();
  return true;
}

void TTignyilvForm::CalcOsszesen() {
  auto q = Kapcsolat().select(
      QStringLiteral("select sum(netto) sumnetto,sum(afa) sumafa,sum(brutto) sumbrutto from ") + kLista, {});
  OsszNetto = OsszAfa = OsszBrutto = 0;
  if (q && q->next()) {
    OsszNetto = q->value(0).toDouble();
    OsszAfa = q->value(1).toDouble();
    OsszBrutto = q->value(2).toDouble();
  }
}

QColor TTignyilvForm::SorSzin(int sor) const {
  if (wwDBGrid1->Ertek(sor, QStringLiteral("ID")).toInt() > 0 &&
      !wwDBGrid1->Ertek(sor, QStringLiteral("SZAMLAKESZULT")).toString().trimmed().isEmpty())
    return WindowsSzin(Munkamenet().SzinStatuszSikeres);
  return QColor();
}

void TTignyilvForm::FormClose() {
  TListaAblak::FormClose();
  TempTablaTorles(Kapcsolat(), kLista);
}

void TTignyilvForm::InduloElsoalaphelyzet() {
  if (EgyetlenTIGID != 0) return;
  szuro_->teljesitestol->setDate(szuro_->teljesitestol->minimumDate());
  IdoszakDatummezokre(szuro_->teljesitestol, szuro_->teljesitesig,
                      RegistryOlvas(1, QStringLiteral("Beállítások"), QStringLiteral("Számla szűrés dátum intervallum"),
                                    QStringLiteral("EV")));
  if (RegistryOlvas(1, QStringLiteral("Beállítások"), QStringLiteral("Mar szamlazott teljesitesi igazolasok elrejtese"),
                    QStringLiteral("0")) == QLatin1String("1"))
    szuro_->ComboSzamlaKeszult->setCurrentIndex(1);
}

void TTignyilvForm::SzuresAlaphelyzet() {
  if (egyetlenTiltas()) return;
  szuro_->SzuresTorlese();
  EmlekezettSor = 0;
}

bool TTignyilvForm::egyetlenTiltas() {
  if (EgyetlenTIGID <= 0) return false;
  Figyelmeztetes(QStringLiteral("Ez a funkció jelenleg nem használható, mert a(z) \"%1\" ablak a háttérben nyitva van!")
                     .arg(QStringLiteral("Teljesítési igazolás tételeinek listája")));
  return true;
}

void TTignyilvForm::SzuresClick() {
  if (egyetlenTiltas()) return;
  if (szuro_->exec() != QDialog::Accepted) return;
  EmlekezettSor = 0;
  GenerateQuery();
  wwDBGrid1->setFocus();
}

void TTignyilvForm::KiallitMeghiv(int modositando, int masolando) {
  TTigkiallitForm f(this);
  f.ModositandoID = modositando;
  f.BetoltendoID = modositando != 0 ? modositando : masolando;
  if (f.exec() == QDialog::Accepted && f.MentettID > 0) {
    EmlekezettSor = f.MentettID;
    Frissites();
  }
}

void TTignyilvForm::UjClick() {
  if (Jogosultsag(QStringLiteral("TIG_UJ"))) KiallitMeghiv(0, 0);
}

void TTignyilvForm::ModositasClick() {
  const int id = AktualisKulcs();
  if (id <= 0 || !Jogosultsag(QStringLiteral("TIG_MODOSIT")) ||
      !SajatBizonylatJogosultsag(QStringLiteral("USER_OWNEDIT"), wwDBGrid1->AktualisErtek("FELHASZNALONEV").toString(), false) ||
      !TizedesBeallitasokEllenoriz(BizonylatTizedesBeallitasok(id, QStringLiteral("teljigazolas"))))
    return;
  KiallitMeghiv(id, 0);
}

void TTignyilvForm::MasolasClick() {
  const int id = AktualisKulcs();
  if (id <= 0 || !Jogosultsag(QStringLiteral("TIG_UJ")) || !Jogosultsag(QStringLiteral("TIG_NYOMTATAS")) ||
      !SajatBizonylatJogosultsag(QStringLiteral("USER_OWNVIEW"), wwDBGrid1->AktualisErtek("FELHASZNALONEV").toString(), false) ||
      !TizedesBeallitasokEllenoriz(BizonylatTizedesBeallitasok(id, QStringLiteral("teljigazolas"))))
    return;
  KiallitMeghiv(0, id);
}

void TTignyilvForm::TorlesClick() {
  const int id = AktualisKulcs();
  if (id <= 0 || !Jogosultsag(QStringLiteral("TIG_TOROL")) ||
      !SajatBizonylatJogosultsag(QStringLiteral("USER_OWNDELETE"), wwDBGrid1->AktualisErtek("FELHASZNALONEV").toString(), false))
    return;
  if (!Kerdes(QStringLiteral("Biztos benne, hogy törölni szeretné ezt a teljesítési igazolást?"),
              QStringLiteral("Sorszám (%1)").arg(id)))
    return;
  db::Connection& k = Kapcsolat();
  db::Transaction t(k);
  const bool ok = t && k.exec(QStringLiteral("delete from teljigazolas where id=?"), {id}) &&
                  k.exec(QStringLiteral("delete from teljigazolastetel where fejid=?"), {id}) &&
                  k.exec(QStringLiteral("delete from cimbontas where fejtipus='I' and fejid=?"), {id}) && t.commit();
  if (!ok) {
    t.rollback();
    Figyelmeztetes(QStringLiteral("A teljesítési igazolás törlése nem sikerült! Próbálja újra!"));
  }
  EmlekezettSor = id;
  Frissites();
}
