#pragma once
#include <QPlainTextEdit>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace horodisk {

class ConstructionLog;

// The construction log Info: a read-only text box mirroring the engine's log. The log
// only grows between File > New's, so the common case appends the new lines alone; an
// unchanged version costs nothing. A tail (Drag Point's lines while a point is held) shows
// after the log's lines without being part of it: it is taken away before the log grows.
class LogView : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit LogView(QWidget* parent = nullptr);

    void Mirror(const ConstructionLog& log, std::string_view tail = {});
    void MirrorColors(Color back, Color fore);

  private:
    void ScrollToEnd();

    bool shown_ = false;
    std::uint64_t version_ = 0;
    std::string tail_;
    int tailStart_ = 0;  // where the tail begins in the document
    bool colorsShown_ = false;
    Color back_ = 0, fore_ = 0;
};

}  // namespace horodisk
