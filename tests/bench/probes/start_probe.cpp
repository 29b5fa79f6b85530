// Starts as the program starts and ends at once when its first frame is painted, so that
// a benchmark can time a whole process start. Built twice: as the program, and with
// HORODISK_BARE_WINDOW as a bare Qt main window of the same size (with
// HORODISK_BARE_MENU also the kinds of widget the program shows at start: a menu bar, a
// group box with labels and a multi-line text box, so that it loads the fonts and styles).
#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

#ifndef HORODISK_BARE_WINDOW
#include "app/application.h"
#include "app/drawing_surface.h"
#include "app/form1.h"
#endif

namespace {

// Ends the process as soon as the watched widget's first paint is done.
class EndAfterFirstPaint : public QObject {
  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // A benchmark that watches the X server's damage ends the process itself.
        if (event->type() == QEvent::Paint && !std::getenv("HORODISK_PROBE_STAY"))
            QTimer::singleShot(0, [] { std::_Exit(0); });
        return false;
    }
};

}  // namespace

int main(int argc, char* argv[]) {
#ifdef HORODISK_BARE_WINDOW
    QApplication app(argc, argv);
    EndAfterFirstPaint end;
    QMainWindow window;
    auto* central = new QWidget;
    window.setCentralWidget(central);
    window.resize(qRound(8580 * window.logicalDpiX() / 1440.0),
                  qRound(6165 * window.logicalDpiY() / 1440.0));
#ifdef HORODISK_BARE_MENU
    for (const char* title : {"&File", "&Edit", "&View", "&Draw", "&Measure", "&Help"}) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromLatin1(title));
        for (int i = 0; i < 6; ++i) menu->addAction(QStringLiteral("Item &%1").arg(i));
    }
    auto* box = new QGroupBox(QStringLiteral("Draw Line Segment"), central);
    box->setGeometry(8, 8, 220, 150);
    for (int i = 0; i < 3; ++i)
        (new QLabel(QStringLiteral("Click mouse on a point"), box))
            ->setGeometry(8, 24 + 36 * i, 200, 20);
    (new QPlainTextEdit(QStringLiteral("Point  A  at  0.00  0.00"), central))
        ->setGeometry(8, 170, 220, 200);
#endif
    central->installEventFilter(&end);
    window.show();
    return app.exec();
#else
    return horodisk::RunProgram(argc, argv, [](horodisk::Form1& window) {
        static EndAfterFirstPaint end;
        window.surface()->installEventFilter(&end);
    });
#endif
}
