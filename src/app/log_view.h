#pragma once
#include <QPlainTextEdit>
#include <string>

#include "platform/types.h"

namespace horodisk {

// The construction log Info: a read-only text box mirroring the engine's log. The log
// only grows between File > New's, so the common case appends the new lines alone.
class LogView : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit LogView(QWidget* parent = nullptr);

    void Mirror(const std::string& logText);
    void MirrorColors(Color back, Color fore);

  private:
    void ScrollToEnd();

    std::string shown_;
    bool colorsShown_ = false;
    Color back_ = 0, fore_ = 0;
};

}  // namespace horodisk
