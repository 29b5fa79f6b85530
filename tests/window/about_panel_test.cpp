// The about panel: its fixed texts, fonts, colours and places, and when it shows.
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/caption_frame.h"
#include "window_test_support.h"

using namespace horodisk;
using namespace horodisk::test;

namespace {

QString TextOf(QWidget* w) {
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<QPushButton*>(w)) return b->text();
    return {};
}

QRect TwipsRect(QWidget* w, int left, int top, int width, int height) {
    auto px = [&](int twips) { return qRound(twips * w->logicalDpiX() / 1440.0); };
    return QRect(px(left), px(top), px(width), px(height));
}

// A child's rectangle in the coordinates of the drawing surface.
QRect OnSurface(Form1& form, QWidget* w) {
    return QRect(w->mapTo(form.surface(), QPoint(0, 0)), w->size());
}

QString Describe(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}  // namespace

class AboutPanelTest : public QObject {
    Q_OBJECT
  private slots:
    void controls_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("twips");
        QTest::addColumn<double>("points");
        QTest::addColumn<QColor>("color");
        QTest::newRow("CopyrightLab(6)")
            << "CopyrightLab(6)"
            << QStringLiteral(
                   "Straightedge and Compass Constructions in the Poincar\u00e9 Model of "
                   "Hyperbolic Geometry for use in High School and Undergraduate "
                   "Education.")
            << QRect(195, 450, 6780, 795) << 9.75 << QColor(128, 0, 128);
        QTest::newRow("CopyrightLab(0)")
            << "CopyrightLab(0)" << QStringLiteral("Horodisk - for Windows 3.x,  Version 4.2.1")
            << QRect(225, 1245, 5175, 255) << 8.25 << QColor(0, 128, 0);
        QTest::newRow("CopyrightText(1)")
            << "CopyrightText(1)" << QString() << QRect(165, 3555, 7110, 1950) << 8.25
            << QColor(Qt::black);
        QTest::newRow("CopyrigntBut(0)")
            << "CopyrigntBut(0)"
            << "OK" << QRect(2985, 5550, 1320, 315) << 9.75 << QColor();
    }
    void controls() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QRect, twips);
        QFETCH(double, points);
        QFETCH(QColor, color);
        // A client area the panel fits in keeps every control at its design place.
        auto shown = ShownWindow();
        QVERIFY(shown);
        QVERIFY(ResizeClient(*shown, QSize(572, 700)));
        Form1& form = *shown;
        auto* frame = Find<QWidget>(&form, "CopyrightFrame(0)");
        auto* w = frame->findChild<QWidget*>(name);
        QVERIFY(w);
        if (!text.isNull()) QCOMPARE(TextOf(w), text);
        QCOMPARE(w->geometry(), TwipsRect(w, twips.x(), twips.y(), twips.width(), twips.height()));
        QCOMPARE(w->font().pointSizeF(), points);
        QVERIFY(w->font().bold());
        if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) {
            QCOMPARE(edit->palette().color(QPalette::Text), color);
            QCOMPARE(edit->palette().color(QPalette::Base), QColor(Qt::white));
            QCOMPARE(edit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
            QVERIFY(edit->isReadOnly());
        } else if (color.isValid()) {
            QCOMPARE(w->palette().color(QPalette::WindowText), color);
        }
    }

    void frameAndNotice() {
        Form1 form;
        auto* frame = Find<CaptionFrame>(&form, "CopyrightFrame(0)");
        QVERIFY(frame);
        QCOMPARE(frame->title(), QStringLiteral("Horodisk"));
        QCOMPARE(frame->font().pointSizeF(), 24.0);
        QVERIFY(frame->font().bold());
        QCOMPARE(frame->foreColor(), QColor(128, 0, 128));
        QCOMPARE(frame->backColor(), QColor(192, 192, 192));
        // The notice is the engine's text, its CRLF line breaks shown as lines.
        const std::string& notice = form.engine().CopyrightText();
        QVERIFY(!notice.empty());
        QString expected = QString::fromStdString(notice);
        expected.replace("\r\n", "\n");
        QCOMPARE(Find<QPlainTextEdit>(&form, "CopyrightText(1)")->toPlainText(), expected);
    }

    // Whatever the client height, OK lies inside the client area, uncovered, and a
    // click there through the window hides the panel; the notice box gives up the
    // height and stays between the version line and OK.
    void okStaysInTheClientArea_data() {
        QTest::addColumn<int>("height");  // of the client area, pixels; 0: the design size
        QTest::addColumn<bool>("shortened");
        QTest::newRow("design size") << 0 << true;
        QTest::newRow("tall enough") << 700 << false;
        QTest::newRow("notice shortened") << 410 << true;
        QTest::newRow("notice moved up") << 300 << true;
        QTest::newRow("notice at its highest") << 200 << true;
        QTest::newRow("notice gone") << 110 << true;
        QTest::newRow("shortest panel") << 80 << true;
    }
    void okStaysInTheClientArea() {
        QFETCH(int, height);
        QFETCH(bool, shortened);
        auto form = ShownWindow();
        QVERIFY(form);
        if (height) QVERIFY(ResizeClient(*form, QSize(572, height)));
        const QRect client = form->surface()->rect();
        auto* frame = Find<QWidget>(form.get(), "CopyrightFrame(0)");
        auto* ok = Find<QPushButton>(form.get(), "CopyrigntBut(0)");
        auto* notice = Find<QPlainTextEdit>(form.get(), "CopyrightText(1)");
        auto* version = Find<QWidget>(form.get(), "CopyrightLab(0)");
        const QRect designFrame = TwipsRect(frame, 0, 0, 7395, 5955);
        QCOMPARE(frame->height() < designFrame.height(), shortened);
        QVERIFY2(client.contains(OnSurface(*form, frame)), qPrintable(Describe(frame->geometry())));
        QVERIFY2(client.contains(OnSurface(*form, ok)), qPrintable(Describe(ok->geometry())));
        // OK keeps its distance from the frame's bottom edge and its size.
        const QRect designOk = TwipsRect(ok, 2985, 5550, 1320, 315);
        QCOMPARE(ok->size(), designOk.size());
        QVERIFY(std::abs((frame->height() - ok->geometry().bottom()) -
                         (designFrame.height() - designOk.bottom())) <= 1);
        if (notice->isVisible()) {
            const QRect n = notice->geometry();
            QVERIFY2(n.top() > version->geometry().bottom() && n.bottom() < ok->y(),
                     qPrintable(Describe(n)));
            QVERIFY(n.height() >= TwipsRect(notice, 0, 0, 0, 300).height());
            QVERIFY(!notice->toPlainText().isEmpty());
        } else {
            QVERIFY(shortened);
        }
        // Nothing covers OK: the window's own hit test finds it.
        const QPoint centre = ok->mapTo(form.get(), ok->rect().center());
        QCOMPARE(form->childAt(centre), static_cast<QWidget*>(ok));
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, centre);
        QTRY_VERIFY(frame->isHidden());
        QVERIFY(!form->engine().layout().CopyrightVisible);
        // A taller window gives the panel its design height back.
        QVERIFY(Choose(*form, "MenuAbout"));
        QVERIFY(ResizeClient(*form, QSize(572, 700)));
        QCOMPARE(frame->size(), designFrame.size());
        QCOMPARE(ok->geometry(), designOk);
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->geometry(), TwipsRect(notice, 165, 3555, 7110, 1950));
    }

    // Escape puts the panel away like OK, wherever the keyboard focus is.
    void escapeHides_data() {
        QTest::addColumn<QString>("focus");
        QTest::newRow("drawing surface") << QString();
        QTest::newRow("OK button") << "CopyrigntBut(0)";
        QTest::newRow("notice box") << "CopyrightText(1)";
        QTest::newRow("log") << "Info";
    }
    void escapeHides() {
        QFETCH(QString, focus);
        auto form = ShownWindow();
        QVERIFY(form);
        QWidget* target = focus.isEmpty() ? static_cast<QWidget*>(form->surface())
                                          : Find<QWidget>(form.get(), qPrintable(focus));
        QVERIFY(target);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
        QVERIFY(Find<QWidget>(form.get(), "CopyrightFrame(0)")->isHidden());
        QVERIFY(!form->engine().layout().CopyrightVisible);
    }

    // Shown at start, hidden by OK (the drawing under it repainted), shown again by
    // Help > About, which leaves a shown panel as it is.
    void visibility() {
        auto form = ShownWindow();
        QVERIFY(form);
        auto* frame = Find<QWidget>(form.get(), "CopyrightFrame(0)");
        const QString notice = Find<QPlainTextEdit>(form.get(), "CopyrightText(1)")->toPlainText();
        QVERIFY(frame->isVisible());
        QVERIFY(Choose(*form, "MenuAbout"));
        QVERIFY(frame->isVisible());

        // A stray mark under the panel: only the repaint that OK brings removes it.
        const QPoint under = frame->geometry().center();
        DrawingSurface* s = form->surface();
        s->SetForeColor(RGB(255, 0, 0));
        s->PSet(PxToMm(s, under.x() + 0.5), PxToMm(s, under.y() + 0.5));
        QCOMPARE(PictureColor(*form, under), QColor(Qt::red));
        QVERIFY(CloseAboutPanel(*form));
        QVERIFY(!form->engine().layout().CopyrightVisible);
        QCOMPARE(PictureColor(*form, under), QColor(Qt::black));

        QVERIFY(Choose(*form, "MenuAbout"));
        QVERIFY(frame->isVisible());
        QCOMPARE(Find<QPlainTextEdit>(form.get(), "CopyrightText(1)")->toPlainText(), notice);

        // Escape dismisses it too.
        QTest::keyClick(form.get(), Qt::Key_Escape);
        QVERIFY(!frame->isVisible());
        QVERIFY(!form->engine().layout().CopyrightVisible);
    }
};

QTEST_MAIN(AboutPanelTest)
#include "about_panel_test.moc"
