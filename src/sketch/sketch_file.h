#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "sketch/tables.h"

namespace horodisk {

// The 402 records of a sketch file, CRLF-ended: both list heads, all 200 slots of
// each table. Free slots are written as zeros with their links so the free stacks survive.
std::string WriteSketchText(const SketchTables& tables);

// Reads the 402 records and checks the whole sketch (SketchFault): 16-bit integers,
// finite numbers, every slot 1..199 on exactly one list or stack and slot 200 on none,
// live points inside the disk, live objects on live points with the shape of their
// kind. Anything after record 402 is ignored. nullopt when the text is cut short or
// any check fails.
std::optional<SketchTables> ReadSketchText(std::string_view text);
// The same, with where record 402 ends: the first byte after its line end (quoted
// fields may hold line ends, so only the reader knows).
std::optional<SketchTables> ReadSketchText(std::string_view text, std::size_t& end);

// Saves through ReplaceFileDurably: links followed, protections respected, a failed
// save never damages an existing file. False on any failure.
bool WriteSketchFile(const SketchTables& tables, const std::string& path);
// The 402 records with `after` (the construction section) after them.
bool WriteSketchFile(const SketchTables& tables, std::string_view after, const std::string& path);

// Reads a bounded prefix of the file, never more than a sketch can take. nullopt for a
// file that is missing, no regular file, unreadable or no valid sketch.
std::optional<SketchTables> ReadSketchFile(const std::string& path);

// The records as ReadSketchFile reads them, and the text after record 402: at most
// maxRest + 1 bytes of it, so that a reader of that text can tell it was longer.
struct SketchFileText {
    SketchTables tables;
    std::string rest;
};
std::optional<SketchFileText> ReadSketchFileAndRest(const std::string& path, std::size_t maxRest);

}  // namespace horodisk
