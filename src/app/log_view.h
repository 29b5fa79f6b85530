#pragma once
#include <QPlainTextEdit>
#include <cstdint>

#include "platform/types.h"

namespace horodisk {

class ConstructionLog;

// The construction log Info: a read-only text box mirroring the engine's log. The log
// only grows between File > New's, so the common case appends the new lines alone; an
// unchanged version costs nothing.
class LogView : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit LogView(QWidget* parent = nullptr);

    void Mirror(const ConstructionLog& log);
    void MirrorColors(Color back, Color fore);

  private:
    void ScrollToEnd();

    bool shown_ = false;
    std::uint64_t version_ = 0;
    bool colorsShown_ = false;
    Color back_ = 0, fore_ = 0;
};

}  // namespace horodisk
