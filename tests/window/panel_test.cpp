// The instruction panel through the real widgets: menu, typing, Enter, the mouse on
// the drawing surface, the panel's buttons.
#include <QApplication>
#include <QBitmap>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <cmath>

#include "app/qt_host.h"
#include "tools/tool_table.h"
#include "message_boxes.h"
#include "window_test_support.h"

using namespace horodisk;
using namespace horodisk::test;

namespace {

QString InfoText(Form1& form) {
    return Find<QPlainTextEdit>(&form, "Info")->toPlainText();
}
QString LabelText(Form1& form, const char* name) {
    return Find<QLabel>(&form, name)->text();
}

// Replaces a box's text as the user does: select all, type.
void TypeInto(QLineEdit* edit, const QString& text) {
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

// Every panel control named here, for the visibility checks.
const char* const kPanelControls[] = {"DialogLab(0)",  "DialogLab(1)",  "DialogLab(2)",
                                      "DialogText(0)", "DialogText(1)", "DialogText(2)",
                                      "DialogBut(0)",  "DialogBut(1)"};

// The number after a read-out's caption ("Radius: 1.23" gives 1.23), NaN when the
// text does not have that form.
double ReadOut(const QString& text, const QString& caption, const QString& suffix = {}) {
    if (!text.startsWith(caption) || !text.endsWith(suffix)) return std::nan("");
    bool ok = false;
    const double v =
        text.mid(caption.size(), text.size() - caption.size() - suffix.size()).toDouble(&ok);
    return ok ? v : std::nan("");
}

// How a label's text overflows the label as the label draws it (word-wrapped, in the
// label's font on its screen); empty when all of it shows.
QString Overflow(const QLabel* label) {
    const QRect box = label->contentsRect();
    const QFontMetrics fm(label->font(), label);
    const QRect need = fm.boundingRect(QRect(0, 0, box.width(), 1 << 20),
                                       Qt::TextWordWrap | label->alignment(), label->text());
    if (need.width() <= box.width() && need.height() <= box.height()) return {};
    return QStringLiteral("%1 \"%2\" needs %3 x %4 px of its %5 x %6 (%7, %8 pt)")
        .arg(label->objectName(), label->text())
        .arg(need.width())
        .arg(need.height())
        .arg(box.width())
        .arg(box.height())
        .arg(QFontInfo(label->font()).family())
        .arg(label->font().pointSizeF());
}

// Rows of ink a label would draw below its own height: its text rendered at the
// screen's pixel ratio by a copy of the label four times as high.
int InkRowsBelow(const QLabel* label) {
    QLabel copy;
    copy.setTextFormat(Qt::PlainText);
    copy.setWordWrap(true);
    copy.setAlignment(label->alignment());
    copy.setFont(label->font());
    copy.setPalette(label->palette());
    copy.setAutoFillBackground(true);
    copy.setText(label->text());
    copy.resize(label->width(), label->height() * 4);
    const QImage image = copy.grab().toImage();
    const QRgb paper = copy.palette().color(QPalette::Window).rgb();
    int rows = 0;
    for (int y = qRound(label->height() * image.devicePixelRatio()); y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != paper) {
                ++rows;
                break;
            }
    }
    return rows;
}

// The lines of a multi-line box that its width wraps.
QStringList WrappedLines(const QPlainTextEdit* edit) {
    QStringList wrapped;
    for (QTextBlock b = edit->document()->begin(); b.isValid(); b = b.next())
        if (b.layout() && b.layout()->lineCount() > 1) wrapped << b.text();
    return wrapped;
}

}  // namespace

class PanelTest : public QObject {
    Q_OBJECT

