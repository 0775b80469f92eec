/*
 * Answers the small questions that document windows and editors put to the main connection, and
 * builds the text of one kind of pick-list query. The functions share no state and can be called
 * in any order. Those that take a table name pass it through MunkaTablaNev, since the name is
 * joined into the SQL text and cannot be bound like a value.
 */
#include "invoicing/bizonylatkeresok.h"

#include "core/common.h"
#include "core/dmunit.h"
#include "core/common_kerekites.h"

namespace {
db::Connection& K() { return DataModule1().MainConnection; }
}  // namespace

// Trims first, so that a "#" after leading spaces is found too, then drops each leading "#". A "#"
// further inside the name stays.
QString MunkaTablaNev(const QString& tabla) {
  QString t = tabla.trimmed();
  while (t.startsWith('#')) t.remove(0, 1);
  return t;
}

QString UtolsoEladasiAr(int ugyfelId, int termekId, const QString& termekNev) {
  QString ki = QStringLiteral("Nincs megjeleníthető árinformáció!");
  if (ugyfelId <= 0 || (termekId <= 0 && termekNev.isEmpty())) return ki;
  // The product id wins when there is one; the name serves only for lines without a product id.
  const QString tetel = termekId > 0 ? QStringLiteral("szt.termekid=?") : QStringLiteral("szt.termeknev=?");
  auto q = K().select(QStringLiteral("select sz.kelt, sz.tizedesbeallitasok, szt.egysegarnetto, szt.egysegarbrutto, "
                                     "szt.kedvezmeny, szt.origegysegarnetto, szt.origegysegarbrutto "
                                     "from szamlatetel szt join szamla sz on sz.id=szt.szamlafejid "
                                     "where sz.tipusinfo<>'F' and sz.ugyfelid=? and ") +
                          tetel + QStringLiteral(" order by sz.kelt desc, sz.id desc LIMIT 1"),
                      {ugyfelId, termekId > 0 ? QVariant(termekId) : QVariant(termekNev)});
  // A failed query gives an empty text, while a partner without an earlier sale gets the message
  // set above.
  if (!q) return QString();
  if (!q->next()) return ki;
  const QString tizedes = q->value(1).toString();
  // The second character of the settings text is the number of decimals for unit prices: "020"
  // gives 2. A shorter text or a character that is no digit gives 0.
  const int u = tizedes.size() >= 2 && tizedes[1].isDigit() ? tizedes[1].digitValue() : 0;
  auto ar = [&](int i) { return SzamFormaz(u, q->value(i).toDouble()) + QStringLiteral(" Ft"); };
  ki = QStringLiteral("Ennél a partnernél alkalmazott legutóbbi eladási ár (") +
       q->value(0).toDate().toString(RovidDatumFormatum()) + QStringLiteral("):\rNettó: ") + ar(2) +
       QStringLiteral(", Bruttó: ") + ar(3);
  const double kedvezmeny = q->value(4).toDouble();
  // The percentage is cut to hundredths before the test, so 0.004 counts as none. A negative one
  // is shown as a surcharge with its sign turned: -10 appears as 10.
  if (qint64(kedvezmeny * 100) != 0) {
    ki += kedvezmeny > 0 ? QStringLiteral("\rKedvezmény: ") + SzamFormaz(2, kedvezmeny)
                         : QStringLiteral("\rFelár: ") + SzamFormaz(2, -kedvezmeny);
    ki += QStringLiteral("%, eredeti egységár:\rNettó: ") + ar(5) + QStringLiteral(", Bruttó: ") + ar(6);
  }
  return ki;
}

bool CimbontasSorBiztositas(const QString& tabla, const QString& fejTipus, int fejId) {
  const QString t = MunkaTablaNev(tabla);
  bool ok = false;
  // Only an empty table gets the row, so repeated calls add nothing and an existing row keeps its
  // contents, whichever document it names.
  const QVariant db = K().scalar(QStringLiteral("select count(*) from ") + t, &ok);
  if (ok && db.toInt() == 0)
    ok = K().exec(QStringLiteral("insert into ") + t + QStringLiteral(" (FEJTIPUS, FEJID) values (?, ?)"), {fejTipus, fejId});
  if (!ok) Figyelmeztetes(QStringLiteral("A címbontás funkció ennél a bizonylatnál nem elérhető!"));
  return ok;
}

