/*
 * Adds a choice between a simple portrait and a detailed landscape layout to the shared list
 * printout window. The two radio buttons carry that choice: showing the window restores the last
 * one, and OK stores it, turns the page and hands over to the inherited OK. The column builder
 * reads the same buttons to decide the total width and the optional columns. A last step takes the
 * totals out of the summary band.
 */
#include "masterdata/termeknyomt.h"

#include <QGroupBox>
#include <QVBoxLayout>

#include "core/common.h"
#include "core/dmunit.h"
#include "core/registry.h"

namespace {
const QString kListaErtek = QStringLiteral("Terméknyilvántartás_lista");
bool Beall(const char* kulcs) { return BeallitasOlvas(QString::fromUtf8(kulcs), QStringLiteral("0")) == QLatin1String("1"); }
}  // namespace

ListaNyomtatasTag TTermeknyomtForm::Tag() {
  return {QStringLiteral("TermeknyomtForm"),
          QStringLiteral("Szolgáltatás- és cikktörzs nyomtatása"),
          QStringLiteral("Szolgáltatás- és cikktörzs"),
          report::Orientation::Portrait,
          QStringLiteral("Terméknyilvántartás"),
          {},
          QStringLiteral(" tétel )"),
          QStringLiteral("TERMEKLISTA_NYOMTATAS"),
          ListaTizedes::Egysegar,
          QStringLiteral("termek_nyomtatas.htm")};
}

TTermeknyomtForm::TTermeknyomtForm(ListaNyomtatasForras forras, QWidget* parent)
    : TListaNyomtatasForm(Tag(), std::move(forras), parent) {
  auto* tipus = new QGroupBox(QStringLiteral("Lista típusa:"), Tartalom());
  auto* l = new QVBoxLayout(tipus);
  RB1 = new QRadioButton(QStringLiteral("Egyszerű lista (álló)"), tipus);
  RB1->setObjectName(QStringLiteral("RB1"));
  RB2 = new QRadioButton(QStringLiteral("Részletes lista (fekvő) "), tipus);
  RB2->setObjectName(QStringLiteral("RB2"));
  l->addWidget(RB1);
  l->addWidget(RB2);
  TartalomLayout()->insertWidget(0, tipus);
  // Drops whatever the base window connected the button to, so that OK runs only Rendben, which
  // calls the inherited action itself once the layout is applied.
  RendbenBtn->disconnect(this);
  connect(RendbenBtn, &QPushButton::clicked, this, &TTermeknyomtForm::Rendben);
}

// Any stored value other than "2" selects the simple list, so a first use falls back to portrait
// too.
void TTermeknyomtForm::FormShow() {
  TListaNyomtatasForm::FormShow();
  (RegistryOlvas(1, QStringLiteral("Nyomtatás"), kListaErtek, QStringLiteral("1")) == QLatin1String("2") ? RB2 : RB1)
      ->setChecked(true);
}

void TTermeknyomtForm::Rendben() {
  RegistryIr(1, QStringLiteral("Nyomtatás"), kListaErtek, RB2->isChecked() ? QStringLiteral("2") : QStringLiteral("1"));
  // The orientation must agree with the width Oszlopok() counts with for the same button, and is
  // set before the inherited OK runs.
  Tajolas(RB2->isChecked() ? report::Orientation::Landscape : report::Orientation::Portrait);
  RendbenActExecute();
}

QList<ListaOszlop> TTermeknyomtForm::Oszlopok() const {
  const bool reszletes = RB2 && RB2->isChecked();
  const bool kod = Beall("Termékkód rögzítése");
  // The VTSZ column needs both the detailed layout and the setting; the code column depends on its
  // setting alone.
  const bool vtsz = reszletes && Beall("VTSZ rögzítése");
  const double w = reszletes ? 281 : 194;
  // Right-hand columns are fixed; the name (and in the detailed layout the code) takes the rest.
  QList<ListaOszlop> jobb{
      {QStringLiteral("NETTOAR"), QStringLiteral("Nettó ár (Ft)"), QStringLiteral("NETTOAR"), 0, 24, Qt::AlignRight,
       ListaTizedes::Egysegar},
      {QStringLiteral("BRUTTOAR"), QStringLiteral("Bruttó ár (Ft)"), QStringLiteral("BRUTTOAR"), 0, 24, Qt::AlignRight,
       ListaTizedes::Egysegar},
      {QStringLiteral("AFAKULCS"), QStringLiteral("ÁFA"), QStringLiteral("AFAKULCS"), 0, 12, Qt::AlignHCenter},
      {QStringLiteral("MEE"), QStringLiteral("Mee."), QStringLiteral("MEE"), 0, 12, Qt::AlignLeft}};
  if (reszletes) jobb << ListaOszlop{QStringLiteral("TCSOP1"), QStringLiteral("Csoport besorolás"), QStringLiteral("TCSOP1"), 0, 40};
  QList<ListaOszlop> bal{{QStringLiteral("ID"), QStringLiteral("Sorsz."), QStringLiteral("ID"), 0, 14, Qt::AlignLeft}};
  ListaOszlop nev{QStringLiteral("MEGNEVEZES"), QStringLiteral("Megnevezés"), QStringLiteral("MEGNEVEZES"), 0, 0};
  nev.nyulik = true;
  bal << nev;
  if (kod) bal << ListaOszlop{QStringLiteral("TERMEKKOD"), QStringLiteral("Termékkód"), QStringLiteral("TERMEKKOD"), 0, 30};
  if (vtsz) bal << ListaOszlop{QStringLiteral("VTSZ"), QStringLiteral("Vtsz/Szj/Teszor"), QStringLiteral("VTSZ"), 0, 26};
  double foglalt = 0;
  for (const ListaOszlop& o : bal + jobb) foglalt += o.szelesseg;
  // The name column gets what the others leave, less the gap of 1 added after it below. Simple
  // list without codes: 194 - (14 + 72) - 1 = 107, so the next column starts at 14 + 107 + 1 = 122
  // and the last one ends at 194. Index 1 relies on the name standing right after ID.
  bal[1].szelesseg = w - foglalt - 1;
  QList<ListaOszlop> ki = bal + jobb;
  double x = 0;
  for (ListaOszlop& o : ki) {
    o.bal = x;
    x += o.szelesseg + (o.nev == QLatin1String("MEGNEVEZES") ? 1 : 0);
  }
  return ki;
}

void TTermeknyomtForm::OszlopLepesek() {
  // The product list has no totals.
  report::Band& osszesen = *ppReport2.band(report::BandKind::Summary);
  // Hiding the elements and zeroing the height go together: the band then neither draws nor takes
  // up room.
  for (const char* e : {"OsszesenFelirat", "OsszesenVonal"})
    if (report::Element* el = osszesen.find(QString::fromLatin1(e))) el->visible = false;
  osszesen.height = 0;
}
