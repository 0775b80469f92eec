#include "platform/widgets/registergrid.h"

#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSqlField>
#include <QSqlQuery>

namespace {
// A LIKE pattern for "begins with": the text's own %, _ and \ stand for themselves.
QString kezdetMinta(const QString& szoveg) {
  QString m;
  for (const QChar c : szoveg) {
    if (c == '%' || c == '_' || c == '\\') m += '\\';
    m += c;
  }
  return m + '%';
}
}  // namespace

// ---- model ------------------------------------------------------------------------------

bool RegisterGridModel::lekerdez(db::Connection& kapcsolat, const RegisterLekerdezes& l, QString* hiba) {
  beginResetModel();
  kapcsolat_ = &kapcsolat;
  l_ = l;
  lapok_.clear();
  record_ = QSqlRecord();
  sorok_ = 0;
  rendezoOszlop_ = -1;
  bool ok = db::isSafeIdentifier(l.tabla) && db::isSafeIdentifier(l.rendezoMezo) && db::isSafeIdentifier(l.kulcs);
  if (!ok && hiba) *hiba = QStringLiteral("Érvénytelen tábla- vagy mezőnév.");
  if (ok) {
    const QVariant n = kapcsolat.scalar(QStringLiteral("SELECT COUNT(*) ") + honnan(), l.ertekek, &ok);
    if (ok) sorok_ = n.toInt();
  }
  if (ok) {
    // The first page also gives the fields, even of an empty register.
    auto q = kapcsolat.select(QStringLiteral("SELECT * ") + honnan() + sorrend(false) +
                                  QStringLiteral(" LIMIT %1").arg(kLapMeret),
                              l.ertekek);
    ok = q.has_value();
    if (ok) {
      record_ = q->record();
      QVector<QVector<QVariant>> lap;
      while (q->next()) {
        QVector<QVariant> s(record_.count());
        for (int i = 0; i < s.size(); ++i) s[i] = q->value(i);
        lap << s;
      }
      lapok_.insert(0, lap);
      rendezoOszlop_ = record_.indexOf(l.rendezoMezo);
    }
  }
  if (!ok) {
    if (hiba && hiba->isEmpty()) *hiba = kapcsolat.lastError();
    kapcsolat_ = nullptr;
    sorok_ = 0;
  }
  endResetModel();
  return ok;
}

void RegisterGridModel::clear() {
  beginResetModel();
  kapcsolat_ = nullptr;
  lapok_.clear();
  record_ = QSqlRecord();
  sorok_ = 0;
  endResetModel();
}

QString RegisterGridModel::honnan() const {
  return QStringLiteral("FROM ") + l_.tabla +
         (l_.feltetel.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE (") + l_.feltetel + ')');
}

QString RegisterGridModel::sorrend(bool forditott) const {
  const QString irany = (l_.csokkeno != forditott) ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
  return QStringLiteral(" ORDER BY ") + l_.rendezoMezo + irany + QStringLiteral(", ") + l_.kulcs + irany;
}

bool RegisterGridModel::lapBetoltes(int lap) const {
  if (!kapcsolat_) return false;
  const int elso = lap * kLapMeret;
  const int db = qMin(kLapMeret, sorok_ - elso);
  if (db <= 0) return false;
  // A page of the second half is read from the other end, so that the last rows cost what the
  // first ones do.
  const bool hatulrol = elso > sorok_ / 2;
  const int kihagy = hatulrol ? sorok_ - elso - db : elso;
  auto q = kapcsolat_->select(QStringLiteral("SELECT * ") + honnan() + sorrend(hatulrol) +
                                  QStringLiteral(" LIMIT %1 OFFSET %2").arg(db).arg(kihagy),
                              l_.ertekek);
  if (!q) return false;
  QVector<QVector<QVariant>> sorok;
  sorok.reserve(db);
  while (q->next()) {
    QVector<QVariant> s(record_.count());
    for (int i = 0; i < s.size(); ++i) s[i] = q->value(i);
    sorok << s;
  }
  if (hatulrol) std::reverse(sorok.begin(), sorok.end());
  // Enough pages for several screens around every place visited; the rest is read again.
  if (lapok_.size() > 64) lapok_.clear();
  lapok_.insert(lap, sorok);
  return true;
}

const QVector<QVariant>* RegisterGridModel::sor(int r) const {
  if (r < 0 || r >= sorok_) return nullptr;
  const int lap = r / kLapMeret;
  const int i = r % kLapMeret;
  // A page read around a found row may hold only part of its rows (the others are empty).
  auto it = lapok_.constFind(lap);
  if (it == lapok_.constEnd() || i >= it->size() || it->at(i).isEmpty()) {
    if (!lapBetoltes(lap)) return nullptr;
    it = lapok_.constFind(lap);
  }
  return i < it->size() && !it->at(i).isEmpty() ? &it->at(i) : nullptr;
}

int RegisterGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : sorok_; }

int RegisterGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : record_.count(); }

