/*
 * Lets the user correct the customer's split address of one document, and writes the result back
 * to the document's address row. BizonylatCimModositas drives it: it reads the row, refuses
 * addresses without split data, copies the columns into the window's fields, runs the window and
 * updates the row after an accept. Inside the window, leaving the town, postcode or tax number
 * field can fill in other fields; elozoIrsz_ and elozoAdoszam_ hold the last handled texts so that
 * an unchanged field triggers no new lookup. RendbenActExecute checks the input and, when asked,
 * updates the partner record before the window closes. Two function-local statics are shared
 * across calls: the installed address lookup and the pointer to the open window.
 */
#include "invoicing/cimmodositascommon.h"

#include <QFormLayout>
#include <QLabel>

#include "core/common.h"
#include "core/dmunit.h"
#include "core/mainform_state.h"
#include "core/sqlhelpers.h"
#include "invoicing/bizonylatkeresok.h"
#include "core/common_szovegek.h"
#include "core/common_sugo.h"
#include "core/ui/ablaknyitok.h"

namespace {
// Holds an empty function until AdoszambolCimkitoltesCsere installs one, so callers test it before
// calling. Being a function-local static, it is built at first use.
AdoszambolCimkitolto& Kitolto() {
  static AdoszambolCimkitolto k;
  return k;
}
// Returns a reference to the pointer, so BizonylatCimModositas can both test and set it. Null
// means that no address window is open.
TCimModositasCommonForm*& NyitottAblak() {
  static TCimModositasCommonForm* a = nullptr;
  return a;
}
QString Tiszta(const QLineEdit* e) { return SortoresekNelkul(e->text()).trimmed(); }
}  // namespace

// Hands back the previous lookup, so a caller can put it back later. The old value has to be
// copied out before the new one is moved in.
AdoszambolCimkitolto AdoszambolCimkitoltesCsere(AdoszambolCimkitolto uj) {
  AdoszambolCimkitolto regi = Kitolto();
  Kitolto() = std::move(uj);
  return regi;
}

