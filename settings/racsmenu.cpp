/*
 * Builds the popup menu a grid shows on a right click, its two actions running the callables
 * passed in.
 */
#include "settings/racsmenu.h"

#include <QAbstractItemView>
#include <QAction>
#include <QMenu>

#include "core/common_megjelenes.h"

QMenu* RacsMuveletMenu(QWidget* ablak, QAbstractItemView* racs, const QString& cim, std::function<void()> modositas,
                       std::function<void()> torles) {
  auto* menu = new QMenu(ablak);
  menu->setObjectName(QStringLiteral("GridPopup"));
  MenuCim(menu, cim);
  menu->addSeparator();
  menu->addAction(QStringLiteral("Módosítás"), ablak, std::move(modositas));
  menu->addAction(QStringLiteral("Törlés"), ablak, std::move(torles));
  racs->setContextMenuPolicy(Qt::CustomContextMenu);
  // The position arrives in viewport coordinates, so the viewport maps it to the screen; mapping
  // through the grid itself would ignore its headers.
  QObject::connect(racs, &QWidget::customContextMenuRequested, menu,
                   [menu, racs](const QPoint& p) { menu->popup(racs->viewport()->mapToGlobal(p)); });
  return menu;
}
