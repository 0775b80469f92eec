/*
 * Moves products from one VAT key to another in a single run. FormShow fills the two key lists,
 * and RendbenActExecute checks the choice, reads the affected products into memory, recalculates
 * the opposite price of each and writes them in one transaction. Products whose price would be too
 * large or that changed since the reading are collected on the way and reported after the commit.
 * SzurtLista has to be set before FormShow, which picks and enables the scope buttons by it.
 */
#include "masterdata/afacsopmod.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

#include "core/common.h"
#include "core/common_kerekites.h"
#include "core/dmunit.h"
#include "core/mainform_state.h"
#include "invoicing/bizonylatkeresok.h"

namespace {
// Each key item carries its ID as the default user data and its rate under this second role.
constexpr int KulcsSzerep = Qt::UserRole + 1;
constexpr double ArHatar = 1e11;
db::Connection& mc() { return DataModule1().MainConnection; }
}  // namespace

TAfacsopmodForm::TAfacsopmodForm(QWidget* parent) : TAblak(QStringLiteral("AfacsopmodForm"), parent) {
  Cim(QStringLiteral("ÁFA kulcs csoportos módosítása"));
  FejlecKep(QStringLiteral("BigAtAfazas"));
  SugoTemakor(QStringLiteral("termek_csopafakulcs.htm"));
  QWidget* t = Tartalom();
  Afakulcsrol = new QComboBox(t);
  Afakulcsrol->setObjectName(QStringLiteral("Afakulcsrol"));
  Afakulcsra = new QComboBox(t);
  Afakulcsra->setObjectName(QStringLiteral("Afakulcsra"));
  RB1 = new QRadioButton(QStringLiteral("Ö&sszes tétel"), t);
  RB1->setObjectName(QStringLiteral("RB1"));
  RB2 = new QRadioButton(QStringLiteral("Csak a &jelenleg beszűrt listában"), t);
  RB2->setObjectName(QStringLiteral("RB2"));
  auto* csoport = new QButtonGroup(this);
  csoport->addButton(RB1);
  csoport->addButton(RB2);
  BruttoModeCombo = new QComboBox(t);
  BruttoModeCombo->setObjectName(QStringLiteral("BruttoModeCombo"));
  BruttoModeCombo->addItems({QStringLiteral("Nettó ár maradjon változatlan"), QStringLiteral("Bruttó ár maradjon változatlan")});

  auto* f = new QFormLayout;
  auto cimke = [t](const QString& s, QWidget* buddy) {
    auto* l = new QLabel(s, t);
    l->setBuddy(buddy);
    return l;
  };
  f->addRow(cimke(QStringLiteral("Ezt az ÁFA &kulcsot szeretném módosítani...:"), Afakulcsrol), Afakulcsrol);
  f->addRow(cimke(QStringLiteral("...erre az ÁFA k&ulcsra:"), Afakulcsra), Afakulcsra);
  auto* hatas = new QVBoxLayout;
  hatas->addWidget(RB1);
  hatas->addWidget(RB2);
  f->addRow(new QLabel(QStringLiteral("Módosítás hatásköre:"), t), hatas);
  f->addRow(cimke(QStringLiteral("Árak újraszámításának &módja:"), BruttoModeCombo), BruttoModeCombo);
  TartalomLayout()->addLayout(f);

  RendbenBtn = Gomb(QStringLiteral("RendbenBtn"), QStringLiteral("&Rendben [F10]"), QKeySequence(Qt::Key_F10),
                    QStringLiteral("Rendben"));
  MegseBtn = Gomb(QStringLiteral("MegseBtn"), QStringLiteral("Mégse [Esc]"), QKeySequence(), QStringLiteral("Megse"));
  MegerositoGomb(RendbenBtn);
  EnterMegerosit(BruttoModeCombo);
  connect(RendbenBtn, &QPushButton::clicked, this, &TAfacsopmodForm::RendbenActExecute);
  connect(MegseBtn, &QPushButton::clicked, this, &TAfacsopmodForm::reject);
}

// Refills both lists and puts back the earlier choice by ID, so a key stays selected even if its
// place in the order has moved.
void TAfacsopmodForm::listak() {
  for (QComboBox* c : {Afakulcsrol, Afakulcsra}) {
    const int elozo = c->currentData().toInt();
    c->clear();
    // The blank entry has ID 0, which EllenorzesOK takes as nothing chosen.
    c->addItem(QString(), 0);
    auto q = mc().select(QStringLiteral(
        "select ID, HOSSZUNEV, KULCS from afakulcs where torolt is null order by torolt, kulcs desc, hosszunev"));
    while (q && q->next()) {
      c->addItem(q->value(1).toString(), q->value(0).toInt());
      c->setItemData(c->count() - 1, q->value(2).toDouble(), KulcsSzerep);
    }
    // A key that has been deleted since is not found; -1 then becomes 0 and the blank entry is
    // selected.
    c->setCurrentIndex(std::max(0, c->findData(elozo)));
  }
}

void TAfacsopmodForm::FormShow() {
  listak();
  BruttoModeCombo->setCurrentIndex(0);
  (SzurtLista ? RB2 : RB1)->setChecked(true);
  RB2->setEnabled(SzurtLista);
  Afakulcsrol->setFocus();
}

