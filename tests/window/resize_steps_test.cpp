// A window dragged through many sizes shows at each one the picture a fresh window of that
// size draws of the same sketch: growing, shrinking, past the picture's buffer, and where
// the disk stays in place and only the new strip of the picture is drawn.
#include <QTemporaryDir>
#include <QtTest>

#include "message_boxes.h"
#include "window_test_support.h"

using namespace horodisk;
using namespace horodisk::test;

namespace {

struct Step {
    const char* name;
    // The drawing surface, in pixels; a width of 0 or less is that many pixels past the
    // least width at which the disk keeps its place at this height.
    int w, h;
};

// The disk stays in place while the width changes within the room beside it that keeps
// the design's place; otherwise it moves or grows. Wider, back and narrower within that
// room, taller, wide enough for the height and wider within the room, narrow and tall,
// past the buffer, the same two steps there, then small again.
constexpr Step kSteps[] = {
    {"a little wider", 590, 392},
    {"back", 572, 392},
    {"a little narrower", 566, 392},
    {"taller", 572, 500},
    {"wide enough for the height", 680, 500},
    {"wider within the room", 705, 500},
    {"narrow and tall", 420, 700},
    {"past the buffer", 1000, 900},
    {"wide enough again", 1080, 900},
    {"wider within the room again", 1105, 900},
    // The labels of points at the disk's edge reach past the old picture's edge.
    {"at the disk's edge", 0, 900},
    {"past the labels at the edge", -30, 900},
    {"small again", 560, 380},
};

bool SameDisk(const DrawConstants& a, const DrawConstants& b) {
    return a.DiskRadius == b.DiskRadius && a.DiskLeft == b.DiskLeft && a.DiskTop == b.DiskTop;
}

// The first pixel where two pictures differ and how many do, or an empty string.
QString Difference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return QStringLiteral("picture sizes differ");
    int count = 0;
    QPoint first;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && count++ == 0) first = QPoint(x, y);
    if (count == 0) return {};
    return QStringLiteral("%1 pixels differ, the first at (%2, %3)")
        .arg(count)
        .arg(first.x())
        .arg(first.y());
}

}  // namespace

class ResizeStepsTest : public QObject {
    Q_OBJECT

    test::SaveChangesAnswerer discard_;
    QTemporaryDir dir_;

    static void Click(Form1& form, double x, double y) {
        QTest::mouseMove(form.surface(), ModelToPx(form, x, y));
        QTest::mouseClick(form.surface(), Qt::LeftButton, {}, ModelToPx(form, x, y));
    }
    static void Menu(Form1& form, const char* item) { form.findChild<QAction*>(item)->trigger(); }

  private slots:
    // view: the menu items that set the view up in both windows.
    void everySizeShowsWhatAFreshWindowDraws_data() {
        QTest::addColumn<QStringList>("view");
        QTest::newRow("ordinary") << QStringList{};
        QTest::newRow("presentation") << QStringList{QStringLiteral("MenuPresentation")};
        QTest::newRow("labels off") << QStringList{QStringLiteral("MenuLabel")};
    }

    void everySizeShowsWhatAFreshWindowDraws() {
        QFETCH(QStringList, view);
        std::unique_ptr<Form1> form = ShownWindow();
        QVERIFY(form);
        QVERIFY(CloseAboutPanel(*form));
        // Lines that run close to the disk's edge, a circle and labels near the boundary.
        Menu(*form, "MenuDrawLineEndpoints");
        for (const auto& [x, y] : {std::pair{-0.93, 0.1}, std::pair{0.9, 0.3}, std::pair{0.9, 0.3},
                                   std::pair{0.1, -0.95}})
            Click(*form, x, y);
        Menu(*form, "MenuDrawLineEndpoints");
        Click(*form, 0.992, 0.02);
        Click(*form, 0.3, -0.1);
        Menu(*form, "MenuDrawInfiniteLine");
        Click(*form, -0.5, -0.5);
        Click(*form, 0.6, -0.2);
        Menu(*form, "MenuDrawCircle");
        Click(*form, 0.2, 0.2);
        Click(*form, 0.5, 0.6);
        for (const QString& item : view) Menu(*form, item.toLatin1().constData());
        const QString path = dir_.filePath(QStringLiteral("steps.hdk"));
        QVERIFY(form->engine().SaveSketch(path.toStdString()));

        int kept = 0, moved = 0;
        for (const Step& step : kSteps) {
            const DrawConstants before = form->engine().view().dc;
            int w = step.w;
            if (w <= 0) {
                // The disk by the height, the panel's column and margins of 3 mm either side.
                const double radius = PxToMm(form->surface(), step.h) / 2 - 2.5;
                const double edge = form->engine().layout().DialogBox.Width + 6 + 2 * radius;
                w = MmToPx(form->surface(), edge + 0.3) - w;
            }
            QVERIFY(ResizeClient(*form, QSize(w, step.h)));
            QCoreApplication::processEvents();
            (SameDisk(before, form->engine().view().dc) ? kept : moved)++;
            QVERIFY2(PictureMismatch(*form).isEmpty(),
                     qPrintable(QStringLiteral("%1: %2").arg(step.name, PictureMismatch(*form))));

            std::unique_ptr<Form1> fresh = ShownWindow();
            QVERIFY(fresh);
            QVERIFY(CloseAboutPanel(*fresh));
            QVERIFY(fresh->engine().LoadSketch(path.toStdString()));
            for (const QString& item : view) Menu(*fresh, item.toLatin1().constData());
            QVERIFY(ResizeClient(*fresh, QSize(w, step.h)));
            QCoreApplication::processEvents();
            const QString d = Difference(form->surface()->image(), fresh->surface()->image());
            QVERIFY2(d.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(step.name, d)));
        }
        // Both ways of taking a new size were taken.
        QVERIFY2(kept >= 3, qPrintable(QStringLiteral("%1 steps kept the disk").arg(kept)));
        QVERIFY2(moved >= 3, qPrintable(QStringLiteral("%1 steps moved the disk").arg(moved)));
    }
};

QTEST_MAIN(ResizeStepsTest)
#include "resize_steps_test.moc"