    // File > New on a changed sketch asks first; these tests give the sketch up, as No does.
    test::SaveChangesAnswerer discard_;
  private slots:
    // Enter presses OK from the text boxes and from the drawing surface.
    void plotByCoordinatesWithEnter_data() {
        QTest::addColumn<QString>("radius");
        QTest::addColumn<QString>("angle");
        QTest::addColumn<QString>("enterIn");
        QTest::addColumn<QString>("log");
        QTest::newRow("Enter in the angle box")
            << "1"
            << "0"
            << "DialogText(2)" << QStringLiteral("Plot A      r=1.00, a=0\u00b0\n");
        QTest::newRow("Enter in the radius box")
            << "2.5"
            << "90"
            << "DialogText(0)" << QStringLiteral("Plot A      r=2.50, a=90\u00b0\n");
        QTest::newRow("Enter on the drawing surface")
            << "0.5"
            << "-90"
            << "surface" << QStringLiteral("Plot A      r=0.50, a=270\u00b0\n");
        QTest::newRow("Enter in the log")
            << "1"
            << "180"
            << "Info" << QStringLiteral("Plot A      r=1.00, a=180\u00b0\n");
        // Out of range: nothing plotted, the boxes keep the text for correction.
        QTest::newRow("radius beyond 8.5") << "8.51"
                                           << "0"
                                           << "DialogText(2)" << QString();
    }
    void plotByCoordinatesWithEnter() {
        QFETCH(QString, radius);
        QFETCH(QString, angle);
        QFETCH(QString, enterIn);
        QFETCH(QString, log);
        auto form = ShownWindow();
        QVERIFY(form);
        QVERIFY(Choose(*form, "MenuPlotPointCoord"));
        auto* radiusBox = Find<QLineEdit>(form.get(), "DialogText(0)");
        auto* angleBox = Find<QLineEdit>(form.get(), "DialogText(2)");
        QVERIFY(radiusBox->isVisible() && angleBox->isVisible());
        QCOMPARE(radiusBox->text(), QStringLiteral("1.00"));
        QCOMPARE(angleBox->text(), QStringLiteral("0"));
        QCOMPARE(Find<QGroupBox>(form.get(), "DialogBox")->title(), QStringLiteral("Plot Point"));

        TypeInto(radiusBox, radius);
        TypeInto(angleBox, angle);
        QCOMPARE(QString::fromStdString(form->engine().ui().panel.DialogText[0].Text), radius);
        QCOMPARE(QString::fromStdString(form->engine().ui().panel.DialogText[2].Text), angle);
        QWidget* target = enterIn == "surface" ? static_cast<QWidget*>(form->surface())
                                               : Find<QWidget>(form.get(), qPrintable(enterIn));
        QTest::keyClick(target, Qt::Key_Return);

        QCOMPARE(InfoText(*form), log);
        QCOMPARE(radiusBox->text(), radius);
        QCOMPARE(angleBox->text(), angle);
    }

    // Every tool's texts show whole at the design size: each label's word-wrapped text
    // fits the label, in the font the label draws with, measured on the screen it is on.
    void instructionsFit_data() {
        QTest::addColumn<QString>("menuItem");
        for (const ToolRow& tool : ToolTable())
            QTest::newRow(tool.menuItem) << QString::fromLatin1(tool.menuItem);
        QCOMPARE(ToolTable().size(), std::size_t{17});
    }
    void instructionsFit() {
        QFETCH(QString, menuItem);
        auto form = ShownWindow();
        QVERIFY(form);
        QVERIFY(Choose(*form, qPrintable(menuItem)));
        int measured = 0;
        for (const char* name : {"DialogLab(0)", "DialogLab(1)", "DialogLab(2)"}) {
            auto* label = Find<QLabel>(form.get(), name);
            if (label->isHidden() || label->text().isEmpty()) continue;
            ++measured;
            // Never larger than the panel's 8.25 points nor too small to read, and bold
            // like the panel.
            const double points = label->font().pointSizeF();
            QVERIFY2(points <= 8.25 && points >= 7, qPrintable(QString::number(points)));
            QVERIFY2(label->font().bold(), name);
            const QString overflow = Overflow(label);
            QVERIFY2(overflow.isEmpty(), qPrintable(overflow));
            QCOMPARE(InkRowsBelow(label), 0);
        }
        // The length tool's instructions are six fixed lines in a scrolling box: each
        // keeps to one line.
        auto* fixed = Find<QPlainTextEdit>(form.get(), "DialogText(1)");
        if (!fixed->isHidden()) {
            ++measured;
            QVERIFY(fixed->font().pointSizeF() <= 8.25 && fixed->font().pointSizeF() >= 7);
            QTRY_VERIFY(fixed->document()->blockCount() >= 6);
            const QStringList wrapped = WrappedLines(fixed);
            QVERIFY2(wrapped.isEmpty(), qPrintable(wrapped.join(" | ")));
        }
        QVERIFY(measured > 0);
    }