int AdoszamDuplikaciok(const QString& adoszam, const QString& euAdoszam, int sajatId) {
  // An empty text or one made of dashes alone is no tax number. Without this, partners marked "-"
  // would count as duplicates of each other.
  auto ures = [](const QString& s) {
    for (QChar c : s)
      if (c != '-') return false;
    return true;
  };
  const QString a = adoszam.trimmed();
  const QString eu = euAdoszam.trimmed();
  const bool vanA = !ures(a);
  const bool vanEu = !ures(eu);
  if (!vanA && !vanEu) return 0;
  QStringList felt;
  // The values must follow the order of the placeholders: own id, tax number, EU tax number. An
  // unsaved partner passes 0, which excludes nobody because the query already asks for ID>0.
  QVariantList ertekek{sajatId > 0 ? sajatId : 0};
  if (vanA) {
    felt << QStringLiteral("ADOSZAM=?");
    ertekek << a;
  }
  if (vanEu) {
    felt << QStringLiteral("EUADOSZAM=?");
    ertekek << eu;
  }
  const QString sql = QStringLiteral("select ADOSZAM, EUADOSZAM from UGYFEL where ID>0 and ID<>? and (") +
                      felt.join(QStringLiteral(" or ")) + QStringLiteral(") order by ID LIMIT 1");
  auto q = K().select(sql, ertekek);
  if (!q || !q->next()) return 0;
  // The query does not tell which number matched, so both are compared again here. The tax number
  // goes first, so a partner matching on both gives 1.
  if (vanA && q->value(0).toString().trimmed().toUpper() == a.toUpper()) return 1;
  if (vanEu && q->value(1).toString().trimmed().toUpper() == eu.toUpper()) return 2;
  return 0;
}

QString ToroltSzuresFeltetel(const QString& select, const QString& feltetel, const QString& vege, int id1, int id2) {
  QString sql = select;
  if (!feltetel.isEmpty()) {
    // WHERE is recognised only between two spaces, in either letter case; the select must be
    // written that way for the condition to be joined with "and".
    sql += select.toUpper().contains(QLatin1String(" WHERE ")) ? QStringLiteral(" and ") : QStringLiteral(" where ");
    if (id1 <= 0 && id2 <= 0) {
      sql += QStringLiteral("torolt is null");
    } else {
      // With id1 = 0, id2 = 7 and the condition "ID=[paramid]" the filter becomes "( (torolt is
      // null) or (ID=7) )", so the row in use stays selectable after it was hidden.
      QString f = feltetel;
      f.replace(QLatin1String("[paramid]"), QString::number(id1 > 0 ? id1 : id2));
      sql += QStringLiteral("( (torolt is null) or (") + f + QStringLiteral(") )");
    }
  }
  return sql + ' ' + vege;
}

QString BizonylatTizedesBeallitasok(int bizonylatId, const QString& fejTabla) {
  const QVariant v = K().scalar(QStringLiteral("select TIZEDESBEALLITASOK from ") + MunkaTablaNev(fejTabla) +
                                QStringLiteral(" where ID=") + QString::number(bizonylatId));
  return v.isValid() && !v.isNull() ? v.toString() : QString();
}

// Lines with a surcharge (KEDVEZMENY below 0) are not reported, in line with the re-pricing of all
// lines, which blocks positive discounts only.
int KedvezmenyTiltasEllenorzes(int termekId, const QString& tetelTabla) {
  QVariant v;
  if (termekId > 0)
    v = K().scalar(QStringLiteral("select ID from TERMEK where NINCSKEDVEZMENY='T' and ID=") + QString::number(termekId));
  else
    v = K().scalar(QStringLiteral("select tt.ID from ") + MunkaTablaNev(tetelTabla) +
                   QStringLiteral(" tt join TERMEK t on t.ID=tt.TERMEKID "
                                  "where t.NINCSKEDVEZMENY='T' and tt.KEDVEZMENY>0 order by tt.ID LIMIT 1"));
  return v.isValid() && !v.isNull() ? v.toInt() : 0;
}
