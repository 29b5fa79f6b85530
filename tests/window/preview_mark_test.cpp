// The preview with the mouse on the desktop: while the second point of a segment, an
// infinite line or a circle is chosen, the object follows the pointer in the mark colour;
// after the second click or Esc no trace of it is left, and the picture is a full redraw.
#include <QtTest>
#include <cmath>

#include "qt/qt_colors.h"
#include "view/model_image.h"
#include "view/model_layout.h"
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

// Whether the shown preview's stroke in panel k passes within 1 mm of a widget position,
// as a later preview may cross where an earlier one was.
bool NearPreview(Form1& form, int k, QPoint px) {
    ImageCurve c;
    ShapeImage(form.engine().view().layout().panels[k], *form.engine().view().preview(), c);
    const XY mm{PxToMm(form.surface(), px.x()), PxToMm(form.surface(), px.y())};
    for (const XY& p : c.points)
        if (std::hypot(p.x - mm.x, p.y - mm.y) < 1) return true;
    return false;
}

}  // namespace

class PreviewMarkTest : public QObject {
    Q_OBJECT
  private slots:
    void followsThePointer_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<bool>("escape");    // ended by Esc, else by the second click
        QTest::addColumn<QString>("model");  // the View > Model item, none for the disk
        QTest::addColumn<bool>("both");      // Show Both
        QTest::newRow("segment, clicked") << "MenuDrawLineEndpoints" << false << "" << false;
        QTest::newRow("segment, Esc") << "MenuDrawLineEndpoints" << true << "" << false;
        QTest::newRow("infinite line, clicked") << "MenuDrawInfiniteLine" << false << "" << false;
        QTest::newRow("circle, clicked") << "MenuDrawCircle" << false << "" << false;
        QTest::newRow("circle, Esc") << "MenuDrawCircle" << true << "" << false;
        QTest::newRow("segment, Klein, clicked")
            << "MenuDrawLineEndpoints" << false << "MenuModelKlein" << false;
        QTest::newRow("circle, Klein, Esc")
            << "MenuDrawCircle" << true << "MenuModelKlein" << false;
        QTest::newRow("infinite line, half-plane, Esc")
            << "MenuDrawInfiniteLine" << true << "MenuModelHalfPlane" << false;
        QTest::newRow("circle, half-plane, clicked")
            << "MenuDrawCircle" << false << "MenuModelHalfPlane" << false;
        QTest::newRow("segment, both with Klein, Esc")
            << "MenuDrawLineEndpoints" << true << "MenuModelKlein" << true;
        QTest::newRow("circle, both with the half-plane, clicked")
            << "MenuDrawCircle" << false << "MenuModelHalfPlane" << true;
    }
    void followsThePointer() {
        QFETCH(QString, menu);
        QFETCH(bool, escape);
        QFETCH(QString, model);
        QFETCH(bool, both);
        auto form = ShownWindow();
        QVERIFY(form);
        QVERIFY(CloseAboutPanel(*form));
        QWidget* s = form->surface();
        if (!model.isEmpty()) QVERIFY(Choose(*form, qPrintable(model)));
        if (both) QVERIFY(Choose(*form, "MenuModelSideBySide"));
        const ModelLayout& layout = form->engine().view().layout();
        QCOMPARE(layout.count, both ? 2 : 1);
        // A disk point where a panel shows it; the pointer goes to the last panel's.
        const auto inPanel = [&](int k, XY z) {
            const XY mm = layout.panels[k].MmFromDisk(z);
            return QPoint(MmToPx(s, mm.x), MmToPx(s, mm.y));
        };
        const auto at = [&](double x, double y) { return inPanel(layout.count - 1, {x, y}); };
        QVERIFY(Choose(*form, qPrintable(menu)));
        const QPoint first = at(-0.4, -0.2);
        QTest::mouseMove(s, first);
        QTest::mouseClick(s, Qt::LeftButton, {}, first);
        const int pointMark = MarkPixels(*form);  // the first point's, if marked

        QList<QPoint> previous;
        for (const QPointF q : {QPointF(0.3, 0.2), QPointF(0.1, -0.6), QPointF(-0.2, 0.5)}) {
            QTest::mouseMove(s, at(q.x(), q.y()));
            QVERIFY(form->engine().view().preview());
            for (int k = 0; k < previous.size(); ++k)
                if (layout.Plain() || !NearPreview(*form, k, previous[k]))
                    QCOMPARE(PictureColor(*form, previous[k]).rgb() & 0xFFFFFF, 0u);  // gone
            previous.clear();
            const XY mid = MiddleOfPreview(*form);
            for (int k = 0; k < layout.count; ++k) {
                const QPoint p = inPanel(k, mid);
                QCOMPARE(PictureColor(*form, p),
                         ToQColor(form->engine().view().colors.HighlightColor));
                previous.push_back(p);
            }
            QVERIFY(MarkPixels(*form) > pointMark + 10 * layout.count);
            QCOMPARE(PictureMismatch(*form), QString());
        }

        const int objects = form->engine().tables().CountObjects();
        if (escape) {
            QTest::keyClick(form.get(), Qt::Key_Escape);
            QCOMPARE(form->engine().tables().CountObjects(), objects);
        } else {
            const QPoint second = at(0.5, 0.1);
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
