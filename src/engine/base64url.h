#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace horodisk {

// Base64 with the URL's alphabet (RFC 4648, section 5) and no padding, so that the text
// stands in a URL fragment as it is.
std::string Base64UrlEncode(std::string_view bytes);
// nullopt for any byte outside the alphabet, a length no encoding has, or unused bits set:
// each byte string has exactly one text.
std::optional<std::string> Base64UrlDecode(std::string_view text);

}  // namespace horodisk