// Builds the widgets and connects them; the address texts are put in afterwards by
// BizonylatCimModositas, and the state that depends on them is set in FormShow.
TCimModositasCommonForm::TCimModositasCommonForm(int partnerId, QWidget* parent) : TAblak(QStringLiteral("CimModositasCommonForm"), parent), PartnerID(partnerId) {
  Cim(QStringLiteral("Partner cím adatai"));
  FejlecKep(QStringLiteral("BigCimAdatokBlue"));
  SugoTemakor(QStringLiteral("cimmodositas-vevo.htm"));
  // The object name given here equals the member name, and the length limits typing in the field.
  auto mezo = [this](const char* nev, int hossz) {
    auto* e = new QLineEdit(Tartalom());
    e->setObjectName(QString::fromLatin1(nev));
    e->setMaxLength(hossz);
    return e;
  };
  EditSZLAORSZAG = mezo("EditSZLAORSZAG", 40);
  EditSZLAIRSZ = mezo("EditSZLAIRSZ", 10);
  EditSZLAVAROS = mezo("EditSZLAVAROS", 40);
  EditSZLACIM = mezo("EditSZLACIM", 100);
  EditADOSZAM = mezo("EditADOSZAM", 20);
  EditEUAdoszam = mezo("EditEUAdoszam", 20);
  MemoLent = new QPlainTextEdit(Tartalom());
  MemoLent->setObjectName(QStringLiteral("MemoLent"));
  // Tab moves on to the next widget instead of putting a tab character into the text.
  MemoLent->setTabChangesFocus(true);
  MemoLent->setFixedHeight(MemoLent->fontMetrics().lineSpacing() * 6 + 12);
  CBMaganszemely = new QCheckBox(QStringLiteral("A vevő magánszemély"), Tartalom());
  CBMaganszemely->setObjectName(QStringLiteral("CBMaganszemely"));
  CBPartnerupdate = new QCheckBox(
      QStringLiteral("Partnernyilvántartásban szereplő adatok frissítése a fenti adatokkal (cím és adószámok)"),
      Tartalom());
  CBPartnerupdate->setObjectName(QStringLiteral("CBPartnerupdate"));
  auto* fl = new QFormLayout;
  fl->addRow(QStringLiteral("Ország:"), EditSZLAORSZAG);
  auto* irszSor = new QHBoxLayout;
  EditSZLAIRSZ->setMaximumWidth(110);
  irszSor->addWidget(EditSZLAIRSZ);
  irszSor->addWidget(new QLabel(QStringLiteral("Város:"), Tartalom()));
  irszSor->addWidget(EditSZLAVAROS, 1);
  fl->addRow(QStringLiteral("Irányítószám:"), irszSor);
  fl->addRow(QStringLiteral("Cím:"), EditSZLACIM);
  auto* adoSor = new QHBoxLayout;
  adoSor->addWidget(EditADOSZAM, 1);
  adoSor->addWidget(new QLabel(QStringLiteral("EU adószám:"), Tartalom()));
  adoSor->addWidget(EditEUAdoszam, 1);
  fl->addRow(QStringLiteral("Adószám:"), adoSor);
  TartalomLayout()->addLayout(fl);
  TartalomLayout()->addWidget(new QLabel(QStringLiteral("Egyéb tetszőleges adat a címzés alatt"), Tartalom()));
  TartalomLayout()->addWidget(MemoLent);
  TartalomLayout()->addWidget(CBMaganszemely);
  TartalomLayout()->addWidget(CBPartnerupdate);
  HelpBtn = Gomb(QStringLiteral("HelpBtn"), QStringLiteral("Súgó"));
  RendbenBtn = Gomb(QStringLiteral("RendbenBtn"), QStringLiteral("&Rendben [F10]"), QKeySequence(Qt::Key_F10),
                    QStringLiteral("Rendben"));
  MegseBtn = Gomb(QStringLiteral("MegseBtn"), QStringLiteral("Mégse [Esc]"), QKeySequence(), QStringLiteral("Megse"));
  MegerositoGomb(RendbenBtn);
  connect(RendbenBtn, &QPushButton::clicked, this, [this] { RendbenActExecute(); });
  connect(MegseBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [] { SugoMegnyitas(QString()); });
  // clicked is emitted for the user's action but not for setChecked, so code that ticks the box
  // itself must call CBMaganszemelyClick afterwards, as FormShow and EditADOSZAMExit do.
  connect(CBMaganszemely, &QCheckBox::clicked, this, [this] { CBMaganszemelyClick(); });
  // editingFinished comes when the field loses focus and also on Enter, so a handler can run more
  // than once for the same text.
  connect(EditSZLAVAROS, &QLineEdit::editingFinished, this, [this] { EditSZLAVAROSExit(); });
  connect(EditSZLAIRSZ, &QLineEdit::editingFinished, this, [this] { EditSZLAIRSZExit(); });
  connect(EditADOSZAM, &QLineEdit::editingFinished, this, [this] { EditADOSZAMExit(); });
  setMinimumWidth(600);
}

// Expects the address texts to be in the fields already. It derives the private-person state from
// them and takes them as the starting point for detecting changes.
void TCimModositasCommonForm::FormShow() {
  if (EditSZLAORSZAG->text().trimmed().isEmpty())
    EditSZLAORSZAG->setText(BeallitasOlvas(QStringLiteral("Alapértelmezett ország"), QStringLiteral("Magyarország")));
  // Without a partner id there is no record to update, so the choice is hidden; RendbenActExecute
  // relies on that visibility. The tick starts cleared at each showing.
  CBPartnerupdate->setVisible(PartnerID > 0);
  CBPartnerupdate->setChecked(false);
  // A tax number of "-" is how a private person is stored; the box has no column of its own in the
  // address row.
  CBMaganszemely->setChecked(EditADOSZAM->text().trimmed() == QLatin1String("-"));
  CBMaganszemelyClick();
  // Taken after the private-person step, which may rewrite the tax number. Leaving an untouched
  // field then counts as no change and starts no lookup.
  elozoIrsz_ = EditSZLAIRSZ->text();
  elozoAdoszam_ = EditADOSZAM->text();
  adjustSize();
  // With no postcode the address still has to be typed, so the cursor starts there; otherwise it
  // goes to the free text below the address.
  if (EditSZLAIRSZ->text().trimmed().isEmpty())
    EditSZLAIRSZ->setFocus();
  else
    MemoLent->setFocus();
}