QVariant RegisterGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return QVariant();
  if (role == Qt::BackgroundRole && sorSzin) {
    const QColor c = sorSzin(index.row());
    return c.isValid() ? QVariant(c) : QVariant();
  }
  if (role == Qt::TextAlignmentRole) {
    const auto i = igazitas.constFind(record_.fieldName(index.column()).toUpper());
    return i == igazitas.constEnd() ? QVariant() : QVariant(int(*i | Qt::AlignVCenter));
  }
  if (role == Qt::FontRole && sorFelkover) {
    if (!sorFelkover(index.row())) return QVariant();
    QFont f;
    f.setBold(true);
    return f;
  }
  if (role != Qt::DisplayRole && role != Qt::EditRole) return QVariant();
  const QVector<QVariant>* s = sor(index.row());
  const QVariant tarolt = s && index.column() < s->size() ? s->at(index.column()) : QVariant();
  if (role == Qt::DisplayRole && megjelenites) {
    const QVariant v = megjelenites(index.row(), record_.fieldName(index.column()), tarolt);
    if (v.isValid()) return v;
  }
  return tarolt;
}

QVariant RegisterGridModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o == Qt::Horizontal && role == Qt::DisplayRole) {
    const auto it = fejlecek_.constFind(section);
    if (it != fejlecek_.constEnd()) return *it;
    return record_.fieldName(section);
  }
  return QAbstractTableModel::headerData(section, o, role);
}

bool RegisterGridModel::setHeaderData(int section, Qt::Orientation o, const QVariant& value, int role) {
  if (o != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole)) return false;
  fejlecek_.insert(section, value);
  emit headerDataChanged(o, section, section);
  return true;
}

int RegisterGridModel::sorSzama(const QVariant& rendezo, const QVariant& kulcs) const {
  // The rows before it in the order: a smaller sort value, or an equal one with a smaller key
  // (both the other way round when descending), and the NULLs where the engine sorts them.
  // Over an index each part is a count of its own, so that each is one index range; without
  // one, a single count passes over the rows once. A text column is compared in the engine's
  // sort-key form (the form its register index serves).
  const QString s = l_.rendezoMezo;
  const QString k = l_.kulcs;
  const bool szoveg = rendezoOszlop_ >= 0 && record_.field(rendezoOszlop_).metaType().id() == QMetaType::QString;
  auto kulcsAlak = [&](const QString& x) { return szoveg ? kapcsolat_->engine().textSortKey(x) : x; };
  const QString kisebb = l_.csokkeno ? QStringLiteral(" > ") : QStringLiteral(" < ");
  const bool nullElol = kapcsolat_->engine().nullsSortFirst() != l_.csokkeno;
  QStringList reszek;
  QList<QVariantList> ertekek;  // each part's own values
  auto resz = [&](const QString& feltetel, const QVariantList& v) {
    reszek << feltetel;
    ertekek << v;
  };
  if (rendezo.isNull()) {
    resz(s + QStringLiteral(" IS NULL AND ") + k + kisebb + '?', {kulcs});
    if (!nullElol) resz(s + QStringLiteral(" IS NOT NULL"), {});
  } else {
    // Two ranges of the (sort value, key) index: a row value comparison would be one, but
    // engines then compare both parts at every row, which costs twice as much.
    resz(kulcsAlak(s) + kisebb + kulcsAlak(QStringLiteral("?")), {rendezo});
    resz(kulcsAlak(s) + QStringLiteral(" = ") + kulcsAlak(QStringLiteral("?")) + QStringLiteral(" AND ") + k + kisebb + '?',
         {rendezo, kulcs});
    if (nullElol) resz(s + QStringLiteral(" IS NULL"), {});
  }
  const QString alap = l_.feltetel.trimmed().isEmpty() ? QString() : '(' + l_.feltetel + QStringLiteral(") AND ");
  QString sql;
  QVariantList v;
  if (l_.rendezoIndex) {
    QStringList szamlalok;
    for (int i = 0; i < reszek.size(); ++i) {
      szamlalok << QStringLiteral("(SELECT COUNT(*) FROM ") + l_.tabla + QStringLiteral(" WHERE ") + alap + reszek[i] + ')';
      v << l_.ertekek << ertekek[i];
    }
    sql = QStringLiteral("SELECT ") + szamlalok.join(QStringLiteral(" + "));
  } else {
    sql = QStringLiteral("SELECT COUNT(*) FROM ") + l_.tabla + QStringLiteral(" WHERE ") + alap + QStringLiteral("((") +
          reszek.join(QStringLiteral(") OR (")) + QStringLiteral("))");
    v << l_.ertekek;
    for (const QVariantList& e : ertekek) v << e;
  }
  bool ok = false;
  const QVariant n = kapcsolat_->scalar(sql, v, &ok);
  return ok ? n.toInt() : -1;
}

