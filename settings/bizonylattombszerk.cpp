/*
 * Edits one document pad, or a new one when TombID is 0, and hands the saved row's ID back in
 * MentettID. FormShow loads the row, then FelajanlComboChange shows either the payment method list
 * or the default checkbox. Saving runs from MentesActExecute through Adatmentes, which calls
 * EllenorzesOK before it writes in one transaction. The betoltes_ flag tells loading from user
 * changes, tarolt_ carries the stored method IDs to the list, and verzio_ lets an update notice
 * that the row has changed since it was read.
 */
#include "settings/bizonylattombszerk.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpressionValidator>
#include <QTimer>

#include "core/common.h"
#include "core/dmunit.h"
#include "core/sqlhelpers.h"
#include "invoicing/bizonylatszabalyok.h"
#include "invoicing/szurescommon.h"
#include "platform/db/connection.h"

namespace {
db::Connection& mc() { return DataModule1().MainConnection; }
// Empty text is stored as NULL, typed as a string. Queries rely on this: pads without a prefix are
// found with "elotag is null", and the list window deletes only where ALAPERTELMEZETT is null.
QVariant SzovegVagyNull(const QString& s) { return s.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s); }
const QString kHiba = QStringLiteral("Az adatok mentése során hiba lépett fel, így az adatok nem lettek elmentve!");
}  // namespace

TBizonylattombSzerkForm::TBizonylattombSzerkForm(QWidget* parent) : TAblak(QStringLiteral("BizonylattombSzerkForm"), parent) {
  SugoTemakor(QStringLiteral("bizonylattomb_rogzites.htm"));
  QWidget* t = Tartalom();
  DBElotag = new QLineEdit(t);
  DBElotag->setObjectName(QStringLiteral("DBElotag"));
  DBElotag->setMaxLength(2);
  // Zero to two digits or unaccented letters; the pattern accepts empty text because a pad may
  // have no prefix.
  DBElotag->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Za-z]{0,2}")), DBElotag));
  DBElotag->setFixedWidth(60);
  DBNyitosorszam = new QLineEdit(t);
  DBNyitosorszam->setObjectName(QStringLiteral("DBNyitosorszam"));
  DBNyitosorszam->setMaxLength(4);
  // The pattern has to accept empty text and 0 while the user is typing; DBNyitosorszamExit
  // corrects them afterwards.
  DBNyitosorszam->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), DBNyitosorszam));
  DBNyitosorszam->setFixedWidth(60);
  DBNyitosorszam->installEventFilter(this);
  DBMegjegyzes = new QLineEdit(t);
  DBMegjegyzes->setObjectName(QStringLiteral("DBMegjegyzes"));
  DBMegjegyzes->setMaxLength(50);
  DBMegjegyzes->setMinimumWidth(300);
  FelajanlCombo = new QComboBox(t);
  FelajanlCombo->setObjectName(QStringLiteral("FelajanlCombo"));
  FelajanlCombo->addItems({QStringLiteral("Kikapcsolva"), QStringLiteral("Fizetési módhoz rendelve")});

  auto* f = new QFormLayout;
  // Adds one form row. The buddy link makes the Alt key of the label's & letter move the focus to
  // the field.
  auto sor = [&](const QString& felirat, QWidget* mezo, const QString& megjegyzes) {
    auto* l = new QLabel(felirat, t);
    l->setBuddy(mezo);
    auto* h = new QHBoxLayout;
    h->addWidget(mezo);
    if (!megjegyzes.isEmpty()) h->addWidget(new QLabel(megjegyzes, t));
    h->addStretch(1);
    f->addRow(l, h);
  };
  sor(QStringLiteral("Bizonylatszám &előtag:"), DBElotag, QStringLiteral("(max. 2 karakter)"));
  sor(QStringLiteral("Bizonylatszám &kezdő sorszáma:"), DBNyitosorszam, QStringLiteral("(állítható 1-9999-ig)"));
  sor(QStringLiteral("&Megjegyzés:"), DBMegjegyzes, QString());
  sor(QStringLiteral("&Automatikus felajánlás:"), FelajanlCombo, QString());
  TartalomLayout()->addLayout(f);

  FizmodGroup = new QGroupBox(QStringLiteral("Fizetési mód"), t);
  FizmodGroup->setObjectName(QStringLiteral("FizmodGroup"));
  auto* g = new QVBoxLayout(FizmodGroup);
  FizmodLista = new QListWidget(FizmodGroup);
  FizmodLista->setObjectName(QStringLiteral("FizmodLista"));
  FizmodLista->setMinimumHeight(150);
  g->addWidget(FizmodLista);
  auto* gombok = new QHBoxLayout;
  MindBtn = new QPushButton(QStringLiteral("Mind kijelöl"), FizmodGroup);
  MindBtn->setObjectName(QStringLiteral("MindBtn"));
  InverzBtn = new QPushButton(QStringLiteral("Inverz"), FizmodGroup);
  InverzBtn->setObjectName(QStringLiteral("InverzBtn"));
  InverzBtn->setToolTip(QStringLiteral("Fordított kijelölés"));
  gombok->addWidget(MindBtn);
  gombok->addWidget(InverzBtn);
  gombok->addStretch(1);
  g->addLayout(gombok);
  TartalomLayout()->addWidget(FizmodGroup);
  CBAlapertelmezett = new QCheckBox(QStringLiteral("Alapértelmezett &felajánlásnak kijelöl"), t);
  CBAlapertelmezett->setObjectName(QStringLiteral("CBAlapertelmezett"));
  TartalomLayout()->addWidget(CBAlapertelmezett);
  TartalomLayout()->addStretch(1);

  MentesBtn = Gomb(QStringLiteral("MentesBtn"), QStringLiteral("&Mentés [F10]"), QKeySequence(Qt::Key_F10),
                   QStringLiteral("Rendben"));
  MegseBtn = Gomb(QStringLiteral("MegseBtn"), QStringLiteral("Mégse [Esc]"), QKeySequence(), QStringLiteral("Megse"));
  MegerositoGomb(MentesBtn);
  connect(MentesBtn, &QPushButton::clicked, this, &TBizonylattombSzerkForm::MentesActExecute);
  connect(MegseBtn, &QPushButton::clicked, this, &QDialog::reject);
  // This signal also fires when code changes the index, which is why FormShow blocks it while
  // loading.
  connect(FelajanlCombo, &QComboBox::currentIndexChanged, this, [this] { FelajanlComboChange(); });
  connect(MindBtn, &QPushButton::clicked, this, &TBizonylattombSzerkForm::Mind1Click);
  connect(InverzBtn, &QPushButton::clicked, this, &TBizonylattombSzerkForm::Inverz1Click);
}

