#include "platform/widgets/registergrid.h"

#include <QHeaderView>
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
  auto it = lapok_.constFind(lap);
  if (it == lapok_.constEnd()) {
    if (!lapBetoltes(lap)) return nullptr;
    it = lapok_.constFind(lap);
  }
  const int i = r % kLapMeret;
  return i < it->size() ? &it->at(i) : nullptr;
}

int RegisterGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : sorok_; }

int RegisterGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : record_.count(); }

QVariant RegisterGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return QVariant();
  if (role == Qt::BackgroundRole && sorSzin) {
    const QColor c = sorSzin(index.row());
    return c.isValid() ? QVariant(c) : QVariant();
  }
  if (role != Qt::DisplayRole && role != Qt::EditRole) return QVariant();
  const QVector<QVariant>* s = sor(index.row());
  return s && index.column() < s->size() ? s->at(index.column()) : QVariant();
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
  const QString s = l_.rendezoMezo;
  const QString k = l_.kulcs;
  const QString kisebb = l_.csokkeno ? QStringLiteral(" > ?") : QStringLiteral(" < ?");
  const bool nullElol = kapcsolat_->engine().nullsSortFirst() != l_.csokkeno;
  QString elotte;
  QVariantList ertekek = l_.ertekek;
  if (rendezo.isNull()) {
    elotte = s + QStringLiteral(" IS NULL AND ") + k + kisebb;
    if (!nullElol) elotte = s + QStringLiteral(" IS NOT NULL OR (") + elotte + ')';
    ertekek << kulcs;
  } else {
    elotte = s + kisebb + QStringLiteral(" OR (") + s + QStringLiteral(" = ? AND ") + k + kisebb + ')';
    if (nullElol) elotte += QStringLiteral(" OR ") + s + QStringLiteral(" IS NULL");
    ertekek << rendezo << rendezo << kulcs;
  }
  const QString feltetel = l_.feltetel.trimmed().isEmpty() ? QString() : '(' + l_.feltetel + QStringLiteral(") AND ");
  bool ok = false;
  const QVariant n = kapcsolat_->scalar(
      QStringLiteral("SELECT COUNT(*) FROM ") + l_.tabla + QStringLiteral(" WHERE ") + feltetel + '(' + elotte + ')', ertekek, &ok);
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
  return sorSzama(q->value(0), q->value(1));
}

int RegisterGridModel::sorErtekkel(const QString& mezo, const QVariant& ertek) const {
  if (!db::isSafeIdentifier(mezo) || record_.indexOf(mezo) < 0) return -1;
  return talalat(mezo + QStringLiteral(" = ?"), {ertek});
}

int RegisterGridModel::sorKezdettel(const QString& mezo, const QString& szoveg) const {
  if (!db::isSafeIdentifier(mezo) || record_.indexOf(mezo) < 0) return -1;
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
  alkalmaz();
}

int RegisterGrid::karakterSzelesseg() const { return qMax(1, fontMetrics().averageCharWidth()); }

void RegisterGrid::alkalmaz() {
  const QSqlRecord rec = model_->record();
  QHeaderView* h = horizontalHeader();
  const QSignalBlocker b(h);
  for (int i = 0; i < rec.count(); ++i) setColumnHidden(i, true);
  int vizualis = 0;
  for (const Oszlop& o : oszlopok_) {
    const int i = rec.indexOf(o.mezo);
    if (i < 0) continue;
    setColumnHidden(i, false);
    model_->setHeaderData(i, Qt::Horizontal, o.felirat);
    h->resizeSection(i, o.szelesseg * karakterSzelesseg() + 8);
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

int RegisterGrid::SorokSzama() const { return model_->rowCount(); }

int RegisterGrid::MezoOszlop(const QString& mezo) const { return qMax(0, model_->record().indexOf(mezo)); }

QVariant RegisterGrid::Ertek(int sor, const QString& mezo) const {
  const int i = model_->record().indexOf(mezo);
  if (i < 0 || sor < 0) return QVariant();
  return model_->data(model_->index(sor, i));
}

QVariant RegisterGrid::AktualisErtek(const QString& mezo) const {
  return currentIndex().isValid() ? Ertek(currentIndex().row(), mezo) : QVariant();
}

QString RegisterGrid::AktualisMezo() const {
  const QModelIndex i = currentIndex();
  return i.isValid() ? model_->record().fieldName(i.column()) : QString();
}

void RegisterGrid::ugras(int sor, int oszlop) { setCurrentIndex(model_->index(sor, oszlop)); }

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
