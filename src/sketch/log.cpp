/*
 * Appends lines to one text and counts a version per change, so a reader can fetch just the lines
 * it lacks.
 */
#include "sketch/log.h"

#include "platform/types.h"

namespace horodisk {

void ConstructionLog::Line(std::string_view text) {
    starts_.push_back(text_.size());
    text_.append(text);
    text_.append(kCrLf);
    ++version_;
}

void ConstructionLog::Clear() {
    text_.clear();
    starts_.clear();
    cleared_ = ++version_;
}

std::string_view ConstructionLog::TextSince(std::uint64_t v) const {
    if (!Extends(v)) return text_;
    const std::uint64_t k = v - cleared_;
    if (k >= starts_.size()) return {};
    return std::string_view(text_).substr(starts_[k]);
}

}  // namespace horodisk
