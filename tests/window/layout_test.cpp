// The left column, the about panel and the disk as the window lays them out, in
// widget pixels and in the pixels of the drawing surface's picture.
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextLayout>
#include <cmath>

#include "window_test_support.h"

using namespace horodisk;
using namespace horodisk::test;

namespace {

constexpr double kDialogBoxWidthMm = 2490 * 25.4 / 1440;
constexpr double kInfoLeftMm = 30 * 25.4 / 1440, kInfoWidthMm = 2505 * 25.4 / 1440;
constexpr double kAboutWidthMm = 7395 * 25.4 / 1440, kAboutHeightMm = 5955 * 25.4 / 1440;
// A client area lower than the about panel shortens it to the client's bottom edge, but
// not below the height that still shows its OK button under the caption.
constexpr double kAboutShortestMm = 900 * 25.4 / 1440;

// Whole pixels place a control up to a pixel away from its millimetre position.
bool Near(int px, int expected) {
    return std::abs(px - expected) <= 1;
}

QString Rect(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The first and last pixel of the foreground colour along a row or column of the
// picture, in widget pixels; -1 when there is none.
std::pair<int, int> LitRange(Form1& form, bool row, int at, int from, int to) {
    int first = -1, last = -1;
    for (int i = from; i < to; ++i) {
        const QColor c = PictureColor(form, row ? QPoint(i, at) : QPoint(at, i));
        if (c == Qt::white) {
            if (first < 0) first = i;
            last = i;
        }
    }
    return {first, last};
}

// The disk as large as the smaller of the height and the width right of the panel allows.
double ExpectedRadius(double w, double h) {
    return std::min(h / 2 - 2.5, (w - kDialogBoxWidthMm - 6) / 2);
}

// The log column keeps its design width until the disk, centred with 13 mm on either side,
// leaves it more: then it reaches to the disk's left gap.
constexpr double kCentredGapMm = 13;
double ExpectedInfoWidth(double w, double h) {
    const double wide = w - 2 * kCentredGapMm - 2 * ExpectedRadius(w, h) - kInfoLeftMm;
    return std::max(kInfoWidthMm, wide);
}

// Every line of the log on one line of the box: none wrapped, none cut.
QString WrappedLogLine(QPlainTextEdit* log) {
    for (QTextBlock b = log->document()->begin(); b.isValid(); b = b.next())
        if (b.layout() && b.layout()->lineCount() > 1) return b.text();
    return {};
}

}  // namespace

class LayoutTest : public QObject {
    Q_OBJECT
  private slots:
    void designSizeAtStart() {
        auto form = ShownWindow();
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QStringLiteral("Horodisk"));
        QCOMPARE(form->objectName(), QStringLiteral("Form1"));
        QVERIFY(!form->windowIcon().isNull());
        // 8580 x 6165 twips at the logical resolution.
        QCOMPARE(form->size(), QSize(qRound(8580 * form->logicalDpiX() / 1440.0),
                                     qRound(6165 * form->logicalDpiY() / 1440.0)));
        // The engine was told the client area the window shows.
        QVERIFY(std::abs(form->engine().layout().ScaleHeight -
                         PxToMm(form->surface(), form->surface()->height())) < 1e-9);
        QVERIFY(Find<QWidget>(form.get(), "CopyrightFrame(0)")->isVisible());
    }

    // The picture has a pixel for every device pixel, so lines are sharp on
    // high-resolution screens (the hidpi run sets HORODISK_EXPECT_DPR=2).
    void pictureIsSharp() {
        auto form = ShownWindow();
        QVERIFY(form);
        DrawingSurface* s = form->surface();
        const qreal dpr = s->devicePixelRatioF();
        if (qEnvironmentVariableIsSet("HORODISK_EXPECT_DPR"))
            QCOMPARE(dpr, qEnvironmentVariable("HORODISK_EXPECT_DPR").toDouble());
        QCOMPARE(s->pictureRatio(), dpr);
        QCOMPARE(s->image().size(), QSize(qRound(s->width() * dpr), qRound(s->height() * dpr)));
    }

