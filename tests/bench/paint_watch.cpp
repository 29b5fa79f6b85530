/*
 * Counts a widget's paint events through an event filter, and runs the event loop until a given
 * total or a deadline is reached.
 */
#include "paint_watch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace horodisk::bench {

PaintWatch::PaintWatch(QWidget* widget) {
    widget->installEventFilter(this);
}

bool PaintWatch::WaitForPaints(int count, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (paints_ < count) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}

bool PaintWatch::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Paint) ++paints_;
    // False passes the event on, so the widget still paints.
    return false;
}

}  // namespace horodisk::bench