// Reloading the lists first makes a key deleted while the form was open fall back to the blank
// entry, so it is stopped by the checks below.
bool TAfacsopmodForm::EllenorzesOK() {
  listak();
  auto hiba = [](QWidget* w, const QString& uzenet) {
    Figyelmeztetes(uzenet);
    w->setFocus();
    return false;
  };
  const int rol = Afakulcsrol->currentData().toInt(), ra = Afakulcsra->currentData().toInt();
  if (rol == 0) return hiba(Afakulcsrol, QStringLiteral("Kérem, adja meg az ÁFA kulcsot!"));
  if (ra == 0) return hiba(Afakulcsra, QStringLiteral("Kérem, adja meg az ÁFA kulcsot!"));
  if (rol == ra)
    return hiba(Afakulcsra, QStringLiteral("A két ÁFA kulcs nem lehet azonos! Kérem, adjon meg egy másik ÁFA kulcsot!"));
  return true;
}

void TAfacsopmodForm::RendbenActExecute() {
  RendbenBtn->setFocus();
  if (!EllenorzesOK()) return;
  Kihagyott.clear();
  const int u = Munkamenet().EgysegarTizedes;
  const int rol = Afakulcsrol->currentData().toInt(), ra = Afakulcsra->currentData().toInt();
  // EllenorzesOK has just reloaded the lists, so this is the rate stored now and not the one at
  // opening.
  const double r = Afakulcsra->currentData(KulcsSzerep).toDouble();
  const bool bruttoMarad = BruttoModeCombo->currentIndex() == 1;
  const auto hibaUzenet = [] {
    Figyelmeztetes(QStringLiteral("Hiba történt az ÁFA kulcs csoportos módosítása során! A módosítás félbeszakítva!"));
  };
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QString sql = QStringLiteral("select id, afakod, nettoar, bruttoar, buildno from termek where afakod=? ");
  // A table name cannot be bound as a parameter, so it is joined into the text; the key ID is
  // bound.
  if (RB2->isChecked()) sql += QStringLiteral("and id in (select id from ") + MunkaTablaNev(ListaTabla) + QStringLiteral(") ");
  sql += QStringLiteral("order by id");
  struct Sor {
    int id, verzio;
    double netto, brutto;
  };
  // The rows are copied out so that the query can be released before the updates begin on the same
  // connection.
  QList<Sor> sorok;
  auto q = mc().select(sql, {rol});
  if (!q) {
    QApplication::restoreOverrideCursor();
    hibaUzenet();
    return;
  }
  while (q->next())
    sorok.append({q->value(0).toInt(), q->value(4).toInt(), q->value(2).toDouble(), q->value(3).toDouble()});
  q.reset();
  if (OlvasasUtan) OlvasasUtan();

  QList<int> tulnagy;
  bool ok = true;
  {
    // The block ends the transaction before a message waits for the user; otherwise rows could
    // stay locked behind an open dialog.
    db::Transaction tr(mc());
    ok = bool(tr);
    for (const Sor& s : sorok) {
      if (!ok) break;
      // With a new rate of 27, a kept gross of 1270 gives a net of 1000, and a kept net of 1000
      // gives a gross of 1270.
      double netto = s.netto, brutto = s.brutto;
      if (bruttoMarad)
        netto = NettoBruttobol(u, brutto, r);
      else
        brutto = Kerekites(u, netto + AfaOsszegNettobol(u, netto, r));
      if (std::fabs(netto) >= ArHatar || std::fabs(brutto) >= ArHatar) {
        // Too large a price leaves out just this product; the loop goes on and the others are
        // still moved.
        tulnagy << s.id;
        continue;
      }
      // Written only while the row still carries the source key and the version that was read.
      const int db = mc().execCount(QStringLiteral("update TERMEK set AFAKOD=?, NETTOAR=?, BRUTTOAR=?, BUILDNO=BUILDNO+1 "
                                                   "where ID=? and BUILDNO=? and AFAKOD=?"),
                                    {ra, netto, brutto, s.id, s.verzio, rol});
      // A negative count is a database error and ends the run; zero means that the condition on
      // version and key no longer matched.
      if (db < 0)
        ok = false;
      else if (db == 0)
        Kihagyott << s.id;
    }
    ok = ok && tr.commit();
  }
  QApplication::restoreOverrideCursor();
  if (!ok) {
    // After a failed run nothing counts as moved, so a partial list of skipped products would
    // mislead.
    Kihagyott.clear();
    hibaUzenet();
    return;
  }
  for (int id : tulnagy)
    Figyelmeztetes(QStringLiteral("Az egyik tétel (sorszám: ") + QString::number(id) +
                   QStringLiteral(") áfakulcsának átállítása nem lehetséges, mert az egységár meghaladná a megengedett "
                                  "értéket!"));
  if (!Kihagyott.isEmpty()) {
    QStringList idk;
    for (int id : Kihagyott) idk << QString::number(id);
    Figyelmeztetes(QStringLiteral("A következő tételeket egy másik felhasználó időközben módosította, ezért nem lettek "
                                  "átállítva (sorszám): ") +
                   idk.join(QStringLiteral(", ")));
  }
  Informacio(QStringLiteral("Az ÁFA kulcs csoportos módosítása sikeresen befejeződött!"), QStringLiteral("Információ"));
  accept();
}