int RegisterGridModel::talalat(const QString& feltetel, const QVariantList& ertekek) const {
  if (!kapcsolat_) return -1;
  const QString alap = l_.feltetel.trimmed().isEmpty() ? QString() : '(' + l_.feltetel + QStringLiteral(") AND ");
  auto q = kapcsolat_->select(QStringLiteral("SELECT ") + l_.rendezoMezo + QStringLiteral(", ") + l_.kulcs +
                                  QStringLiteral(" FROM ") + l_.tabla + QStringLiteral(" WHERE ") + alap + feltetel +
                                  sorrend(false) + QStringLiteral(" LIMIT 1"),
                              QVariantList(l_.ertekek) << ertekek);
  if (!q || !q->next()) return -1;
  const QVariant rendezo = q->value(0);
  const QVariant kulcs = q->value(1);
  const int r = sorSzama(rendezo, kulcs);
  if (r >= 0) kornyekBetoltes(r, rendezo, kulcs);
  return r;
}

void RegisterGridModel::sorokKulcstol(const QVariant& rendezo, const QVariant& kulcs, int elotteDb, int utanaDb,
                                      QVector<QVector<QVariant>>& elotte, QVector<QVector<QVariant>>& utana) const {
  // The rows before the row (nearest first) and the row with those after it. Over an index each
  // is two seeks: the rows with the row's own sort value on the near side of its key, then those
  // with the next values (one range from the sort value would walk every row of the equal value
  // on the far side of the key first).
  const bool novekvo = !l_.csokkeno;
  const QString s = l_.rendezoMezo;
  const QString k = l_.kulcs;
  const QString alap = l_.feltetel.trimmed().isEmpty() ? QString() : '(' + l_.feltetel + QStringLiteral(") AND ");
  auto olvas = [&](const QString& feltetel, const QVariantList& v, bool elore, int db, QVector<QVector<QVariant>>& cel) {
    if (db <= 0) return;
    auto q = kapcsolat_->select(QStringLiteral("SELECT * FROM ") + l_.tabla + QStringLiteral(" WHERE ") + alap + feltetel +
                                    sorrend(!elore) + QStringLiteral(" LIMIT %1").arg(db),
                                QVariantList(l_.ertekek) << v);
    while (q && q->next()) {
      QVector<QVariant> sor(record_.count());
      for (int i = 0; i < sor.size(); ++i) sor[i] = q->value(i);
      cel << sor;
    }
  };
  auto tartomany = [&](bool elore, int db, QVector<QVector<QVariant>>& cel) {
    const bool nagyobb = elore == novekvo;  // the range goes towards larger values
    const QString kJel = elore ? (nagyobb ? QStringLiteral(" >= ?") : QStringLiteral(" <= ?"))
                               : (nagyobb ? QStringLiteral(" > ?") : QStringLiteral(" < ?"));
    const QString sJel = nagyobb ? QStringLiteral(" > ?") : QStringLiteral(" < ?");
    if (!l_.rendezoIndex) {
      // Without an index, one pass over the rows.
      olvas('(' + s + sJel + QStringLiteral(" OR (") + s + QStringLiteral(" = ? AND ") + k + kJel + QStringLiteral("))"),
            {rendezo, rendezo, kulcs}, elore, db, cel);
      return;
    }
    olvas(s + QStringLiteral(" = ? AND ") + k + kJel, {rendezo, kulcs}, elore, db, cel);
    olvas(s + sJel, {rendezo}, elore, db - int(cel.size()), cel);
  };
  tartomany(false, elotteDb, elotte);
  tartomany(true, utanaDb, utana);
}

