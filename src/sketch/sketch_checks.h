#pragma once
#include <string>

#include "sketch/tables.h"

namespace horodisk {

// Why a sketch read from a file could never have been written by the program, or ""
// when it could: the lists and stacks, the live points and the shape of every live
// object. Values are checked as they read back after a save (15 digits), so a sketch
// that passes passes again once saved. `readBackAsTheyAre` says that every value is known
// to read back unchanged (as one read from a file of at most 15 digits does), which spares
// writing and reading each of them again.
std::string SketchFault(const SketchTables& tables, bool readBackAsTheyAre = false);

}  // namespace horodisk
