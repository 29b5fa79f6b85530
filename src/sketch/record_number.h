#pragma once
#include <optional>
#include <string_view>

namespace horodisk {

// A number field of the 402 records as the reader takes it: the value ParseFileFloat reads,
// and whether that value is known to read back unchanged after a save (15 significant digits
// or fewer, not subnormal, not -0), so that the sketch's checks need not write and read it
// again. nullopt exactly where ParseFileFloat refuses the field.
struct RecordNumber {
    double value = 0;
    bool readsBack = false;
};
std::optional<RecordNumber> ReadRecordNumber(std::string_view field);

}  // namespace horodisk