    void columnAndAboutPanel_data() {
        QTest::addColumn<QSize>("client");
        QTest::newRow("design") << QSize();
        QTest::newRow("taller") << QSize(572, 700);
        QTest::newRow("wider") << QSize(1000, 390);
        QTest::newRow("as high as the about panel") << QSize(572, 417);
        // 35.7 mm high: Info gets exactly its minimum of 10 mm.
        QTest::newRow("Info at its minimum") << QSize(572, 135);
        QTest::newRow("too short for Info") << QSize(572, 100);
        QTest::newRow("lower than the shortest about panel") << QSize(572, 60);
        QTest::newRow("narrower than the about panel") << QSize(300, 390);
    }
    void columnAndAboutPanel() {
        QFETCH(QSize, client);
        auto form = ShownWindow();
        QVERIFY(form);
        if (client.isValid()) QVERIFY(ResizeClient(*form, client));
        QWidget* s = form->surface();
        const double w = PxToMm(s, s->width()), h = PxToMm(s, s->height());

        const QRect box = Find<QWidget>(form.get(), "DialogBox")->geometry();
        QVERIFY2(Near(box.x(), MmToPx(s, 1)) && Near(box.y(), MmToPx(s, 3)) &&
                     Near(box.width(), MmToPx(s, kDialogBoxWidthMm)) &&
                     Near(box.height(), MmToPx(s, 25.7)),
                 qPrintable(Rect(box)));

        const QRect info = Find<QWidget>(form.get(), "Info")->geometry();
        const double infoHeight = std::max(10.0, h - 30.7 - 1);
        const double infoWidth = ExpectedInfoWidth(w, h);
        QVERIFY2(Near(info.x(), MmToPx(s, kInfoLeftMm)) && Near(info.y(), MmToPx(s, 30.7)) &&
                     Near(info.width(), MmToPx(s, infoWidth)) &&
                     Near(info.height(), MmToPx(s, infoHeight)),
                 qPrintable(Rect(info) + QStringLiteral(" wanted width %1 mm, height %2 mm")
                                             .arg(infoWidth)
                                             .arg(infoHeight)));

        const QRect about = Find<QWidget>(form.get(), "CopyrightFrame(0)")->geometry();
        const double left = std::max(0.0, std::nearbyint((w - kAboutWidthMm) / 2));
        const double aboutHeight = std::max(kAboutShortestMm, std::min(kAboutHeightMm, h - 5));
        QVERIFY2(
            Near(about.x(), MmToPx(s, left)) && Near(about.y(), MmToPx(s, 5)) &&
                Near(about.width(), MmToPx(s, kAboutWidthMm)) &&
                Near(about.height(), MmToPx(s, aboutHeight)),
            qPrintable(
                Rect(about) +
                QStringLiteral(" wanted left %1 mm, height %2 mm").arg(left).arg(aboutHeight)));
    }

    // The boundary circle in the picture: right of the left column and touching the line
    // 1 mm below the top at the design size; as large as the room allows and centred in it
    // above.
    void boundaryCircle_data() {
        QTest::addColumn<QSize>("client");
        QTest::newRow("design") << QSize();
        QTest::newRow("taller") << QSize(572, 700);
        QTest::newRow("wider") << QSize(900, 390);
        QTest::newRow("larger") << QSize(900, 600);
    }
    void boundaryCircle() {
        QFETCH(QSize, client);
        auto form = ShownWindow();
        QVERIFY(form);
        if (client.isValid()) QVERIFY(ResizeClient(*form, client));
        QWidget* s = form->surface();
        const double w = PxToMm(s, s->width()), h = PxToMm(s, s->height());
        const double radius = ExpectedRadius(w, h);
        // Right of the panel at the design size; with room to spare, centred between the
        // log column and the right edge; too narrow for the height, centred in the height.
        const QRect info = Find<QWidget>(form.get(), "Info")->geometry();
        const double room = w - (kDialogBoxWidthMm + 3) - 2 * radius - 3;
        const double centred = (PxToMm(s, info.x() + info.width()) + w) / 2 - radius;
        const double left = room > 2 * 10 + 3 ? centred : kDialogBoxWidthMm + 3;
        const double top = 1 + (h - 5 - 2 * radius) / 2;
        const int cx = MmToPx(s, left + radius), cy = MmToPx(s, top + radius);

        const auto [x0, x1] = LitRange(*form, true, cy, 0, s->width());
        QVERIFY2(Near(x0, MmToPx(s, left)) && Near(x1, MmToPx(s, left + 2 * radius)),
                 qPrintable(QStringLiteral("row lit from %1 to %2").arg(x0).arg(x1)));
        const auto [y0, y1] = LitRange(*form, false, cx, 0, s->height());
        QVERIFY2(Near(y0, MmToPx(s, top)) && Near(y1, MmToPx(s, top + 2 * radius)),
                 qPrintable(QStringLiteral("column lit from %1 to %2").arg(y0).arg(y1)));
    }

