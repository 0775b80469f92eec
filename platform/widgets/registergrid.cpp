#include "platform/widgets/registergrid.h"

#include <QHeaderView>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

QVariant RegisterGridModel::data(const QModelIndex& index, int role) const {
  if (role == Qt::BackgroundRole && sorSzin) {
    const QColor c = sorSzin(index.row());
    if (c.isValid()) return c;
  }
  return QSqlQueryModel::data(index, role);
}

RegisterGrid::RegisterGrid(QWidget* parent) : QTableView(parent), model_(new RegisterGridModel(this)) {
  setModel(model_);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  verticalHeader()->hide();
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

bool RegisterGrid::Lekerdez(db::Connection& kapcsolat, const QString& sql) {
  auto q = kapcsolat.select(sql);
  if (!q) {
    model_->clear();
    return false;
  }
  model_->setQuery(std::move(*q));
  alkalmaz();
  if (model_->rowCount() > 0) setCurrentIndex(model_->index(0, MezoOszlop(oszlopok_.isEmpty() ? QString() : oszlopok_[0].mezo)));
  return true;
}

int RegisterGrid::SorokSzama() {
  while (model_->canFetchMore()) model_->fetchMore();
  return model_->rowCount();
}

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

int RegisterGrid::elsoSor(int oszlop, const std::function<bool(const QVariant&)>& egyezik) {
  // Rows are fetched as the search reaches them.
  for (int r = 0;; ++r) {
    if (r >= model_->rowCount()) {
      if (!model_->canFetchMore()) return -1;
      model_->fetchMore();
      if (r >= model_->rowCount()) return -1;
    }
    if (egyezik(model_->data(model_->index(r, oszlop)))) return r;
  }
}

bool RegisterGrid::Pozicional(const QString& mezo, const QVariant& ertek) {
  const int oszlop = model_->record().indexOf(mezo);
  if (oszlop < 0) return false;
  const int r = elsoSor(oszlop, [&](const QVariant& v) { return v.toString() == ertek.toString(); });
  if (r < 0) return false;
  setCurrentIndex(model_->index(r, currentIndex().isValid() ? currentIndex().column() : oszlop));
  return true;
}

bool RegisterGrid::Keres(const QString& mezo, const QString& szoveg) {
  const int oszlop = model_->record().indexOf(mezo);
  if (oszlop < 0) return false;
  const int r = elsoSor(oszlop, [&](const QVariant& v) { return v.toString().startsWith(szoveg, Qt::CaseInsensitive); });
  if (r < 0) return false;
  setCurrentIndex(model_->index(r, oszlop));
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
