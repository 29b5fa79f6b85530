#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace horodisk::json {

// A JSON string literal. The text is UTF-8 and stays so; quotes, backslashes and control
// characters (the log's CR LF among them) are escaped.
inline void String(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (u < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    out += '"';
}

// The shortest of 15 or 17 significant digits that reads back as the same double.
inline void Number(std::string& out, double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    if (std::strtod(buf, nullptr) != v) std::snprintf(buf, sizeof buf, "%.17g", v);
    out += buf;
}

inline void Bool(std::string& out, bool v) {
    out += v ? "true" : "false";
}

// A colour as '#rrggbb'.
inline void ColorString(std::string& out, Color c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", RedOf(c), GreenOf(c), BlueOf(c));
    out += '"';
    out += buf;
    out += '"';
}

// `"key":` before a value; a comma first unless it is the object's first member.
inline void Key(std::string& out, const char* key) {
    if (out.back() != '{') out += ',';
    out += '"';
    out += key;
    out += "\":";
}

}  // namespace horodisk::json