// Ticking puts "-" in the tax number, clears the EU number and locks both fields. Unticking just
// unlocks them: the "-" stays, and RendbenActExecute refuses it until it is replaced or deleted.
void TCimModositasCommonForm::CBMaganszemelyClick() {
  const bool magan = CBMaganszemely->isChecked();
  if (magan) {
    EditADOSZAM->setText(QStringLiteral("-"));
    EditEUAdoszam->clear();
    // Marks the "-" as already handled, so EditADOSZAMExit does not treat it as newly typed.
    elozoAdoszam_ = EditADOSZAM->text();
  }
  EditADOSZAM->setEnabled(!magan);
  EditEUAdoszam->setEnabled(!magan);
}

// Fills the postcode from the town, but never replaces one already entered.
void TCimModositasCommonForm::EditSZLAVAROSExit() {
  if (EditSZLAIRSZ->text().trimmed().isEmpty() && !EditSZLAVAROS->text().trimmed().isEmpty()) {
    const QString irsz = IranyitoszamVarosbol(EditSZLAVAROS->text().trimmed());
    if (!irsz.isEmpty()) {
      EditSZLAIRSZ->setText(irsz);
      // Without this, leaving the postcode field later would look like a change and overwrite the
      // typed town with the one found for the postcode.
      elozoIrsz_ = irsz;
    }
  }
}

// Fills the town from a changed postcode, for Hungarian addresses. Unlike the opposite direction
// it replaces a town already there; when no town is found, the old one stays.
void TCimModositasCommonForm::EditSZLAIRSZExit() {
  const QString irsz = EditSZLAIRSZ->text().trimmed();
  const bool valtozott = EditSZLAIRSZ->text() != elozoIrsz_;
  // Stored before the early returns, so a postcode passed over once, for instance because the
  // country was foreign, is not looked up again until its text changes.
  elozoIrsz_ = EditSZLAIRSZ->text();
  if (!valtozott || irsz.isEmpty() || !MagyarorszagE(EditSZLAORSZAG->text().trimmed())) return;
  const QString varos = VarosIranyitoszambol(irsz);
  if (!varos.isEmpty()) EditSZLAVAROS->setText(varos);
}

// A changed tax number either marks a private person ("-") or starts the installed lookup. The
// comparison ignores case, so "hu1" after "HU1" is no change.
void TCimModositasCommonForm::EditADOSZAMExit() {
  const bool valtozott = EditADOSZAM->text().compare(elozoAdoszam_, Qt::CaseInsensitive) != 0;
  elozoAdoszam_ = EditADOSZAM->text();
  if (!valtozott) return;
  if (EditADOSZAM->text().trimmed() == QLatin1String("-")) {
    CBMaganszemely->setChecked(true);
    CBMaganszemelyClick();
    MemoLent->setFocus();
    return;
  }
  if (!Kitolto() || EditADOSZAM->text().trimmed().isEmpty()) return;
  // The lookup works on local copies, so whatever it does to them on an answer other than "1" does
  // not reach the fields.
  QString adoszam = EditADOSZAM->text().trimmed(), utca = EditSZLACIM->text(), varos = EditSZLAVAROS->text(),
          irsz = EditSZLAIRSZ->text(), orszag = EditSZLAORSZAG->text();
  if (Kitolto()(adoszam, utca, varos, irsz, orszag, QStringLiteral("-")) == QLatin1String("1")) {
    EditADOSZAM->setText(adoszam);
    EditSZLAORSZAG->setText(orszag);
    EditSZLAIRSZ->setText(irsz);
    EditSZLAVAROS->setText(varos);
    EditSZLACIM->setText(utca);
    // The filled values count as handled, so neither exit handler reacts to texts the lookup
    // itself wrote.
    elozoAdoszam_ = adoszam;
    elozoIrsz_ = irsz;
  }
  EditADOSZAM->setFocus();
}