    // A window from the design size up to 4K: the disk as large as its room allows,
    // centred right of the log column and inside the client area; the log column as wide
    // as the rest, every line of a long log on one line.
    void wholeWindowUsed_data() {
        QTest::addColumn<QSize>("window");
        QTest::newRow("design") << QSize();
        QTest::newRow("1280 x 800") << QSize(1280, 800);
        QTest::newRow("1920 x 1080") << QSize(1920, 1080);
        QTest::newRow("3840 x 2160") << QSize(3840, 2160);
    }
    void wholeWindowUsed() {
        QFETCH(QSize, window);
        auto form = ShownWindow();
        QVERIFY(form);
        QVERIFY(CloseAboutPanel(*form));
        // The longest lines the tools write: plots far out at three-digit angles.
        QVERIFY(Choose(*form, "MenuPlotPointCoord"));
        auto* radiusBox = Find<QLineEdit>(form.get(), "DialogText(0)");
        auto* angleBox = Find<QLineEdit>(form.get(), "DialogText(2)");
        for (const char* angle : {"358.7", "247.2", "123.4", "300.9", "199.1", "288.8"}) {
            radiusBox->selectAll();
            QTest::keyClicks(radiusBox, "8.49");
            angleBox->selectAll();
            QTest::keyClicks(angleBox, angle);
            QTest::mouseClick(Find<QPushButton>(form.get(), "DialogBut(0)"), Qt::LeftButton);
        }
        auto* log = Find<QPlainTextEdit>(form.get(), "Info");
        QCOMPARE(log->document()->blockCount(), 7);  // six lines and the empty last one
        if (window.isValid()) {
            form->resize(window);
            QVERIFY(QTest::qWaitFor([&] { return form->size() == window; }));
            QVERIFY(QTest::qWaitFor([&] { return log->width() > MmToPx(log, kInfoWidthMm); }));
        }
        QWidget* s = form->surface();
        const double w = PxToMm(s, s->width()), h = PxToMm(s, s->height());
        const DrawConstants& dc = form->engine().view().dc;
        const double r = dc.DiskRadius;
        QVERIFY(std::abs(r - ExpectedRadius(w, h)) < 1e-9);
        // The boundary in the picture: inside the client area and right of the log.
        const int cy = MmToPx(s, dc.DiskTop + r);
        const auto [x0, x1] = LitRange(*form, true, cy, 0, s->width());
        const int cx = (x0 + x1) / 2;
        const auto [y0, y1] = LitRange(*form, false, cx, 0, s->height());
        QVERIFY2(
            Near(x1 - x0, MmToPx(s, 2 * r)) && Near(y1 - y0, MmToPx(s, 2 * r)),
            qPrintable(QStringLiteral("boundary %1..%2 x %3..%4").arg(x0).arg(x1).arg(y0).arg(y1)));
        const int logRight = log->geometry().right() + 1;
        QVERIFY(x0 > logRight && x1 < s->width() && y0 >= 0 && y1 < s->height());
        QVERIFY(std::abs(dc.DiskTop - 1) < 1e-9);  // as large as the height allows
        if (!window.isValid()) {
            QCOMPARE(x0, MmToPx(s, kDialogBoxWidthMm + 3));
        } else {
            // Centred between the log column and the right edge.
            const int leftGap = x0 - logRight, rightGap = s->width() - 1 - x1;
            QVERIFY2(std::abs(leftGap - rightGap) <= 2,
                     qPrintable(QStringLiteral("gaps %1 and %2 px").arg(leftGap).arg(rightGap)));
            QVERIFY(log->width() > MmToPx(s, kInfoWidthMm + 50));
            QCOMPARE(WrappedLogLine(log), QString());
        }
        QCOMPARE(PictureMismatch(*form), QString());
    }

    // The colour legend at the top-left corner, under the drawing, after every clear.
    void colourLegend_data() {
        QTest::addColumn<QString>("before");
        QTest::newRow("at start") << QString();
        QTest::newRow("after File > New") << QStringLiteral("MenuNew");
        QTest::newRow("after View > Color") << QStringLiteral("MenuColor");
    }
    void colourLegend() {
        QFETCH(QString, before);
        static const QRgb swatches[] = {
            0xFF0000, 0xFF6400, 0xFFAA00, 0xFFD200, 0xFFE100, 0xFFFF00, 0xE1FF00,
            0xC8FF00, 0x96FF00, 0x00FF00, 0x00FF64, 0x00FFAA, 0x00FFD2, 0x00FFDF,
            0x00FFFF, 0x00E1FF, 0x00D2FF, 0x00B4FF, 0x0000FF,
        };
        auto form = ShownWindow();
        QVERIFY(form);
        if (!before.isEmpty()) QVERIFY(Choose(*form, before.toLatin1().constData()));
        for (int i = 0; i < 19; ++i) {
            const int x = 21 + 7 * i;
            for (QPoint p : {QPoint(x, 2), QPoint(x + 4, 13), QPoint(x + 2, 7)})
                QCOMPARE(PictureColor(*form, p).rgb() & 0xFFFFFF, swatches[i]);
            // The two black columns between swatches, and the black rows above them.
            QCOMPARE(PictureColor(*form, QPoint(x + 5, 7)), QColor(Qt::black));
            QCOMPARE(PictureColor(*form, QPoint(x + 6, 7)), QColor(Qt::black));
            QCOMPARE(PictureColor(*form, QPoint(x + 2, 1)), QColor(Qt::black));
        }
        for (QPoint p : {QPoint(0, 7), QPoint(20, 7), QPoint(152, 7), QPoint(10, 0)})
            QCOMPARE(PictureColor(*form, p), QColor(Qt::black));
    }
};

QTEST_MAIN(LayoutTest)
#include "layout_test.moc"
