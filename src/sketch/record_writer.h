#pragma once
#include <string>
#include <string_view>

#include "platform/types.h"

namespace horodisk {

// Comma-separated fields of one record after another, each record ended by CR LF: the shape
// of the 402 records and of the construction section after them. The caller gives each
// field's text; the writer only puts the commas and line ends between them.
class RecordWriter {
  public:
    explicit RecordWriter(std::string& out) : out_(out) {}
    void Int(long long v) { Field(std::to_string(v)); }
    void Field(std::string_view text) {
        if (!first_) out_ += ',';
        first_ = false;
        out_ += text;
    }
    void End() {
        out_ += kCrLf;
        first_ = true;
    }

  private:
    std::string& out_;
    bool first_ = true;
};

}  // namespace horodisk
