#pragma once
#include "sketch/construction.h"

namespace horodisk {

struct SketchTables;

// Every live point free where it is and every object built from its own two points: the
// construction of a sketch that came without one (an older file, or one whose construction
// could not be read).
Construction PlainConstruction(const SketchTables& tables);

}  // namespace horodisk
