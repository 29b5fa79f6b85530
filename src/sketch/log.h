#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace horodisk {

// The construction log Info: lines end with CRLF; it is never trimmed. Its version changes
// with every change of the text, so a window that shows version v has nothing to do while
// the version is v, and only the lines since v to append while v is not older than Cleared().
class ConstructionLog {
  public:
    void Line(std::string_view text);
    void Clear();

    const std::string& Text() const { return text_; }
    std::uint64_t Version() const { return version_; }
    // The version the last Clear gave: every version from it on only appended lines.
    std::uint64_t Cleared() const { return cleared_; }
    // Whether the text at version v was a beginning of today's.
    bool Extends(std::uint64_t v) const { return v >= cleared_ && v <= version_; }
    // The lines appended since version v (Extends(v)), with their CRLFs.
    std::string_view TextSince(std::uint64_t v) const;

  private:
    std::string text_;
    // Where each line since the last Clear begins: line k came with version cleared_ + k + 1.
    std::vector<std::size_t> starts_;
    std::uint64_t version_ = 0;
    std::uint64_t cleared_ = 0;
};

}  // namespace horodisk