    // Typing keeps the user's cursor: mirroring does not set the text back.
    void typingKeepsTheCursor() {
        auto form = ShownWindow();
        QVERIFY(form);
        QVERIFY(Choose(*form, "MenuPlotPointCoord"));
        auto* box = Find<QLineEdit>(form.get(), "DialogText(0)");
        box->setCursorPosition(1);  // "1|.00"
        QTest::keyClicks(box, "5");
        QCOMPARE(box->text(), QStringLiteral("15.00"));
        QCOMPARE(box->cursorPosition(), 2);
        QCOMPARE(form->engine().ui().panel.DialogText[0].Text, std::string("15.00"));
    }

    void plotByMouse() {
        auto form = ShownWindow();
        QVERIFY(form);
        QVERIFY(CloseAboutPanel(*form));
        QVERIFY(Choose(*form, "MenuPlotPointMouse"));
        DrawingSurface* s = form->surface();

        // Outside the boundary circle: the placeholders.
        QTest::mouseMove(s, QPoint(s->width() - 3, ModelToPx(*form, 0, 0).y()));
        QCOMPARE(LabelText(*form, "DialogLab(1)"), QStringLiteral("Radius: x.xx"));
        QCOMPARE(LabelText(*form, "DialogLab(2)"), QStringLiteral("Angle: xxx"));

        // At hyperbolic distance 1, angle 45 degrees (within a pixel's error).
        const double r = std::tanh(0.5), a = 3.141592654 / 4;
        const QPoint at = ModelToPx(*form, r * std::cos(a), r * std::sin(a));
        QTest::mouseMove(s, at);
        const double radius = ReadOut(LabelText(*form, "DialogLab(1)"), "Radius: ");
        const double degrees = ReadOut(LabelText(*form, "DialogLab(2)"), "Angle: ", "\u00b0");
        QVERIFY2(std::abs(radius - 1) <= 0.02, qPrintable(LabelText(*form, "DialogLab(1)")));
        QVERIFY2(std::abs(degrees - 45) <= 1, qPrintable(LabelText(*form, "DialogLab(2)")));

        // A left click plots a point there; other buttons do not.
        QTest::mouseClick(s, Qt::RightButton, {}, at);
        QCOMPARE(InfoText(*form), QString());
        QTest::mouseClick(s, Qt::LeftButton, {}, at);
        const QString line = InfoText(*form);
        QVERIFY2(line.startsWith("Plot A      r=") && line.endsWith("\n") && line.count('\n') == 1,
                 qPrintable(line));
        QVERIFY(form->engine().tables().FirstPoint != kNone);
        // Its 0.5 mm circle is in the picture.
        bool drawn = false;
        for (int dx = -3; dx <= 3; ++dx)
            for (int dy = -3; dy <= 3; ++dy)
                drawn = drawn || PictureColor(*form, at + QPoint(dx, dy)) == Qt::white;
        QVERIFY(drawn);
        // The point and its label are drawn without antialiasing: only whole pixels of
        // the pen colour, so that painting them again in black erases them.
        int lit = 0;
        for (int dx = -4; dx < 30; ++dx)
            for (int dy = -4; dy < 24; ++dy) {
                const QColor c = PictureColor(*form, at + QPoint(dx, dy));
                QVERIFY2(c == Qt::white || c == Qt::black, qPrintable(c.name()));
                lit += c == Qt::white;
            }
        QVERIFY(lit > 20);
    }

    // The cross-hair inside the usable disk, the arrow outside it, the hourglass over
    // every window while the engine asks for it.
    void pointerShapes() {
        auto form = ShownWindow();
        QVERIFY(form);
        QVERIFY(CloseAboutPanel(*form));
        QVERIFY(Choose(*form, "MenuPlotPointMouse"));
        DrawingSurface* s = form->surface();
        QTest::mouseMove(s, ModelToPx(*form, 0.3, -0.2));
        const QCursor cross = s->cursor();
        QCOMPARE(cross.shape(), Qt::BitmapCursor);
        QCOMPARE(cross.hotSpot(), QPoint(15, 15));
        const QImage bitmap = cross.bitmap().toImage(), mask = cross.mask().toImage();
        QCOMPARE(bitmap.size(), QSize(32, 32));
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const bool line = (x == 15 && y >= 6 && y <= 24) || (y == 15 && x >= 6 && x <= 24);
                // Either bit set marks a line pixel; neither is transparent.
                const bool set = bitmap.pixelIndex(x, y) != bitmap.pixelIndex(0, 0) ||
                                 mask.pixelIndex(x, y) != mask.pixelIndex(0, 0);
                QVERIFY2(set == line, qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
            }
        QTest::mouseMove(s, QPoint(s->width() - 3, ModelToPx(*form, 0, 0).y()));
        QCOMPARE(s->cursor().shape(), Qt::ArrowCursor);

        form->host().SetPointer(Pointer::Hourglass);
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        form->host().SetPointer(Pointer::Default);
        QVERIFY(!QApplication::overrideCursor());
    }

