#pragma once
// The row menu of the small registers of this folder: a bold title item, then "Módosítás" and
// "Törlés", opened by the right mouse button on the grid.
#include <QString>
#include <functional>

class QAbstractItemView;
class QMenu;
class QWidget;

QMenu* RacsMuveletMenu(QWidget* ablak, QAbstractItemView* racs, const QString& cim, std::function<void()> modositas,
                       std::function<void()> torles);
