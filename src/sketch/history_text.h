#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "sketch/history.h"

namespace horodisk {

// The history as text, so that a kept session can carry it: records as in the
// construction section (comma-separated fields, CR LF after each, strings and bytes as
// QuoteText writes them, numbers as ExactFloatText writes them):
//   "HORODISK-HISTORY",1,<steps>,<position>
// then per step
//   "S",caption,<lines>,<runs>,<slots>,<kept>,<before>,<after>,<next before>,<next after>
//   "L",line                                    (the log lines it wrote)
//   "T",field,offset,before bytes,after bytes   (the tables' runs)
//   "E","P"|"O",slot,entry,entry                (entry = "-" or seq,recipe)
//   "B",recipe / "A",recipe                     (the measurements before and after)
// with recipe = kind,parent,parent,parent,which,x,y,text,text.
inline constexpr std::string_view kHistoryName = "HORODISK-HISTORY";
inline constexpr int kHistoryVersion = 1;

std::string WriteHistoryText(const History& history);
// Only what WriteHistoryText writes; nullopt for anything else. Whether the history fits
// a sketch is History::FitsState's question.
std::optional<History> ReadHistoryText(std::string_view text);

}  // namespace horodisk
