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
        Form1 form;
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
        const std::string& notice = form.engine().CopyrightText;
        QVERIFY(!notice.empty());
        QString expected = QString::fromStdString(notice);
        expected.replace("\r\n", "\n");
        QCOMPARE(Find<QPlainTextEdit>(&form, "CopyrightText(1)")->toPlainText(), expected);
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
        QVERIFY(!form->engine().layout.CopyrightVisible);
        QCOMPARE(PictureColor(*form, under), QColor(Qt::black));

        QVERIFY(Choose(*form, "MenuAbout"));
        QVERIFY(frame->isVisible());
        QCOMPARE(Find<QPlainTextEdit>(form.get(), "CopyrightText(1)")->toPlainText(), notice);

        // Escape dismisses it too: at the design size its OK button lies below the window.
        QTest::keyClick(form.get(), Qt::Key_Escape);
        QVERIFY(!frame->isVisible());
        QVERIFY(!form->engine().layout.CopyrightVisible);
    }
};

QTEST_MAIN(AboutPanelTest)
#include "about_panel_test.moc"
