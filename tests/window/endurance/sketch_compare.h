#pragma once
#include <QString>

#include "sketch/tables.h"

namespace horodisk::soak {

// What a save and load must keep: list heads, every link, every live entry (floats
// to the 15 significant digits a file holds). Empty when nothing differs.
QString SketchDifference(const SketchTables& want, const SketchTables& got);

// The same live points and objects with the same contents, in whatever list order.
bool SameLiveEntries(const SketchTables& a, const SketchTables& b);

}  // namespace horodisk::soak