    // A mouse move that marks a point repaints only around it.
    void hoverRepaintsLittle() {
        auto form = ShownWindow();
        QVERIFY(form);
        QVERIFY(CloseAboutPanel(*form));
        QVERIFY(Choose(*form, "MenuPlotPointMouse"));
        DrawingSurface* s = form->surface();
        const QPoint at = ModelToPx(*form, 0.2, 0.1);
        QTest::mouseMove(s, at);
        QTest::mouseClick(s, Qt::LeftButton, {}, at);
        QVERIFY(Choose(*form, "MenuMeasureDistance"));
        QTest::mouseMove(s, at + QPoint(40, 40));
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QCoreApplication::processEvents();

        PaintSpy spy(s);
        const QRegion& painted = spy.painted;
        QTest::mouseMove(s, at);
        QTRY_VERIFY(!painted.isEmpty());
        const QRect r = painted.boundingRect();
        QVERIFY2(r.contains(at) && r.width() < 40 && r.height() < 40,
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(r.x())
                                .arg(r.y())
                                .arg(r.width())
                                .arg(r.height())));
    }

    void cancelReturnsToIdle() {
        auto form = ShownWindow();
        QVERIFY(form);
        QVERIFY(CloseAboutPanel(*form));
        QVERIFY(Choose(*form, "MenuPlotPointMouse"));
        DrawingSurface* s = form->surface();
        const QPoint first = ModelToPx(*form, 0.1, 0.1), second = ModelToPx(*form, -0.3, 0.2);
        QTest::mouseMove(s, first);
        QTest::mouseClick(s, Qt::LeftButton, {}, first);
        const QString plotted = InfoText(*form);
        QCOMPARE(plotted.count('\n'), 1);

        auto* cancel = Find<QPushButton>(form.get(), "DialogBut(1)");
        QVERIFY(cancel->isVisible());
        QTest::mouseClick(cancel, Qt::LeftButton);
        for (const char* name : kPanelControls)
            QVERIFY2(Find<QWidget>(form.get(), name)->isHidden(), name);
        QCOMPARE(Find<QGroupBox>(form.get(), "DialogBox")->title(), QString());
        // Idle: clicks on the disk plot nothing and Enter presses nothing.
        QTest::mouseMove(s, second);
        QTest::mouseClick(s, Qt::LeftButton, {}, second);
        QTest::keyClick(s, Qt::Key_Return);
        QCOMPARE(InfoText(*form), plotted);
    }

    // The log shows the engine's lines and starts afresh after File > New.
    void logFollowsTheEngine() {
        auto form = ShownWindow();
        QVERIFY(form);
        QVERIFY(Choose(*form, "MenuPlotPointCoord"));
        auto* ok = Find<QPushButton>(form.get(), "DialogBut(0)");
        auto* angleBox = Find<QLineEdit>(form.get(), "DialogText(2)");
        QTest::mouseClick(ok, Qt::LeftButton);
        TypeInto(angleBox, "180");
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(
            InfoText(*form),
            QStringLiteral("Plot A      r=1.00, a=0\u00b0\nPlot B      r=1.00, a=180\u00b0\n"));
        QVERIFY(Choose(*form, "MenuNew"));
        QCOMPARE(InfoText(*form), QString());
        QVERIFY(Choose(*form, "MenuPlotPointCoord"));
        QTest::mouseClick(ok, Qt::LeftButton);
        QVERIFY(InfoText(*form).startsWith("Plot A "));
    }
};

QTEST_MAIN(PanelTest)
#include "panel_test.moc"
