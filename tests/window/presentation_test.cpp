// The presentation view on the real window at two sizes (and, as window-hidpi, at pixel
// ratio 2): lines 1/400 of the disk's diameter wide and never below a pixel, labels 1/40 of
// it, strokes anti-aliased; off again, the picture is the ordinary view's to the pixel.
#include <QtTest>

#include "window_test_support.h"

using namespace horodisk;
using namespace horodisk::test;

namespace {

// The ordinary label's em, in millimetres (8 points).
constexpr double kLabelEmMm = 8 * 25.4 / 72;

struct Measured {
    double lineInk;     // device pixels of full ink across the segment
    int partialPixels;  // pixels of the segment only partly covered
    int capHeight;      // device pixels from the top of the label "A" to its foot
};

class PresentationTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Form1> form_;
    Engine& E() { return form_->engine(); }
    void Click(double x, double y) {
        QTest::mouseMove(form_->surface(), ModelToPx(*form_, x, y));
        QTest::mouseClick(form_->surface(), Qt::LeftButton, {}, ModelToPx(*form_, x, y));
    }
    void Menu(const char* item) { QVERIFY(Choose(*form_, item)); }

    // A diameter from A to B: a straight horizontal stroke through the disk's centre. The
    // pointer stays on B: what is measured lies away from its mark.
    void DrawDiameter() {
        Menu("MenuDrawLineEndpoints");
        Click(-0.6, 0);
        Click(0.6, 0);
        QCOMPARE(E().tables().CountObjects(), 1);
    }

    Measured Measure() {
        const QImage& img = form_->surface()->image();
        const DrawConstants& dc = E().view().dc;
        const double kx = form_->surface()->devicePxPerMmX();
        const double ky = form_->surface()->devicePxPerMmY();
        Measured m{};
        // The column at model x = 0.3 crosses the segment (and the boundary far away).
        const int x = qFloor(dc.FNxx(0.3) * kx);
        const int y0 = qFloor(dc.FNyy(0) * ky);
        for (int y = y0 - 20; y <= y0 + 20; ++y) {
            const QRgb p = img.pixel(x, y);
            m.lineInk += qRed(p) / 255.0;
            m.partialPixels += qRed(p) > 0 && qRed(p) < 255;
        }
        // The label of A, in white: the segment's colour has no blue.
        const MarkSizes& s = E().view().sizes();
        const double ax = dc.FNxx(-0.6), ay = dc.FNyy(0);
        int top = -1, bottom = -1;
        for (int y = qFloor((ay + s.labelDy) * ky);
             y < qCeil((ay + s.labelDy + s.labelHeight) * ky); ++y)
            for (int i = qFloor((ax + s.labelDx) * kx);
                 i < qCeil((ax + s.labelDx + s.labelWidth) * kx); ++i)
                if (qBlue(img.pixel(i, y)) > 128) {
                    if (top < 0) top = y;
                    bottom = y;
                }
        m.capHeight = top < 0 ? 0 : bottom - top + 1;
        return m;
    }

  private slots:
    void init() {
        form_ = ShownWindow();
        QVERIFY(form_);
        QVERIFY(CloseAboutPanel(*form_));
    }
    void cleanup() { form_.reset(); }

    void widthsAndLabelsScaleWithTheDisk_data() {
        QTest::addColumn<QSize>("client");
        QTest::newRow("700 x 500") << QSize(700, 500);
        QTest::newRow("1200 x 900") << QSize(1200, 900);
    }
    void widthsAndLabelsScaleWithTheDisk() {
        QFETCH(QSize, client);
        QVERIFY(ResizeClient(*form_, client));
        DrawDiameter();
        const Measured ordinary = Measure();
        Menu("MenuPresentation");
        const Measured shown = Measure();

        const double d = 2 * E().view().dc.DiskRadius;  // mm
        const double kx = form_->surface()->devicePxPerMmX();
        const double ky = form_->surface()->devicePxPerMmY();
        const double line = std::max(1.0, d / 400 * kx);
        QVERIFY2(qAbs(shown.lineInk - line) <= 0.25 + 0.05 * line,
                 qPrintable(QStringLiteral("ink %1, line %2").arg(shown.lineInk).arg(line)));
        QVERIFY(shown.partialPixels > 0);  // anti-aliased
        QCOMPARE(ordinary.partialPixels, 0);
        // A capital is about 0.73 em of the sans-serif faces the system has.
        const double em = std::max(kLabelEmMm, d / 40) * ky;
        QVERIFY2(shown.capHeight >= 0.6 * em && shown.capHeight <= 0.85 * em,
                 qPrintable(QStringLiteral("cap %1 px, em %2 px").arg(shown.capHeight).arg(em)));
        QVERIFY(shown.capHeight >= ordinary.capHeight);
        QVERIFY(ordinary.capHeight > 0);

        // The whole picture is a full redraw's, and back in the ordinary view it is the
        // ordinary view's to the pixel.
        QCOMPARE(PictureMismatch(*form_), QString());
        const QImage presented = form_->surface()->image().copy();
        Menu("MenuPresentation");
        const QImage back = form_->surface()->image().copy();
        Menu("MenuPresentation");
        Menu("MenuPresentation");
        QCOMPARE(form_->surface()->image(), back);
        QVERIFY(presented != back);
        QCOMPARE(Measure().lineInk, ordinary.lineInk);
        QCOMPARE(Measure().capHeight, ordinary.capHeight);
    }

    // Labels of the larger disk are larger in proportion to it; the ordinary view's are not.
    void labelsFollowTheDiameter() {
        int caps[2] = {}, ordinary[2] = {};
        double diameters[2] = {};
        const QSize sizes[] = {{700, 500}, {1200, 900}};
        for (int k = 0; k < 2; ++k) {
            QVERIFY(ResizeClient(*form_, sizes[k]));
            if (k == 0) DrawDiameter();
            if (E().view().settings.Presentation) Menu("MenuPresentation");
            ordinary[k] = Measure().capHeight;
            Menu("MenuPresentation");
            caps[k] = Measure().capHeight;
            diameters[k] = 2 * E().view().dc.DiskRadius;
        }
        QCOMPARE(ordinary[0], ordinary[1]);
        const double grown = double(caps[1]) / caps[0];
        const double expected =
            std::max(kLabelEmMm, diameters[1] / 40) / std::max(kLabelEmMm, diameters[0] / 40);
        QVERIFY2(qAbs(grown - expected) <= 0.15 * expected,
                 qPrintable(QStringLiteral("grew %1, diameter %2").arg(grown).arg(expected)));
    }
};

}  // namespace

QTEST_MAIN(PresentationTest)
#include "presentation_test.moc"