// Corrects the number when the field loses focus, then passes the event on so that the field still
// handles it.
bool TBizonylattombSzerkForm::eventFilter(QObject* o, QEvent* e) {
  if (o == DBNyitosorszam && e->type() == QEvent::FocusOut) DBNyitosorszamExit();
  return TAblak::eventFilter(o, e);
}

// toInt gives 0 for empty text, so "", "0" and "0000" all become "1", while "25" stays as typed.
void TBizonylattombSzerkForm::DBNyitosorszamExit() {
  if (DBNyitosorszam->text().toInt() < 1) DBNyitosorszam->setText(QStringLiteral("1"));
}

// Resets the state of any earlier showing, then loads the pad. The fields that FelajanlComboChange
// depends on, above all tarolt_, must be filled before it is called near the end.
void TBizonylattombSzerkForm::FormShow() {
  betoltes_ = true;
  hianyzik_ = false;
  MentettID = 0;
  eredetiElotag_.clear();
  tarolt_.clear();
  verzio_ = 0;
  FejlecKep(TombID == 0 ? QStringLiteral("BigUj") : QStringLiteral("BigModosit"));
  // Without the block, a change of index would run FelajanlComboChange before the pad's data is
  // loaded.
  FelajanlCombo->blockSignals(true);
  FelajanlCombo->setCurrentIndex(0);
  FelajanlCombo->blockSignals(false);
  CBAlapertelmezett->setChecked(false);
  if (TombID != 0) {
    Cim(QStringLiteral("Számlatömb módosítása"));
    auto q = mc().select(QStringLiteral("select ELOTAG, NYITOSORSZAM, FELAJANLASTIPUS, FELAJANLASIDK, MEGJEGYZES, "
                                        "ALAPERTELMEZETT, BUILDNO from BIZONYLATTOMB where ID=?"),
                         {TombID});
    if (!q || !q->next()) {
      // Makes MentesActExecute do nothing until the window closes. The reject waits for the timer
      // because the window is still in the middle of being shown.
      hianyzik_ = true;
      Figyelmeztetes(QStringLiteral("Ezt a számlatömböt egy másik felhasználó törölte a rendszerből!"));
      QTimer::singleShot(1, this, [this] { reject(); });
      betoltes_ = false;
      return;
    }
    eredetiElotag_ = q->value(0).toString();
    DBElotag->setText(eredetiElotag_);
    DBNyitosorszam->setText(QString::number(q->value(1).toInt()));
    tarolt_ = q->value(3).toString();
    DBMegjegyzes->setText(q->value(4).toString());
    // The BUILDNO as read; Adatmentes hands it to SorVerzioIras so that a change made by another
    // user in the meantime is not overwritten.
    verzio_ = q->value(6).toInt();
    FelajanlCombo->blockSignals(true);
    FelajanlCombo->setCurrentIndex(q->value(2).toString() == QLatin1String("F") ? 1 : 0);
    FelajanlCombo->blockSignals(false);
    CBAlapertelmezett->setChecked(q->value(5).toString() == QLatin1String("T"));
  } else {
    Cim(QStringLiteral("Új számlatömb rögzítése"));
    DBElotag->clear();
    DBNyitosorszam->setText(QStringLiteral("1"));
    DBMegjegyzes->clear();
  }
  // Called by hand because the combo's signals were blocked. It must run while betoltes_ is still
  // true, otherwise the stored methods would be listed without their ticks.
  FelajanlComboChange();
  betoltes_ = false;
  DBElotag->setFocus();
}

