/*
 * Describes the certificate register's printout to the list printout base through a tag and a
 * column table, and gives the register one function to open it. Rows, totals and the filter text
 * arrive in the source.
 */
#include "reports/tiglistanyomt.h"

ListaNyomtatasTag TTiglistanyomtForm::Tag() {
  return {QStringLiteral("TiglistanyomtForm"),
          QStringLiteral("Teljesítési igazolások lista nyomtatása"),
          QStringLiteral("Teljesítési igazolások listája"),
          report::Orientation::Landscape,
          QStringLiteral("TIG_lista"),
          {},
          QStringLiteral(" db )"),
          QStringLiteral("TIG_LISTANYOMTATAS"),
          ListaTizedes::Vegosszeg,
          QStringLiteral("tiglistanyomtatas.htm")};
}

QList<ListaOszlop> TTiglistanyomtForm::Oszlopok() const {
  // The column named SORSZ shows the field ID. Entries that stop early leave their remaining
  // members at the defaults. The last column ends at 242 + 39 = 281.
  return {{QStringLiteral("SORSZ"), QStringLiteral("Sorsz."), QStringLiteral("ID"), 0, 18, Qt::AlignRight},
          {QStringLiteral("UGYFELNEV"), QStringLiteral("Partner neve"), QStringLiteral("UGYFELNEV"), 21, 95, Qt::AlignLeft,
           ListaTizedes::Nincs, ListaOsszeg::Nincs, true},
          {QStringLiteral("KELT"), QStringLiteral("Teljesítés"), QStringLiteral("KELT"), 118, 24, Qt::AlignLeft},
          {QStringLiteral("NETTO"), QStringLiteral("Nettó"), QStringLiteral("NETTO"), 143, 32, Qt::AlignRight, ListaTizedes::Penz,
           ListaOsszeg::Netto},
          {QStringLiteral("AFA"), QStringLiteral("ÁFA"), QStringLiteral("AFA"), 176, 30, Qt::AlignRight, ListaTizedes::Penz,
           ListaOsszeg::Afa},
          {QStringLiteral("BRUTTO"), QStringLiteral("Bruttó"), QStringLiteral("BRUTTO"), 207, 32, Qt::AlignRight,
           ListaTizedes::Penz, ListaOsszeg::Brutto},
          {QStringLiteral("SZAMLAKESZULT"), QStringLiteral("Számla készült"), QStringLiteral("SZAMLAKESZULT"), 242, 39,
           Qt::AlignLeft}};
}

// Takes the source by value and moves it into the new form; ownership of the form passes on with
// the unique_ptr, so nothing here may use it afterwards.
void TigListaNyomtatas(ListaNyomtatasForras forras, QWidget* parent) {
  ListaNyomtatasMegnyitas(std::make_unique<TTiglistanyomtForm>(std::move(forras), parent));
}
