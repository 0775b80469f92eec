#include "invoicing/bizonylatatarazas.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFormLayout>
#include <QShowEvent>

#include "core/ablakszinek.h"
#include "core/common.h"
#include "core/dmunit.h"
#include "core/keptar.h"
#include "core/mainform_state.h"
#include "invoicing/bizonylatkeresok.h"
#include "invoicing/tetelszamitas.h"
#include "platform/widgets/ablakkeret.h"

TBizonylatAtarazasForm::TBizonylatAtarazasForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("BizonylatAtarazasForm"));
  setWindowTitle(QStringLiteral("Kedvezmény az összes tételre"));
  keret_ = new AblakKeret(this);
  keret_->Cim(windowTitle());
  FigyelmeztetoLabel = new QLabel(
      QStringLiteral("Ezt a funkciót akkor használja, ha a bizonylatra már minden tételt felrögzített és utólag minden "
                     "bizonylatsorhoz azonos kedvezményt kíván rendelni!"),
      keret_->Tartalom);
  FigyelmeztetoLabel->setObjectName(QStringLiteral("FigyelmeztetoLabel"));
  FigyelmeztetoLabel->setWordWrap(true);
  EditKedvezmeny = new QDoubleSpinBox(keret_->Tartalom);
  EditKedvezmeny->setObjectName(QStringLiteral("EditKedvezmeny"));
  EditKedvezmeny->setRange(-10000, 100);
  EditKedvezmeny->setDecimals(2);
  EditKedvezmeny->setSuffix(QStringLiteral(" %"));
  EditKedvezmeny->setGroupSeparatorShown(true);
  EditKedvezmeny->setToolTip(QStringLiteral("(Felár megadásához használjon mínusz előjelet!)"));
  EditKedvezmeny->setAlignment(Qt::AlignRight);
  auto* fl = new QFormLayout;
  fl->addRow(QStringLiteral("Kedvezmény %-os mértéke:"), EditKedvezmeny);
  keret_->TartalomLayout->addWidget(FigyelmeztetoLabel);
  keret_->TartalomLayout->addLayout(fl);
  keret_->TartalomLayout->addStretch();
  HelpBtn = keret_->Gomb(QStringLiteral("HelpBtn"), QStringLiteral("Súgó [F1]"), QKeySequence(Qt::Key_F1));
  RendbenBtn = keret_->Gomb(QStringLiteral("RendbenBtn"), QStringLiteral("&Rendben [F10]"), QKeySequence(Qt::Key_F10));
  MegseBtn = keret_->Gomb(QStringLiteral("MegseBtn"), QStringLiteral("Mégse [Esc]"));
  connect(RendbenBtn, &QPushButton::clicked, this, [this] { RendbenActExecute(); });
  connect(MegseBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [] { SugoMegnyitas(QStringLiteral("bizonylatatarazas.htm")); });
  EditKedvezmeny->installEventFilter(this);
  resize(560, 240);
}

TBizonylatAtarazasForm::~TBizonylatAtarazasForm() { delete keret_; }

void TBizonylatAtarazasForm::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!e->spontaneous()) FormShow();
}

bool TBizonylatAtarazasForm::eventFilter(QObject* o, QEvent* e) {
  if (EnterNavigacioBillentyu(e)) {
    focusNextChild();
    return true;
  }
  return QDialog::eventFilter(o, e);
}

void TBizonylatAtarazasForm::closeEvent(QCloseEvent* e) {
  if (dolgozik_) {
    e->ignore();
    return;
  }
  AblakPozicioMent(this);
  QDialog::closeEvent(e);
}

void TBizonylatAtarazasForm::reject() {
  if (!dolgozik_) QDialog::reject();
}

void TBizonylatAtarazasForm::SzinekBeallitasa() {
  AblakKeretSzinek(*keret_);
  keret_->Kep(KepTar().Kep(QStringLiteral("BigAtAfazas")));
  RendbenBtn->setIcon(KepTar().Ikon(QStringLiteral("Rendben")));
  MegseBtn->setIcon(KepTar().Ikon(QStringLiteral("Megse")));
}

void TBizonylatAtarazasForm::FormShow() {
  SzinekBeallitasa();
  AblakPozicioBetolt(this);
  RendbenBtn->setDefault(!Munkamenet().EnterNavigacio);
  RendbenBtn->setAutoDefault(false);
  EditKedvezmeny->setValue(0);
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
  EditKedvezmeny->interpretText();
  const double d = EditKedvezmeny->value();
  if (d > 100) {
    Figyelmeztetes(QStringLiteral("100%-nál nagyobb kedvezmény nem adható meg!"));
    return;
  }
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
  QList<Sor> sorok;
  bool ok = k.begin();
  if (ok) {
    auto q = k.select(QStringLiteral("select tt.ID, tt.ORIGEGYSEGARNETTO, tt.ORIGEGYSEGARBRUTTO, tt.MENNYISEG, "
                                     "t.NINCSKEDVEZMENY, a.KULCS from ") +
                      t +
                      QStringLiteral(" tt left join TERMEK t on t.ID=tt.TERMEKID left join AFAKULCS a on a.ID=tt.AFAKOD "
                                     "order by tt.ID"));
    ok = q.has_value();
    while (ok && q->next())
      sorok << Sor{q->value(0).toLongLong(), q->value(1).toDouble(), q->value(2).toDouble(), q->value(3).toDouble(),
                   q->value(5).toDouble(), q->value(4).toString() == QLatin1String("T")};
  }
  int tiltottak = 0;
  for (int i = 0; ok && i < sorok.size(); ++i) {
    const Sor& s = sorok[i];
    double kedvezmeny = d;
    if (s.tiltott && d > 0) {
      kedvezmeny = 0;
      ++tiltottak;
    }
    const AtarazottTetel a =
        TetelAtarazas(s.origNetto, s.origBrutto, s.mennyiseg, kedvezmeny, bruttoMod, EgysegarTizedes, ReszosszegTizedes, s.kulcs);
    auto n = [](double x) { return QString::number(x, 'f', 10); };
    ok = k.exec(QStringLiteral("update %1 set KEDVEZMENY=%2, EGYSEGARNETTO=%3, EGYSEGARBRUTTO=%4, NETTO=%5, AFA=%6, "
                               "BRUTTO=%7 where ID=%8")
                    .arg(t, n(a.kedvezmeny), n(a.egysegarNetto), n(a.egysegarBrutto), n(a.netto), n(a.afa), n(a.brutto))
                    .arg(s.id));
  }
  // All lines or none: a failure leaves the document as it was before the action.
  ok = ok ? k.commit() : (k.rollback(), false);
  if (!ok) {
    Figyelmeztetes(QStringLiteral("Nem sikerült a kedvezmény tömeges beállítása! Próbálja újra!"));
    return false;
  }
  if (tiltottak > 0)
    Figyelmeztetes(QStringLiteral("A bizonylat ") + QString::number(tiltottak) +
                   QStringLiteral(" olyan sort tartalmazott, ahol a kedvezményt nem lehetett alkalmazni, mivel az "
                                  "letiltásra került a tétel adatlapján!"));
  return true;
}