// Index 1 ties the pad to payment methods and shows their list; index 0 empties the list and shows
// the default checkbox instead.
void TBizonylattombSzerkForm::FelajanlComboChange() {
  const bool fizmodhoz = FelajanlCombo->currentIndex() == 1;
  if (fizmodhoz) {
    FizmodBetoltese();
    FizmodGroup->setTitle(QStringLiteral("Fizetési mód"));
  } else {
    Fizmodok.clear();
    FizmodLista->clear();
    // A user who switches the offer off drops the stored IDs: with ",3,5," loaded, switching off
    // and on again lists the methods with nothing ticked. During loading they are left alone.
    if (!betoltes_) tarolt_.clear();
  }
  FizmodGroup->setVisible(fizmodhoz);
  CBAlapertelmezett->setVisible(!fizmodhoz);
  TartalomhozMeretez(480);
}

// Rebuilds Fizmodok and the list widget from the database, in name order; ticks come from tarolt_
// and only during loading.
void TBizonylattombSzerkForm::FizmodBetoltese() {
  Fizmodok.clear();
  FizmodLista->clear();
  // A hidden method stays listed on the pad that offers it.
  QList<int> taroltIdk;
  // The stored form is ",3,5,", so the empty parts at both ends are skipped. Parts that are not
  // numbers are dropped, which leaves only integers for the SQL text below.
  for (const QString& s : tarolt_.split(',', Qt::SkipEmptyParts)) {
    bool ok = false;
    const int id = s.trimmed().toInt(&ok);
    if (ok) taroltIdk << id;
  }
  QString sql = QStringLiteral("select ID, MEGNEVEZES from FIZMOD where TOROLT is null");
  if (TombID != 0 && !taroltIdk.isEmpty()) {
    QStringList idk;
    for (int id : taroltIdk) idk << QString::number(id);
    sql = QStringLiteral("select ID, MEGNEVEZES from FIZMOD where TOROLT is null or ID in (") + idk.join(',') + ')';
  }
  auto q = mc().select(sql + QStringLiteral(" order by MEGNEVEZES"));
  while (q && q->next()) {
    TSzuresCsopRecord r;
    r.Ertek = QString::number(q->value(0).toInt());
    r.Felirat = q->value(1).toString();
    r.Bejelolt = betoltes_ && taroltIdk.contains(q->value(0).toInt());
    Fizmodok << r;
  }
  SzuresCsopListaba(Fizmodok, FizmodLista);
  SzuresCsopAllapotIr(Fizmodok, FizmodLista);
}

