#pragma once
#include <string>

#include "sketch/tables.h"

namespace horodisk::test {

// Every slot 1..199 on exactly one list of its table, slot 200 on none, live
// objects referring to live points, every label the one its slot was given.
// Empty string when all hold. Free of GoogleTest, so window tests link it too.
std::string CheckTableInvariants(const SketchTables& t);

}  // namespace horodisk::test
