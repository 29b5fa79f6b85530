// The preview with the mouse on the desktop: while the second point of a segment, an
// infinite line or a circle is chosen, the object follows the pointer in the mark colour;
// after the second click or Esc no trace of it is left, and the picture is a full redraw.
#include <QtTest>
#include <cmath>

#include "qt/qt_colors.h"
#include "view/renderer.h"
#include "window_test_support.h"

using namespace horodisk;
using namespace horodisk::test;

namespace {

// The preview's pixels: the picture's pixels in the mark colour.
int MarkPixels(Form1& form) {
    const QRgb mark = ToQColor(form.engine().view().colors.HighlightColor).rgb() & 0xFFFFFF;
    const QImage& img = form.surface()->image();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) == mark) ++n;
    return n;
}

// A model point half-way along the shown preview's stroke.
XY MiddleOfPreview(Form1& form) {
    const StoredObject& o = *form.engine().view().preview();
    const double a = o.IsCircle() ? 0.3 : (o.alpha + o.beta) / 2;
    return {o.xo + o.rr * std::cos(a), o.yo + o.rr * std::sin(a)};
}

}  // namespace

class PreviewMarkTest : public QObject {
    Q_OBJECT
  private slots:
    void followsThePointer_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<bool>("escape");  // ended by Esc, else by the second click
        QTest::newRow("segment, clicked") << "MenuDrawLineEndpoints" << false;
        QTest::newRow("segment, Esc") << "MenuDrawLineEndpoints" << true;
        QTest::newRow("infinite line, clicked") << "MenuDrawInfiniteLine" << false;
        QTest::newRow("circle, clicked") << "MenuDrawCircle" << false;
        QTest::newRow("circle, Esc") << "MenuDrawCircle" << true;
    }
    void followsThePointer() {
        QFETCH(QString, menu);
        QFETCH(bool, escape);
        auto form = ShownWindow();
        QVERIFY(form);
        QVERIFY(CloseAboutPanel(*form));
        QWidget* s = form->surface();
        QVERIFY(Choose(*form, qPrintable(menu)));
        const QPoint first = ModelToPx(*form, -0.4, -0.2);
        QTest::mouseMove(s, first);
        QTest::mouseClick(s, Qt::LeftButton, {}, first);
        const int pointMark = MarkPixels(*form);  // the first point's, if marked

        QPoint previous;
        for (const QPointF q : {QPointF(0.3, 0.2), QPointF(0.1, -0.6), QPointF(-0.2, 0.5)}) {
            QTest::mouseMove(s, ModelToPx(*form, q.x(), q.y()));
            QVERIFY(form->engine().view().preview());
            const XY mid = MiddleOfPreview(*form);
            const QPoint at = ModelToPx(*form, mid.x, mid.y);
            QCOMPARE(PictureColor(*form, at),
                     ToQColor(form->engine().view().colors.HighlightColor));
            if (!previous.isNull())
                QCOMPARE(PictureColor(*form, previous).rgb() & 0xFFFFFF, 0u);  // gone from there
            previous = at;
            QVERIFY(MarkPixels(*form) > pointMark + 10);
            QCOMPARE(PictureMismatch(*form), QString());
        }

        const int objects = form->engine().tables().CountObjects();
        if (escape) {
            QTest::keyClick(form.get(), Qt::Key_Escape);
            QCOMPARE(form->engine().tables().CountObjects(), objects);
        } else {
            const QPoint second = ModelToPx(*form, 0.5, 0.1);
            QTest::mouseMove(s, second);
            QTest::mouseClick(s, Qt::LeftButton, {}, second);
            QCOMPARE(form->engine().tables().CountObjects(), objects + 1);
        }
        QVERIFY(!form->engine().view().preview());
        if (escape) QCOMPARE(MarkPixels(*form), 0);
        QCOMPARE(PictureMismatch(*form), QString());
    }
};

QTEST_MAIN(PreviewMarkTest)
#include "preview_mark_test.moc"
