/*
 * Asks for one percentage and applies it to each line of a working line table. FormShow preloads
 * the percentage the lines already share, RendbenActExecute checks the entry, and AtarazasFunc
 * reads the lines, re-prices them and writes them back in one transaction. The dialog is accepted
 * only after that commit, so the caller can rely on the result code. TetelTabla must be set before
 * the window is shown, because FormShow already queries it.
 */
#include "invoicing/bizonylatatarazas.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFormLayout>

#include "core/common.h"
#include "core/dmunit.h"
#include "core/mainform_state.h"
#include "invoicing/bizonylatkeresok.h"
#include "invoicing/tetelszamitas.h"

TBizonylatAtarazasForm::TBizonylatAtarazasForm(QWidget* parent) : TAblak(QStringLiteral("BizonylatAtarazasForm"), parent) {
  Cim(QStringLiteral("Kedvezmény az összes tételre"));
  FejlecKep(QStringLiteral("BigAtAfazas"));
  SugoTemakor(QStringLiteral("bizonylatatarazas.htm"));
  FigyelmeztetoLabel = new QLabel(
      QStringLiteral("Ezt a funkciót akkor használja, ha a bizonylatra már minden tételt felrögzített és utólag minden "
                     "bizonylatsorhoz azonos kedvezményt kíván rendelni!"),
      Tartalom());
  FigyelmeztetoLabel->setObjectName(QStringLiteral("FigyelmeztetoLabel"));
  FigyelmeztetoLabel->setWordWrap(true);
  EditKedvezmeny = new QDoubleSpinBox(Tartalom());
  EditKedvezmeny->setObjectName(QStringLiteral("EditKedvezmeny"));
  // A negative value is a surcharge, hence the wide lower bound, while the upper bound keeps a
  // discount from exceeding the full price.
  EditKedvezmeny->setRange(-10000, 100);
  EditKedvezmeny->setDecimals(2);
  EditKedvezmeny->setSuffix(QStringLiteral(" %"));
  EditKedvezmeny->setGroupSeparatorShown(true);
  EditKedvezmeny->setToolTip(QStringLiteral("(Felár megadásához használjon mínusz előjelet!)"));
  EditKedvezmeny->setAlignment(Qt::AlignRight);
  auto* fl = new QFormLayout;
  fl->addRow(QStringLiteral("Kedvezmény %-os mértéke:"), EditKedvezmeny);
  TartalomLayout()->addWidget(FigyelmeztetoLabel);
  TartalomLayout()->addLayout(fl);
  TartalomLayout()->addStretch();
  RendbenBtn = Gomb(QStringLiteral("RendbenBtn"), QStringLiteral("&Rendben [F10]"), QKeySequence(Qt::Key_F10),
                    QStringLiteral("Rendben"));
  MegseBtn = Gomb(QStringLiteral("MegseBtn"), QStringLiteral("Mégse [Esc]"), QKeySequence(), QStringLiteral("Megse"));
  MegerositoGomb(RendbenBtn);
  EnterMegerosit(EditKedvezmeny);
  connect(RendbenBtn, &QPushButton::clicked, this, [this] { RendbenActExecute(); });
  // The signal calls reject through the virtual table, so the button ends in this class's override
  // and respects dolgozik_.
  connect(MegseBtn, &QPushButton::clicked, this, &QDialog::reject);
  resize(560, 240);
}

// Closing from the title bar arrives here, while Esc goes to reject directly, so both test
// dolgozik_ to keep the window alive during the transaction.
void TBizonylatAtarazasForm::closeEvent(QCloseEvent* e) {
  if (dolgozik_) {
    e->ignore();
    return;
  }
  TAblak::closeEvent(e);
}

void TBizonylatAtarazasForm::reject() {
  if (!dolgozik_) TAblak::reject();
}

void TBizonylatAtarazasForm::FormShow() {
  EditKedvezmeny->setValue(0);
  // One distinct value means that the lines agree: 5, 5, 5 preloads 5, whereas 5 and 10 return a
  // second row and leave 0. An empty table or a failed query also leaves 0.
  auto q = DataModule1().MainConnection.select(QStringLiteral("select distinct KEDVEZMENY from ") +
                                               MunkaTablaNev(TetelTabla));
  if (q && q->next()) {
    const double k = q->value(0).toDouble();
    if (!q->next()) EditKedvezmeny->setValue(k);
  }
  EditKedvezmeny->setFocus();
  EditKedvezmeny->selectAll();
}