void TBizonylattombSzerkForm::Mind1Click() { ListaMindBejelol(FizmodLista); }
void TBizonylattombSzerkForm::Inverz1Click() { ListaInvertal(FizmodLista); }

// Returns false after a message, with the focus on the field at fault, or after the user declines
// the prefix change. It also tidies the fields and refreshes the ticks in Fizmodok, which
// Adatmentes then reads.
bool TBizonylattombSzerkForm::EllenorzesOK() {
  // The result is constantly false, so a failed check can warn, set the focus and leave in one
  // return statement.
  auto hiba = [](QWidget* w, const QString& uzenet) {
    Figyelmeztetes(uzenet);
    if (w) w->setFocus();
    return false;
  };
  DBElotag->setText(DBElotag->text().trimmed());
  DBMegjegyzes->setText(DBMegjegyzes->text().trimmed());
  DBNyitosorszamExit();
  const QString elotag = DBElotag->text();
  // Asked only for an existing pad, and not when just the letter case differs: "ab" to "AB" passes
  // without a question.
  if (TombID != 0 && elotag.compare(eredetiElotag_, Qt::CaseInsensitive) != 0 &&
      !Kerdes(QStringLiteral("Ön megváltoztatta a számlatömb előtagját!\rÚj előtag esetén a megadott kezdősorszámtól indul "
                             "majd a sorszámozás, már korábban használt előtag esetén pedig folytatódik.\rBiztosan "
                             "szeretné elmenteni ezt a beállítást?"),
              QStringLiteral("Figyelmeztetés"))) {
    DBElotag->setFocus();
    return false;
  }
  // In SQL "elotag=?" does not match NULL, so a missing prefix needs its own query. The pad being
  // edited is excluded by its ID; for a new pad TombID is 0.
  const int azonos = elotag.isEmpty()
                         ? RekordokSzama(mc(), QStringLiteral("id"), QStringLiteral("bizonylattomb"),
                                         QStringLiteral("id<>? and tipus='S' and elotag is null"), {TombID})
                         : RekordokSzama(mc(), QStringLiteral("id"), QStringLiteral("bizonylattomb"),
                                         QStringLiteral("id<>? and tipus='S' and elotag=?"), {TombID, elotag});
  if (azonos != 0) return hiba(DBElotag, QStringLiteral("Ilyen előtagú számlatömb már szerepel a nyilvántartásban!"));
  if (FelajanlCombo->currentIndex() == 1) {
    // Ticks live in the widget until this call copies them to Fizmodok; without it the checks and
    // the save would use the state from loading.
    SzuresCsopAllapotOlvas(Fizmodok, FizmodLista);
    if (SzuresCsopUres(Fizmodok))
      return hiba(FizmodLista, QStringLiteral("Kérem, válasszon ki egy fizetési módot vagy kapcsolja ki a fizetési módhoz "
                                              "rendelést!"));
    for (const TSzuresCsopRecord& r : Fizmodok) {
      if (!r.Bejelolt) continue;
      const int id = r.Ertek.toInt();
      bool ok = false;
      const bool megvan = RekordLetezik(mc(), id, QStringLiteral("FIZMOD"), QStringLiteral("ID"), &ok);
      // A check that could not run says so instead of calling the method deleted.
      if (!ok)
        return hiba(FizmodLista, QStringLiteral("Az adatok ellenőrzése során hiba lépett fel, így az adatok nem lettek "
                                                "elmentve!\r") + mc().lastError());
      if (!megvan)
        return hiba(FizmodLista, QStringLiteral("A(z) ") + r.Felirat +
                                     QStringLiteral(" fizetési módot egy másik felhasználó kitörölte, így a mentés nem "
                                                    "lehetséges!"));
      // A method may belong to one pad only. If method 3 is already offered by pad 7, saving it on
      // pad 4 is refused, but saving pad 7 itself passes, as does a result of 0.
      const int tomb = BizonylattombFelajanlas(QStringLiteral("S"), QStringLiteral("F"), id);
      if (tomb != 0 && tomb != TombID)
        return hiba(FizmodLista, QStringLiteral("A(z) ") + r.Felirat +
                                     QStringLiteral(" fizetési módot már egy másik számlatömbhöz hozzárendelte!"));
    }
  }
  return true;
}

