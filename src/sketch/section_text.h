#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace horodisk {

// The field texts of the construction section. Each value has exactly one text, so that
// a section read and written again gives the same bytes, and the reader refuses any other.

// A string between double quotes. Printable ASCII stands for itself, except the quote and
// the percent sign; every other byte (the quote, %, CR, LF, NUL, the bytes of the UTF-8
// degree sign) is % and two capital hex digits. A quoted field so never holds a quote,
// and the file stays ASCII as the records are.
std::string QuoteText(std::string_view bytes);
// The bytes of a quoted field's inside, nullopt unless QuoteText would have written it
// or when it stands for more than maxBytes bytes.
std::optional<std::string> UnquoteText(std::string_view inside, std::size_t maxBytes);
// The same into `out`, whose buffer a reader can so keep: false, and `out` unspecified,
// where UnquoteText gives nullopt.
bool UnquoteTextInto(std::string_view inside, std::size_t maxBytes, std::string& out);

// A double in the records' number form (.5, -.25, 99, 1.5E-07), with the fewest of 15,
// 16 or 17 significant digits that read back to the same bits; -0 keeps its sign.
std::string ExactFloatText(double value);
// Only the texts ExactFloatText writes; nullopt for any other.
std::optional<double> ParseExactFloat(std::string_view text);

}  // namespace horodisk
