#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sketch/construction.h"

namespace horodisk {

struct SketchTables;

// The construction and the log, kept in a section after record 402 of a sketch file,
// which readers of the 402 records leave unread. Records as in the rest of the file:
// comma-separated fields, CR LF after each, strings quoted. Its first record names it
// and its version and counts the records that follow:
//   "HORODISK-CONSTRUCTION",1,<recipes>,<measurements>,<log lines>
// then one record per recipe in construction order, the measurements in the order they
// were taken, and the log's lines, one quoted string each:
//   recipe      = ("\"P\"" | "\"O\"") "," slot "," kind fields
//   measurement = "\"M\"" "," number "," kind fields      (number = 1, 2, ... in turn)
//   log line    = string
//   fields      = {"," parent} ["," which] ["," x "," y] {"," string}
// with the fields the kind uses (recipe.cpp's table). Slots and parents are 1..200,
// numbers as ExactFloatText writes them, strings as QuoteText writes them.
// Version 2, written only when some line keeps a true geodesic, is version 1 with that
// geodesic after the fields of each such line's recipe:
//   geodesic    = "," "\"DIAMETER\"" "," x "," y         (the diameter's unit direction)
//               | "," "\"GEODESIC\"" "," x "," y "," r   (orthogonal circle: centre, radius)
inline constexpr std::string_view kConstructionSectionName = "HORODISK-CONSTRUCTION";
inline constexpr int kConstructionVersion = 1;
inline constexpr int kConstructionGeodesicVersion = 2;
inline constexpr std::size_t kMaxRecipes = 2 * Construction::kSlots;
inline constexpr std::size_t kMaxLogLines = 100000;
inline constexpr std::size_t kMaxLogLineBytes = 1000;
// With the 402 records (at most about 80 KB) this stays within what a sketch file
// reader takes.
inline constexpr std::size_t kMaxSectionBytes = std::size_t{3} << 20;

// Why a section was refused.
enum class SectionFault : std::uint8_t {
    None,
    NotASection,     // text after record 402 that is not this section
    Truncated,       // the text ends before the section does
    TooLarge,        // more than kMaxSectionBytes
    UnknownVersion,  // version 0 or negative
    LaterVersion,    // written by a later program
    Count,           // a count that is negative, too large or no number
    Syntax,          // a record or field not as the writer writes it
    SlotRange,       // a slot number outside 1..200 (or outside 16 bits)
    Text,            // a string with a byte the writer would have escaped, or overlong
    Duplicate,       // two recipes for one slot
    Order,           // a recipe before the recipe of one of its parents
    Trailing,        // more records than the counts announce
    // The construction does not fit the tables (ConstructionFault):
    EmptySlot,
    WrongSlot,
    Reference,
    Kind,
    Mismatch,
    Value,
    Cycle,
};
std::string_view FaultName(SectionFault fault);

struct ConstructionSection {
    Construction construction;
    std::vector<std::string> log;  // the log's lines without their line ends
};

// `section` is set when a section was read and checked; without it, `fault` says why it
// was refused, and None means there was no section (an older file), which is no fault.
struct SectionRead {
    SectionFault fault = SectionFault::None;
    std::optional<ConstructionSection> section;
};

// The section for a construction that Validate accepts. Of the log only the newest lines
// that fit kMaxLogLines and kMaxSectionBytes are kept, each cut to kMaxLogLineBytes.
std::string WriteConstructionSection(const Construction& construction,
                                     const std::vector<std::string>& log);

// Reads the text after record 402 of a file whose records gave `tables`. Nothing is
// returned but a whole section that is exactly as the writer writes it and that fits the
// tables. The reader never reads outside `text` and allocates only for what it has read.
SectionRead ReadConstructionSection(std::string_view text, const SketchTables& tables);

// The log's text (lines each ended by CR LF) as lines and back. A last line without its
// line end comes back with one.
std::vector<std::string> LogLines(std::string_view logText);
std::string LogText(const std::vector<std::string>& lines);

}  // namespace horodisk