bool TBizonylattombSzerkForm::Adatmentes() {
  if (!EllenorzesOK()) return false;
  const bool fizmodhoz = FelajanlCombo->currentIndex() == 1;
  QString idk;
  if (fizmodhoz) {
    // Methods 3 and 5 give ",3,5,". With a comma on both sides of each ID, a search for ",3,"
    // cannot match 13.
    idk = QStringLiteral(",");
    for (const TSzuresCsopRecord& r : Fizmodok)
      if (r.Bejelolt) idk += r.Ertek + ',';
  }
  const bool alap = CBAlapertelmezett->isChecked();
  // The order must match the column lists of both the update and the insert below. The default
  // mark is written only when the pad is not tied to payment methods.
  const QVariantList ertekek{SzovegVagyNull(DBElotag->text()),
                             DBNyitosorszam->text().toInt(),
                             SzovegVagyNull(fizmodhoz ? QStringLiteral("F") : QString()),
                             SzovegVagyNull(idk),
                             SzovegVagyNull(DBMegjegyzes->text()),
                             SzovegVagyNull(!fizmodhoz && alap ? QStringLiteral("T") : QString())};
  db::Transaction tr(mc());
  bool ok = bool(tr);
  int id = TombID;
  if (ok && TombID != 0) {
    // A deleted or changed row gets its own message and leaves before the commit; a database error
    // only clears ok and ends in the common message below.
    switch (SorVerzioIras(mc(), QStringLiteral("BIZONYLATTOMB"), TombID, verzio_,
                          QStringLiteral("ELOTAG=?, NYITOSORSZAM=?, FELAJANLASTIPUS=?, FELAJANLASIDK=?, MEGJEGYZES=?, "
                                         "ALAPERTELMEZETT=?"),
                          ertekek)) {
      case SorIrasEredmeny::Sikeres:
        break;
      case SorIrasEredmeny::Torolt:
        Figyelmeztetes(QStringLiteral("Ezt a számlatömböt egy másik felhasználó kitörölte, így a mentés nem lehetséges!"));
        return false;
      case SorIrasEredmeny::Modositott:
        Figyelmeztetes(QStringLiteral("A számlatömb adatait egy másik felhasználó módosította, így a mentés nem lehetséges!"));
        return false;
      case SorIrasEredmeny::Hiba:
        ok = false;
        break;
    }
  } else if (ok) {
    ok = mc().exec(QStringLiteral("insert into BIZONYLATTOMB (TIPUS, ELOTAG, NYITOSORSZAM, FELAJANLASTIPUS, FELAJANLASIDK, "
                                  "MEGJEGYZES, ALAPERTELMEZETT) values ('S',?,?,?,?,?,?)"),
                   ertekek);
    if (ok) id = int(mc().lastInsertId(QStringLiteral("BIZONYLATTOMB")));
    // A valid ID is required because the next update excludes the new pad by it; with a wrong one
    // the pad would lose its own default mark.
    ok = ok && id > 0;
  }
  // The mark is cleared on the other pads also when the box was hidden by the offer choice.
  if (ok && alap)
    ok = mc().exec(QStringLiteral("update BIZONYLATTOMB set ALAPERTELMEZETT=null where TIPUS='S' and ID<>?"), {id});
  ok = ok && tr.commit();
  if (!ok) {
    Figyelmeztetes(kHiba);
    return false;
  }
  MentettID = id;
  verzio_ += 1;
  // From here on the form stands for an existing row, so another save would update it and not
  // insert a second one.
  TombID = id;
  return true;
}

void TBizonylattombSzerkForm::MentesActExecute() {
  if (hianyzik_) return;
  // F10 does not move the focus by itself; this takes it from the field being edited, so the
  // opening number is corrected before saving. If Adatmentes fails, the window stays open with the
  // input kept.
  MentesBtn->setFocus();
  if (Adatmentes()) accept();
}