void RegisterGridModel::kornyekBetoltes(int r, const QVariant& rendezo, const QVariant& kulcs) const {
  // Rows without a sort value lie outside the ranges; their pages are read by position.
  if (rendezo.isNull() || !kapcsolat_ || r < 0 || r >= sorok_) return;
  // A page's worth of rows around the row, half before it where there are so many.
  int utanaDb = qMin(sorok_ - r, kLapMeret / 2);
  const int elotteDb = qMin(r, kLapMeret - utanaDb);
  utanaDb = qMin(sorok_ - r, kLapMeret - elotteDb);
  bool megvan = true;
  for (int i = r - elotteDb; i < r + utanaDb && megvan; ++i) {
    const auto it = lapok_.constFind(i / kLapMeret);
    megvan = it != lapok_.constEnd() && i % kLapMeret < it->size() && !it->at(i % kLapMeret).isEmpty();
  }
  if (megvan) return;
  QVector<QVector<QVariant>> elotte, utana;
  sorokKulcstol(rendezo, kulcs, elotteDb, utanaDb, elotte, utana);
  if (lapok_.size() > 64) lapok_.clear();
  // A range short of its rows (NULLs at that end) leaves them to be read by position.
  auto hely = [&](int i, const QVector<QVariant>& sor) {
    QVector<QVector<QVariant>>& lap = lapok_[i / kLapMeret];
    if (lap.isEmpty()) lap.resize(qMin(kLapMeret, sorok_ - i / kLapMeret * kLapMeret));
    lap[i % kLapMeret] = sor;
  };
  for (int j = 0; j < elotte.size(); ++j) hely(r - 1 - j, elotte[j]);
  for (int j = 0; j < utana.size(); ++j) hely(r + j, utana[j]);
}

int RegisterGridModel::atrendez(const QString& rendezoMezo, bool csokkeno, const QVariant& kulcs, const QVariant& rendezo,
                                QString* hiba) {
  if (!kapcsolat_ || !db::isSafeIdentifier(rendezoMezo) || record_.indexOf(rendezoMezo) < 0) {
    if (hiba) *hiba = QStringLiteral("Érvénytelen tábla- vagy mezőnév.");
    return -1;
  }
  beginResetModel();
  l_.rendezoMezo = rendezoMezo;
  l_.csokkeno = csokkeno;
  rendezoOszlop_ = record_.indexOf(rendezoMezo);
  lapok_.clear();
  int r = 0;
  bool ok = true;
  if (kulcs.isValid() && !kulcs.isNull() && sorok_ > 0) {
    // The row's position in the new order by its counts, the rows around it read from it.
    r = sorSzama(rendezo, kulcs);
    ok = r >= 0;
    if (ok) kornyekBetoltes(r, rendezo, kulcs);
  }
  endResetModel();
  if (!ok) {
    if (hiba) *hiba = kapcsolat_->lastError();
    return -1;
  }
  return r;
}

int RegisterGridModel::sorErtekkel(const QString& mezo, const QVariant& ertek) const {
  if (!db::isSafeIdentifier(mezo) || record_.indexOf(mezo) < 0) return -1;
  return talalat(mezo + QStringLiteral(" = ?"), {ertek});
}