void TCimModositasCommonForm::RendbenActExecute() {
  // Takes the focus out of the field being edited, so its editingFinished handler runs before the
  // values are read. With F10 the focus could otherwise still be in that field.
  RendbenBtn->setFocus();
  for (QLineEdit* e : {EditSZLAORSZAG, EditSZLAIRSZ, EditSZLAVAROS, EditSZLACIM, EditADOSZAM, EditEUAdoszam})
    e->setText(Tiszta(e));
  struct Kotelezo {
    QLineEdit* mezo;
    const char* uzenet;
  };
  // The first empty field in this order gets the focus and its message, and the window stays open.
  // The country is not among the required fields.
  for (const Kotelezo& k : {Kotelezo{EditSZLAIRSZ, "Kérem, adja meg az irányítószámot!"},
                            Kotelezo{EditSZLAVAROS, "Kérem, adja meg a várost!"},
                            Kotelezo{EditSZLACIM, "Kérem, adja meg a címet!"}}) {
    if (k.mezo->text().isEmpty()) {
      k.mezo->setFocus();
      Figyelmeztetes(QString::fromUtf8(k.uzenet));
      return;
    }
  }
  QString memo = MemoLent->toPlainText();
  while (memo.endsWith('\n')) memo.chop(1);
  // Trailing newlines are gone by now: "A\nB\n\n" was cut to "A\nB", which has one newline and so
  // two lines. Empty text is handled apart because newlines plus one would give 1.
  const int sorok = memo.isEmpty() ? 0 : int(memo.count('\n')) + 1;
  // An empty tax number field frees a line for the free text. With both numbers empty the limit is
  // 10, with both filled 8; a private person has "-" and an empty EU number, so 9.
  const int limit = 8 + (EditADOSZAM->text().isEmpty() ? 1 : 0) + (EditEUAdoszam->text().isEmpty() ? 1 : 0);
  if (sorok > limit) {
    MemoLent->setFocus();
    Figyelmeztetes(QStringLiteral("A helyes számlakép érdekében az egyéb tetszőleges adatok összesen maximum ") +
                   QString::number(limit) + QStringLiteral(" sorból állhatnak!"));
    return;
  }
  if (!CBMaganszemely->isChecked() && EditADOSZAM->text() == QLatin1String("-")) {
    EditADOSZAM->setFocus();
    Figyelmeztetes(QStringLiteral("Cég esetén adja meg az adószámot vagy hagyja üresen az adószám mezőt!\r"
                                  "Magánszemély esetén jelölje be a képernyő bal alsó sarkában, hogy a partner magánszemély!"));
    return;
  }
  // The partner is updated last, after the checks have passed. If that fails, the window stays
  // open and the user can retry or clear the tick.
  if (CBPartnerupdate->isVisible() && CBPartnerupdate->isChecked() && !PartnerCimAdatokSzinkronizalasa()) return;
  accept();
}

// Writes the address and both tax numbers to the partner's record and raises its BUILDNO. A count
// of 0 means that no record has this id any more, a negative one that the statement failed; each
// has its own message.
bool TCimModositasCommonForm::PartnerCimAdatokSzinkronizalasa() {
  const int db = DataModule1().MainConnection.execCount(
      QStringLiteral("update UGYFEL set SZLAORSZAG=?, SZLAIRSZ=?, SZLAVAROS=?, SZLACIM=?, ADOSZAM=?, EUADOSZAM=?, "
                     "BUILDNO=BUILDNO+1 where ID=?"),
      {EditSZLAORSZAG->text(), EditSZLAIRSZ->text(), EditSZLAVAROS->text(), EditSZLACIM->text(), EditADOSZAM->text(),
       EditEUAdoszam->text(), PartnerID});
  if (db == 0) {
    Figyelmeztetes(QStringLiteral("A partnernyilvántartásban szereplő adatok frissítése nem lehetséges, mert az ügyfelet "
                                  "egy másik felhasználó törölte a rendszerből!"));
    return false;
  }
  if (db < 0) {
    Figyelmeztetes(QStringLiteral("A partnernyilvántartásban szereplő adatok frissítése nem sikerült, próbálja újra!"));
    return false;
  }
  return true;
}

