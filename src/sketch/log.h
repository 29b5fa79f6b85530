#pragma once
#include <string>
#include <string_view>

namespace horodisk {

// The construction log Info: lines end with CRLF; it is never trimmed.
struct ConstructionLog {
    std::string Text;
    void Line(std::string_view text);
    void Clear();
};

}  // namespace horodisk