int RegisterGridModel::sorKezdettel(const QString& mezo, const QString& szoveg) const {
  if (!db::isSafeIdentifier(mezo) || record_.indexOf(mezo) < 0) return -1;
  // A number or date column is searched in its text form (not every engine compares them with LIKE).
  if (record_.field(mezo).metaType().id() != QMetaType::QString)
    return talalat(QStringLiteral("CAST(") + mezo + QStringLiteral(" AS VARCHAR(60)) LIKE ?"), {kezdetMinta(szoveg)});
  // On the sort column in ascending order the search starts at the text itself (an index range).
  if (mezo.compare(l_.rendezoMezo, Qt::CaseInsensitive) == 0 && !l_.csokkeno)
    return talalat(mezo + QStringLiteral(" >= ? AND ") + mezo + QStringLiteral(" LIKE ?"), {szoveg, kezdetMinta(szoveg)});
  return talalat(mezo + QStringLiteral(" LIKE ?"), {kezdetMinta(szoveg)});
}

// ---- grid -------------------------------------------------------------------------------

RegisterGrid::RegisterGrid(QWidget* parent) : QTableView(parent), model_(new RegisterGridModel(this)) {
  setModel(model_);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab leaves the grid for the next control; the arrows move in it. Otherwise Tab would walk
  // the cells and change the current row, on which the next Enter or Ctrl+Del acts.
  setTabKeyNavigation(false);
  verticalHeader()->hide();
  // Rows of one height: the view then never measures rows it does not show.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setSectionsMovable(true);
  horizontalHeader()->setSectionsClickable(true);
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
    const QString mezo = model_->record().fieldName(logical);
    if (!mezo.isEmpty()) emit cimKattintas(mezo);
  });
  connect(horizontalHeader(), &QHeaderView::sectionMoved, this, [this] { emit oszlopValtozas(); });
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { emit oszlopValtozas(); });
}

void RegisterGrid::Oszlopok(const QList<Oszlop>& oszlopok) {
  oszlopok_ = oszlopok;
  model_->igazitas.clear();
  for (const Oszlop& o : oszlopok)
    if (o.igazitas) model_->igazitas.insert(o.mezo.toUpper(), o.igazitas);
  alkalmaz();
}

int RegisterGrid::karakterSzelesseg() const { return qMax(1, fontMetrics().averageCharWidth()); }

void RegisterGrid::alkalmaz() {
  const QSqlRecord rec = model_->record();
  QHeaderView* h = horizontalHeader();
  const QSignalBlocker b(h);
  QFont vastag = h->font();
  vastag.setBold(true);
  const QFontMetrics cimBetu(vastag);
  for (int i = 0; i < rec.count(); ++i) setColumnHidden(i, true);
  int vizualis = 0;
  for (const Oszlop& o : oszlopok_) {
    const int i = rec.indexOf(o.mezo);
    if (i < 0) continue;
    setColumnHidden(i, false);
    model_->setHeaderData(i, Qt::Horizontal, o.felirat);
    // At least as wide as its title (drawn bold), so that it reads whole until the user narrows it.
    h->resizeSection(i, qMax(o.szelesseg * karakterSzelesseg() + 8, cimBetu.horizontalAdvance(o.felirat) + 16));
    h->moveSection(h->visualIndex(i), vizualis++);
  }
}

bool RegisterGrid::Lekerdez(db::Connection& kapcsolat, const RegisterLekerdezes& lekerdezes) {
  if (!model_->lekerdez(kapcsolat, lekerdezes)) {
    model_->clear();
    return false;
  }
  alkalmaz();
  if (model_->rowCount() > 0) setCurrentIndex(model_->index(0, MezoOszlop(oszlopok_.isEmpty() ? QString() : oszlopok_[0].mezo)));
  return true;
}

