#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sketch/construction.h"
#include "sketch/tables.h"

namespace horodisk {

// A sketch in the fragment of a URL: "v1." and then, in base64url, the raw deflate of a
// compact binary form. Only the used slots travel: the order of each live list and free
// stack, and for each live slot its recipe, with its numbers only where the recipe does
// not give them back to the bit; then the measurements and, if asked, the log. Whatever
// opens goes through the checks a sketch file's records and construction section go
// through, so a link never holds what no file could.
inline constexpr std::string_view kLinkPrefix = "v1.";
// Far above any sketch with its log (a full one takes under 8 KB), yet a bound: a huge
// fragment is refused before it is decoded.
inline constexpr std::size_t kMaxLinkChars = std::size_t{1} << 19;
inline constexpr std::size_t kMaxLinkPayload = std::size_t{4} << 20;

// Why a link was refused.
enum class LinkFault : std::uint8_t {
    None,
    NotALink,      // no version prefix at all
    OtherVersion,  // a version of links this program does not know
    TooLong,       // more than kMaxLinkChars
    Encoding,      // not base64url as the writer writes it
    Compression,   // not a whole deflate stream, or one that inflates too far
    Truncated,     // the sketch ends before its last field
    Syntax,        // a field not as the writer writes it, or bytes after the last
    Recipe,        // a recipe that builds nothing over the sketch
    Tables,        // records that a sketch file could not hold (SketchFault)
    Construction,  // a construction or log that a sketch file could not hold
};
std::string_view FaultName(LinkFault fault);

struct LinkedSketch {
    SketchTables tables;
    Construction construction;
    std::vector<std::string> log;  // lines without their line ends; empty without the log
    bool withLog = false;
};

struct LinkRead {
    LinkFault fault = LinkFault::None;
    std::optional<LinkedSketch> sketch;
};

// The link text (without the '#') of a sketch whose construction Validate accepts. With a
// log, the lines a save would keep go with it; when they would make the link longer than
// kMaxLinkChars, only the newest that fit.
std::string EncodeLink(const SketchTables& tables, const Construction& construction,
                       const std::vector<std::string>* log);

LinkRead DecodeLink(std::string_view text);

}  // namespace horodisk