// Returns false, with a message except on cancel, whenever the row was not updated.
bool BizonylatCimModositas(const QString& cimbontasTabla, int partnerId, const QString& ugyfelAdatok) {
  db::Connection& k = DataModule1().MainConnection;
  const QString t = MunkaTablaNev(cimbontasTabla);
  auto q = k.select(QStringLiteral("select VEVOADATOK, VEVO_ORSZAG, VEVO_IRSZ, VEVO_VAROS, VEVO_UTCA, VEVO_ADOSZAM, "
                                   "VEVO_EUADOSZAM, VEVO_EGYEBLENT from ") +
                    t);
  const bool vanSor = q && q->next();
  // VEVOADATOK is "T" once the split fields have been saved. Without it, an existing address text
  // means that the split fields cannot be relied on, so the user has to choose the customer again;
  // with no address text yet, editing may start.
  if ((!vanSor || q->value(0).toString() != QLatin1String("T")) && !ugyfelAdatok.trimmed().isEmpty()) {
    Figyelmeztetes(QStringLiteral("A címszerkesztés nem elérhető, mert ezt a címzést a program egy olyan korábbi verziójával "
                                  "készítette, ami nem tartalmazta ezt a funkciót!\rA funkció használatához kattintson a "
                                  "Keresés gombra és válassza ki újra az ügyfelet!"));
    return false;
  }
  if (NyitottAblak()) {
    HatterbenNyitvaFigyelmeztetes(NyitottAblak()->windowTitle());
    return false;
  }
  TCimModositasCommonForm f(partnerId);
  if (vanSor) {
    f.EditSZLAORSZAG->setText(q->value(1).toString());
    f.EditSZLAIRSZ->setText(q->value(2).toString());
    f.EditSZLAVAROS->setText(q->value(3).toString());
    f.EditSZLACIM->setText(q->value(4).toString());
    f.EditADOSZAM->setText(q->value(5).toString());
    f.EditEUAdoszam->setText(q->value(6).toString());
    f.MemoLent->setPlainText(q->value(7).toString());
  }
  // The pointer refers to a local object, so it must be cleared as soon as exec returns, before
  // the result is looked at.
  NyitottAblak() = &f;
  const int eredmeny = f.exec();
  NyitottAblak() = nullptr;
  if (eredmeny != QDialog::Accepted) return false;
  // No where clause is needed, as the working table holds the one row of this document. Setting
  // VEVOADATOK to "T" lets the next edit pass the check above.
  const int db = k.execCount(QStringLiteral("update ") + t +
                                 QStringLiteral(" set VEVOADATOK='T', VEVO_ORSZAG=?, VEVO_IRSZ=?, VEVO_VAROS=?, VEVO_UTCA=?, "
                                                "VEVO_ADOSZAM=?, VEVO_EUADOSZAM=?, VEVO_EGYEBLENT=?"),
                             {f.EditSZLAORSZAG->text(), f.EditSZLAIRSZ->text(), f.EditSZLAVAROS->text(),
                              f.EditSZLACIM->text(), f.EditADOSZAM->text(), f.EditEUAdoszam->text(),
                              f.MemoLent->toPlainText()});
  if (db <= 0) {
    Figyelmeztetes(QStringLiteral("A címadatok frissítése nem sikerült, próbálja újra!"));
    return false;
  }
  return true;
}