bool RegisterGrid::Atrendez(const QString& rendezoMezo, bool csokkeno) {
  const QModelIndex most = currentIndex();
  // The current row's key and its value in the new sort column are at hand among its fields.
  const QVariant kulcs = most.isValid() ? Ertek(most.row(), model_->lekerdezes().kulcs) : QVariant();
  const QVariant rendezo = most.isValid() ? Ertek(most.row(), rendezoMezo) : QVariant();
  const int oszlop = most.isValid() ? most.column() : MezoOszlop(oszlopok_.isEmpty() ? QString() : oszlopok_[0].mezo);
  // A reset with the same fields keeps the columns' order, widths and hidden state.
  const int r = model_->atrendez(rendezoMezo, csokkeno, kulcs, rendezo);
  if (r < 0) return false;
  if (model_->rowCount() > 0) ugras(qMin(r, model_->rowCount() - 1), oszlop);
  return true;
}

int RegisterGrid::SorokSzama() const { return model_->rowCount(); }

int RegisterGrid::MezoOszlop(const QString& mezo) const { return qMax(0, model_->record().indexOf(mezo)); }

QVariant RegisterGrid::Ertek(int sor, const QString& mezo) const {
  const int i = model_->record().indexOf(mezo);
  if (i < 0 || sor < 0) return QVariant();
  return model_->data(model_->index(sor, i), Qt::EditRole);
}

QVariant RegisterGrid::AktualisErtek(const QString& mezo) const {
  return currentIndex().isValid() ? Ertek(currentIndex().row(), mezo) : QVariant();
}

QString RegisterGrid::AktualisMezo() const {
  const QModelIndex i = currentIndex();
  return i.isValid() ? model_->record().fieldName(i.column()) : QString();
}

void RegisterGrid::ugras(int sor, int oszlop) { setCurrentIndex(model_->index(sor, oszlop)); }

void RegisterGrid::keyPressEvent(QKeyEvent* e) {
  if ((e->key() == Qt::Key_Home || e->key() == Qt::Key_End) && !(e->modifiers() & ~Qt::KeypadModifier)) {
    if (model_->rowCount() > 0) {
      const int oszlop = currentIndex().isValid() ? currentIndex().column() : MezoOszlop(QString());
      ugras(e->key() == Qt::Key_Home ? 0 : model_->rowCount() - 1, oszlop);
    }
    e->accept();
    return;
  }
  QTableView::keyPressEvent(e);
}

bool RegisterGrid::Pozicional(const QString& mezo, const QVariant& ertek) {
  const int oszlop = model_->record().indexOf(mezo);
  if (oszlop < 0) return false;
  const int r = model_->sorErtekkel(mezo, ertek);
  if (r < 0) return false;
  ugras(r, currentIndex().isValid() ? currentIndex().column() : oszlop);
  return true;
}

bool RegisterGrid::Keres(const QString& mezo, const QString& szoveg) {
  const int oszlop = model_->record().indexOf(mezo);
  if (oszlop < 0) return false;
  const int r = model_->sorKezdettel(mezo, szoveg);
  if (r < 0) return false;
  ugras(r, oszlop);
  return true;
}

QList<RacsMezo> RegisterGrid::mezok() const {
  QList<RacsMezo> out;
  const QSqlRecord rec = model_->record();
  const QHeaderView* h = horizontalHeader();
  for (int v = 0; v < h->count(); ++v) {
    const int i = h->logicalIndex(v);
    RacsMezo m;
    m.nev = rec.fieldName(i);
    m.felirat = model_->headerData(i, Qt::Horizontal).toString();
    m.lathato = !isColumnHidden(i);
    m.szelesseg = qMax(1, (h->sectionSize(i) - 8) / karakterSzelesseg());
    for (const Oszlop& o : oszlopok_)
      if (o.mezo.compare(m.nev, Qt::CaseInsensitive) == 0) m.szamitott = o.szamitott;
    out << m;
  }
  return out;
}

void RegisterGrid::mezoIndex(const QString& nev, int index) {
  const int i = model_->record().indexOf(nev);
  if (i < 0) return;
  QHeaderView* h = horizontalHeader();
  const QSignalBlocker b(h);
  h->moveSection(h->visualIndex(i), qBound(0, index, h->count() - 1));
}

void RegisterGrid::mezoSzelesseg(const QString& nev, int szelesseg) {
  const int i = model_->record().indexOf(nev);
  if (i < 0) return;
  const QSignalBlocker b(horizontalHeader());
  horizontalHeader()->resizeSection(i, szelesseg * karakterSzelesseg() + 8);
}