void TBizonylatAtarazasForm::RendbenActExecute() {
  RendbenBtn->setFocus();
  // F10 can fire while a number is still being typed, so the text is turned into the value before
  // it is read.
  EditKedvezmeny->interpretText();
  const double d = EditKedvezmeny->value();
  if (d > 100) {
    Figyelmeztetes(QStringLiteral("100%-nál nagyobb kedvezmény nem adható meg!"));
    return;
  }
  // Zero is a legal entry, so it is confirmed and not refused.
  if (d == 0 && !Kerdes(QStringLiteral("Biztos benne, hogy nem ad meg kedvezményt?"))) return;
  dolgozik_ = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool ok = AtarazasFunc();
  QApplication::restoreOverrideCursor();
  dolgozik_ = false;
  if (ok) accept();
}

bool TBizonylatAtarazasForm::AtarazasFunc() {
  db::Connection& k = DataModule1().MainConnection;
  const QString t = MunkaTablaNev(TetelTabla);
  const double d = EditKedvezmeny->value();
  const bool bruttoMod = BeallitasOlvas(QStringLiteral("Bruttóár használat"), QStringLiteral("0")) == QLatin1String("1");
  struct Sor {
    qint64 id;
    double origNetto, origBrutto, mennyiseg, kulcs;
    bool tiltott;
  };
  // The lines are collected completely before the first update, so the query is not being walked
  // while its own table changes.
  QList<Sor> sorok;
  db::Transaction tr(k);
  bool ok = bool(tr);
  if (ok) {
    // The left joins keep lines with a missing product or VAT key in the result. A missing product
    // counts as one that allows discounts, while a missing key stops the whole run.
    auto q = k.select(QStringLiteral("select tt.ID, tt.ORIGEGYSEGARNETTO, tt.ORIGEGYSEGARBRUTTO, tt.MENNYISEG, "
                                     "t.NINCSKEDVEZMENY, a.KULCS from ") +
                      t +
                      QStringLiteral(" tt left join TERMEK t on t.ID=tt.TERMEKID left join AFAKULCS a on a.ID=tt.AFAKOD "
                                     "order by tt.ID"));
    ok = q.has_value();
    // A line whose VAT key no longer exists cannot be priced: nothing is changed then.
    while (ok && q->next()) {
      ok = !q->value(5).isNull();
      sorok << Sor{q->value(0).toLongLong(), q->value(1).toDouble(), q->value(2).toDouble(), q->value(3).toDouble(),
                   q->value(5).toDouble(), q->value(4).toString() == QLatin1String("T")};
    }
  }
  int tiltottak = 0;
  for (int i = 0; ok && i < sorok.size(); ++i) {
    const Sor& s = sorok[i];
    double kedvezmeny = d;
    // Only a discount can be forbidden. With d = 10 such a line gets 0 and is counted for the
    // message; with d = -10 it gets the surcharge like the others.
    if (s.tiltott && d > 0) {
      kedvezmeny = 0;
      ++tiltottak;
    }
    // The original prices are the input and are not overwritten below, so runs do not add up: 10 %
    // followed by 20 % gives 20 % off the original, not 28 %.
    const AtarazottTetel a =
        TetelAtarazas(s.origNetto, s.origBrutto, s.mennyiseg, kedvezmeny, bruttoMod, EgysegarTizedes, ReszosszegTizedes, s.kulcs);
    ok = k.exec(QStringLiteral("update ") + t +
                    QStringLiteral(" set KEDVEZMENY=?, EGYSEGARNETTO=?, EGYSEGARBRUTTO=?, NETTO=?, AFA=?, BRUTTO=? where ID=?"),
                {a.kedvezmeny, a.egysegarNetto, a.egysegarBrutto, a.netto, a.afa, a.brutto, s.id});
  }
  // All lines or none: a failure leaves the document as it was before the action.
  ok = ok && tr.commit();
  if (!ok) {
    Figyelmeztetes(QStringLiteral("Nem sikerült a kedvezmény tömeges beállítása! Próbálja újra!"));
    return false;
  }
  // This comes after the commit and is information only; the result stays true.
  if (tiltottak > 0)
    Figyelmeztetes(QStringLiteral("A bizonylat ") + QString::number(tiltottak) +
                   QStringLiteral(" olyan sort tartalmazott, ahol a kedvezményt nem lehetett alkalmazni, mivel az "
                                  "letiltásra került a tétel adatlapján!"));
  return true;
}
