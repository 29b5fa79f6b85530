#pragma once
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

// Saves through ReplaceFileDurably: links followed, protections respected, a failed
// save never damages an existing file. False on any failure.
bool WriteSketchFile(const SketchTables& tables, const std::string& path);

// Reads a bounded prefix of the file, never more than a sketch can take. nullopt for a
// file that is missing, no regular file, unreadable or no valid sketch.
std::optional<SketchTables> ReadSketchFile(const std::string& path);

}  // namespace horodisk
