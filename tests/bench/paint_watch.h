#pragma once
#include <QObject>
#include <chrono>

class QWidget;

namespace horodisk::bench {

// Counts the paint events a widget receives.
class PaintWatch : public QObject {
  public:
    explicit PaintWatch(QWidget* widget);
    int paints() const { return paints_; }

    // Runs the event loop until the widget has had `count` paint events in all, or the
    // time is up. The paint itself is done when this returns: events are handled whole.
    bool WaitForPaints(int count, std::chrono::milliseconds limit = std::chrono::seconds(5));

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    int paints_ = 0;
};

}  // namespace horodisk::bench
