// The window by the keyboard: Esc ends every tool as Cancel does; every menu item is
// reached by its access keys (a letter two items share pressed again for the second), the
// Length of Blue items by the arrows; F10 opens the menu bar; the focus ring is seen.
#include <QApplication>
#include <QLineEdit>
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/menu_tree.h"
#include "tools/tool_table.h"
#include "window_test_support.h"

using namespace horodisk;
using namespace horodisk::test;

namespace {

// The access letter of a caption ('\0' when it has none).
QChar AccessLetter(const char* caption) {
    const QString c = QString::fromUtf8(caption);
    for (int i = 0; i + 1 < c.size(); ++i)
        if (c[i] == '&') {
            if (c[i + 1] != '&') return c[i + 1].toUpper();
            ++i;
        }
    return QChar();
}

Qt::Key KeyOf(QChar letter) {
    return static_cast<Qt::Key>(letter.toUpper().unicode());
}

// The keys that choose each item: per item, the presses after its menu (and submenu)
// opened. Derived from the captions by the rule the menus follow.
struct Path {
    QString name;
    std::vector<QChar> opens;  // the bar's letter, then a submenu's
    std::vector<int> keys;     // in the innermost menu
};

std::vector<Path> Paths() {
    std::vector<Path> paths;
    const auto tree = MenuTree();
    std::vector<QChar> opens;
    for (std::size_t i = 0; i < tree.size(); ++i) {
        const MenuEntry& e = tree[i];
        opens.resize(e.depth);
        if (e.kind == MenuEntry::Menu) {
            opens.push_back(AccessLetter(e.caption));
            continue;
        }
        if (e.kind == MenuEntry::Separator || !e.visible) continue;
        // The visible items of the same menu: from the entry after its parent to the next
        // entry that is not deeper than the parent.
        std::size_t first = i;
        while (first > 0 && tree[first - 1].depth >= e.depth) --first;
        std::vector<std::size_t> siblings;
        for (std::size_t j = first; j < tree.size() && tree[j].depth >= e.depth; ++j)
            if (tree[j].depth == e.depth && tree[j].kind != MenuEntry::Separator && tree[j].visible)
                siblings.push_back(j);
        Path p{QString::fromLatin1(e.name), opens, {}};
        const QChar letter = AccessLetter(e.caption);
        if (letter.isNull()) {
            // No access letter: down from the first item, which opening highlights.
            for (std::size_t j : siblings) {
                if (j == i) break;
                p.keys.push_back(Qt::Key_Down);
            }
            p.keys.push_back(Qt::Key_Return);
        } else {
            int before = 0, sharing = 0;
            for (std::size_t j : siblings) {
                if (AccessLetter(tree[j].caption) != letter) continue;
                ++sharing;
                if (j < i) ++before;
            }
            for (int k = 0; k <= before; ++k) p.keys.push_back(KeyOf(letter));
            if (sharing > 1) p.keys.push_back(Qt::Key_Return);
        }
        paths.push_back(p);
    }
    return paths;
}

// The WCAG contrast ratio of two colours.
double Luminance(QColor c) {
    auto lin = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}
double Contrast(QColor a, QColor b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Along the middle row of a control's screenshots without and with the focus, from its left
// edge to its face (`face` px in): the pixels the focus changed, their strongest contrast
// against the face, and how many of them in a row reach 3:1.
struct Ring {
    double contrast = 1;
    int width = 0;
};
Ring RingOf(const QImage& off, const QImage& on, int face) {
    const qreal r = on.devicePixelRatio();
    const int y = on.height() / 2;
    const QColor inside = on.pixelColor(qRound(face * r), y);
    Ring ring;
    int run = 0;
    for (int x = 0; x < qRound(face * r); ++x) {
        const QColor c = on.pixelColor(x, y);
        const double k = c == off.pixelColor(x, y) ? 1 : Contrast(c, inside);
        ring.contrast = std::max(ring.contrast, k);
        run = k >= 3 ? run + 1 : 0;
        ring.width = std::max(ring.width, qRound(run / r));
    }
    return ring;
}

QWidget* OpenPopup() {
    return QApplication::activePopupWidget();
}

}  // namespace

class KeyboardTest : public QObject {
    Q_OBJECT
  private slots:
    void escapeEndsEveryTool_data() {
        QTest::addColumn<QString>("item");
        for (const ToolRow& row : ToolTable()) QTest::newRow(row.menuItem) << row.menuItem;
        QVERIFY(ToolTable().size() >= 14);
    }
    void escapeEndsEveryTool() {
        QFETCH(QString, item);
        auto form = ShownWindow();
        QVERIFY(form);
        QVERIFY(CloseAboutPanel(*form));
        QVERIFY(Choose(*form, item.toLatin1().constData()));
        QVERIFY(form->engine().ui().sel.ToolMode != Tool::None);
        QVERIFY(!form->engine().ui().panel.Caption.empty());
        // Into the focused control (a text box of the panel, say), as the user types.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : form.get();
        QTest::keyClick(target, Qt::Key_Escape);
        QCOMPARE(form->engine().ui().sel.ToolMode, Tool::None);
        QVERIFY(form->engine().ui().panel.Caption.empty());
        for (const char* name : {"DialogBut(0)", "DialogBut(1)", "DialogText(0)"})
            QVERIFY2(Find<QWidget>(form.get(), name)->isHidden(), name);
        const QString mismatch = PictureMismatch(*form);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // Esc in the middle of a pick: the picked point's mark goes with the tool.
    void escapeAfterAPick() {
        auto form = ShownWindow();
        QVERIFY(form);
        QVERIFY(CloseAboutPanel(*form));
        QVERIFY(Choose(*form, "MenuPlotPointMouse"));
        QTest::mouseMove(form->surface(), ModelToPx(*form, 0.3, 0.2));
        QTest::mouseClick(form->surface(), Qt::LeftButton, {}, ModelToPx(*form, 0.3, 0.2));
        QVERIFY(Choose(*form, "MenuDrawLineEndpoints"));
        const QPoint at = ModelToPx(*form, 0.3, 0.2);
        QTest::mouseMove(form->surface(), at);
        QTest::mouseClick(form->surface(), Qt::LeftButton, {}, at);
        QCOMPARE(form->engine().ui().sel.SelStep, 2);
        QTest::keyClick(form.get(), Qt::Key_Escape);
        QCOMPARE(form->engine().ui().sel.ToolMode, Tool::None);
        const QString mismatch = PictureMismatch(*form);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    void everyItemByItsKeys() {
        auto form = ShownWindow();
        QVERIFY(form);
        QVERIFY(CloseAboutPanel(*form));
        // Two steps, one undone: Edit > Undo and Redo can be chosen too.
        for (const char* angle : {"30", "150"}) {
            QVERIFY(Choose(*form, "MenuPlotPointCoord"));
            auto* radius = Find<QLineEdit>(form.get(), "DialogText(0)");
            auto* degrees = Find<QLineEdit>(form.get(), "DialogText(2)");
            QTest::keyClicks(radius, "1");
            QTest::keyClicks(degrees, angle);
            QTest::mouseClick(Find<QWidget>(form.get(), "DialogBut(0)"), Qt::LeftButton);
        }
        QCOMPARE(form->engine().tables().CountPoints(), 2);
        QVERIFY(Choose(*form, "MenuUndo"));
        QVERIFY(Find<QAction>(form.get(), "MenuUndo")->isEnabled());
        QVERIFY(Find<QAction>(form.get(), "MenuRedo")->isEnabled());
        // The items only report that they were chosen: no file window, no exit.
        QString chosen;
        for (QAction* a : form->findChildren<QAction*>()) a->disconnect(form.get());
        for (QMenu* m : form->menuBar()->findChildren<QMenu*>())
            connect(m, &QMenu::triggered, this,
                    [&chosen](QAction* a) { chosen = a->objectName(); });
        const std::vector<Path> paths = Paths();
        QVERIFY(paths.size() > 30);
        for (const Path& p : paths) {
            chosen.clear();
            QTest::keyClick(form.get(), KeyOf(p.opens[0]), Qt::AltModifier);
            for (std::size_t k = 1; k < p.opens.size(); ++k) {
                QVERIFY2(OpenPopup(), qPrintable(p.name));
                QTest::keyClick(OpenPopup(), KeyOf(p.opens[k]));
            }
            for (int key : p.keys) {
                QVERIFY2(OpenPopup(), qPrintable(p.name));
                QTest::keyClick(OpenPopup(), static_cast<Qt::Key>(key));
            }
            QCOMPARE(chosen, p.name);
            QVERIFY2(!OpenPopup(), qPrintable(p.name + " leaves a menu open"));
        }
    }

    // The two Constructions items on P: the first press is the first of them.
    void sharedLetterStartsAtTheFirst() {
        auto form = ShownWindow();
        QVERIFY(form);
        QVERIFY(CloseAboutPanel(*form));
        QTest::keyClick(form.get(), Qt::Key_C, Qt::AltModifier);
        auto* menu = qobject_cast<QMenu*>(OpenPopup());
        QVERIFY(menu);
        QTest::keyClick(menu, Qt::Key_P);
        QCOMPARE(menu->activeAction()->objectName(), QStringLiteral("MenuPlotPointMouse"));
        QTest::keyClick(menu, Qt::Key_P);
        QCOMPARE(menu->activeAction()->objectName(), QStringLiteral("MenuDrawPerpendicular"));
        QTest::keyClick(menu, Qt::Key_P);
        QCOMPARE(menu->activeAction()->objectName(), QStringLiteral("MenuPlotPointMouse"));
        QTest::keyClick(menu, Qt::Key_Escape);
    }

    // A button and a text box of the panel, screenshot before and with the focus: the ring
    // the focus adds is 2 px wide and of at least 3:1 against the control's face.
    void focusRingIsSeen_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("face");  // px in from the left edge: the control's face
        QTest::newRow("button") << QStringLiteral("DialogBut(0)") << 7;
        QTest::newRow("text box") << QStringLiteral("DialogText(0)") << 5;
    }
    void focusRingIsSeen() {
        QFETCH(QString, control);
        QFETCH(int, face);
        auto form = ShownWindow();
        QVERIFY(form);
        QVERIFY(CloseAboutPanel(*form));
        QVERIFY(Choose(*form, "MenuPlotPointCoord"));
        auto* w = Find<QWidget>(form.get(), control.toLatin1().constData());
        QVERIFY(w && w->isVisible());
        form->activateWindow();
        form->surface()->setFocus(Qt::OtherFocusReason);
        const QImage off = w->grab().toImage();
        w->setFocus(Qt::TabFocusReason);
        QVERIFY(QTest::qWaitFor([&] { return w->hasFocus(); }));
        const Ring on = RingOf(off, w->grab().toImage(), face);
        QVERIFY2(on.contrast >= 3, qPrintable(QStringLiteral("contrast %1").arg(on.contrast)));
        QVERIFY2(on.width >= 2, qPrintable(QStringLiteral("width %1 px").arg(on.width)));
    }

    void f10OpensTheMenuBar() {
        auto form = ShownWindow();
        QVERIFY(form);
        QVERIFY(CloseAboutPanel(*form));
        QTest::keyClick(form.get(), Qt::Key_F10);
        auto* menu = qobject_cast<QMenu*>(OpenPopup());
        QVERIFY(menu);
        QCOMPARE(menu->objectName(), QStringLiteral("MenuFile"));
        QTest::keyClick(menu, Qt::Key_Escape);
    }
};

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
