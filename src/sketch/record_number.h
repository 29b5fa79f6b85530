#pragma once
#include <cstddef>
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

// The number at the start of text when it has a form a save writes ([-] digits [. digits] or
// [-] . digits, then perhaps E, a sign and one to three digits) with at most 15 significant
// digits and a power of ten within 10^+-22, and how many characters it takes; nullopt for
// any other start. Where the field ends right after those characters, ReadRecordNumber
// reads it as this does. The records' reader so reads a number where it stands.
std::optional<RecordNumber> ReadQuickRecordNumber(std::string_view text, std::size_t& used);

}  // namespace horodisk
