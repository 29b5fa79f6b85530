// Help > Contents and the help viewer, and the help document itself: every link
// resolves, every section is reachable, every menu command has its section.
#include "app/help_viewer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <cmath>
#include <functional>

#include "engine/menu_tree.h"
#include "message_boxes.h"
#include "window_test_support.h"

using namespace horodisk;
using namespace horodisk::test;

namespace {

// The macro must expand to a string literal, because it is joined to the relative path at compile
// time. Tests that check the text read this source file directly; the viewer tests use the copy
// beside the test program.
const QString kSourceHelp = QStringLiteral(HORODISK_TEST_DATA "/../../data/horodisk.html");

// Worked out on each call: applicationDirPath() needs the application object, which does not yet
// exist when the constants of this namespace are initialised.
QString BesideTests() {
    return QDir(QCoreApplication::applicationDirPath()).filePath("horodisk.html");
}

// Finds the viewer by object name among the top-level windows, so it is null until Help > Contents
// has been chosen. Ask again after anything that may delete the viewer instead of keeping the
// pointer.
QWidget* Viewer() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("HelpViewer")) return w;
    return nullptr;
}

QTextBrowser* Browser() {
    return Viewer() ? Find<QTextBrowser>(Viewer(), "HelpBrowser") : nullptr;
}

// A file that cannot be opened gives an empty string, not a failure, so callers have to make sure
// that empty text cannot pass their checks.
QString ReadHelp() {
    QFile f(kSourceHelp);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The anchors a loaded document offers, as the browser resolves them.
QSet<QString> DocumentAnchors(const QTextDocument& doc) {
    // Anchor names sit in the character formats of the text fragments, and one fragment can carry
    // several. The set merges repeats, so duplicate ids cannot be noticed here; everyLinkResolves
    // looks for them in the raw HTML.
    QSet<QString> names;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            for (const QString& n : it.fragment().charFormat().anchorNames()) names.insert(n);
    return names;
}

// The lines of the document's log examples (<pre class="log">), exactly as written.
QStringList LogExamples(const QString& html) {
    QStringList lines;
    // The lazy match ends each example at its own closing tag instead of the last one in the file,
    // and the option lets the dot cross line breaks.
    const QRegularExpression preRe(QStringLiteral("<pre class=\"log\">(.*?)</pre>"),
                                   QRegularExpression::DotMatchesEverythingOption);
    for (auto m = preRe.globalMatch(html); m.hasNext();) {
        QString text = m.next().captured(1);
        // The ampersand entity is decoded last. Done first, a written "&amp;lt;" would turn into
        // "&lt;" and then wrongly into "<".
        text.replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
        lines += text.split(QLatin1Char('\n'));
    }
    return lines;
}

// A log line with every number replaced by the same mark: the help's examples
// are made-up sketches, their forms are the program's.
QString NumbersAside(QString line) {
    // Each run of digits becomes one 9, while signs and decimal points stay: "-12.50" and "-0.3"
    // both give "-9.9", but a plain "2" gives "9" and so does not match "2.5".
    static const QRegularExpression number(QStringLiteral("[0-9]+"));
    return line.replace(number, QStringLiteral("9"));
}

}  // namespace

// Each test that needs a main window opens its own, but the viewer and the help copy beside the
// program are shared by all of them. A test that changes either must restore it or, like
// linksBackAndForward, set its own starting state.
class HelpViewerTest : public QObject {
    Q_OBJECT

    // File > New on a changed sketch asks first; these tests give the sketch up, as No does.
    test::SaveChangesAnswerer discard_;
  private slots:
    // QFile::copy refuses to overwrite, so a copy left by an earlier run has to go first. The
    // result of the removal is ignored because normally there is nothing to remove.
    void initTestCase() {
        // The program finds its help beside itself; put a copy beside this test program.
        QFile::remove(BesideTests());
        QVERIFY(QFile::copy(kSourceHelp, BesideTests()));
    }
    void cleanupTestCase() {
        delete Viewer();
        QFile::remove(BesideTests());
    }

    void contentsOpensTheViewerAtTheContents() {
        auto form = ShownWindow();
        QVERIFY(form);
        QCOMPARE(HelpFilePath(), BesideTests());
        QVERIFY(Choose(*form, "mnuHelpContents"));

        QWidget* viewer = Viewer();
        QVERIFY(viewer);
        QVERIFY(viewer->isVisible());
        QVERIFY(viewer->isWindow());
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Horodisk Help"));
        QTextBrowser* browser = Browser();
        QVERIFY(browser);
        // The whole URL is compared, so a source with a "#section" fragment would fail here.
        QCOMPARE(browser->source(), QUrl::fromLocalFile(BesideTests()));
        QVERIFY(browser->toPlainText().startsWith(QStringLiteral("Horodisk Help")));
        QVERIFY(browser->toPlainText().contains(QStringLiteral("The Poincaré disk")));
        QCOMPARE(browser->verticalScrollBar()->value(), 0);
        // The viewer must not be modal, or it would block the sketch window while open.
        QVERIFY(!QApplication::activeModalWidget());

        // Choosing it again reuses the one viewer and goes back to the contents.
        browser->setSource(QUrl(QStringLiteral("#printing")));
        // The view has to leave the top before Contents is chosen again; otherwise the final check
        // for scroll position 0 would pass without anything having moved.
        QVERIFY(QTest::qWaitFor([&] { return browser->verticalScrollBar()->value() > 0; }));
        QVERIFY(Choose(*form, "mnuHelpContents"));
        QCOMPARE(Viewer(), viewer);
        QCOMPARE(browser->verticalScrollBar()->value(), 0);
    }

    void linksBackAndForward() {
        auto form = ShownWindow();
        QVERIFY(form);
        QVERIFY(Choose(*form, "mnuHelpContents"));
        QTextBrowser* browser = Browser();
        auto* back = Find<QToolButton>(Viewer(), "HelpBack");
        auto* forward = Find<QToolButton>(Viewer(), "HelpForward");
        QVERIFY(back && forward);
        // The shared viewer may still hold the history of an earlier test, which would leave Back
        // enabled.
        browser->clearHistory();
        QVERIFY(!back->isEnabled() && !forward->isEnabled());

        // Click the contents' link to a section, where the browser shows it.
        QTextCursor link;
        // The break below leaves only the fragment loop; the outer loop stops because link is no
        // longer null.
        for (QTextBlock b = browser->document()->begin(); b.isValid() && link.isNull();
             b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().anchorHref() == QLatin1String("#measure-triangle")) {
                    link = QTextCursor(browser->document());
                    // One character into the link, so that the cursor rectangle lies within its
                    // text and not on its left edge.
                    link.setPosition(it.fragment().position() + 1);
                    break;
                }
        QVERIFY(!link.isNull());
        // cursorRect() is in viewport coordinates, so the click goes to the viewport and not to
        // the browser widget.
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, {},
                          browser->cursorRect(link).center());
        QVERIFY(QTest::qWaitFor(
            [&] { return browser->source().fragment() == QLatin1String("measure-triangle"); }));
        // Kept so that Forward can be checked to restore the exact scroll position as well as the
        // section.
        const int atTriangle = browser->verticalScrollBar()->value();
        QVERIFY(atTriangle > 0);
        QVERIFY(back->isEnabled());
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(browser->verticalScrollBar()->value(), 0);
        QVERIFY(forward->isEnabled());
        QTest::mouseClick(forward, Qt::LeftButton);
        QCOMPARE(browser->verticalScrollBar()->value(), atTriangle);
        QCOMPARE(browser->source().fragment(), QStringLiteral("measure-triangle"));
    }

    void missingHelpFileGivesTheViewersNotice() {
        auto form = ShownWindow();
        QVERIFY(form);
        QVERIFY(QFile::remove(BesideTests()));
        // Asked only after the copy is gone, so this is the path the program falls back to.
        const QString path = HelpFilePath();
        if (QFile::exists(path)) {
            // QSKIP returns from the test at once, so the shared copy has to be put back before
            // it.
            QVERIFY(QFile::copy(kSourceHelp, BesideTests()));
            QSKIP("Horodisk is installed: its help file exists in the data folder.");
        }
        QVERIFY(Choose(*form, "mnuHelpContents"));
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(form->findChildren<QMessageBox*>().isEmpty());
        QTextBrowser* browser = Browser();
        QVERIFY(browser && Viewer()->isVisible());
        const QString notice = browser->toPlainText();
        QVERIFY2(notice.contains(QStringLiteral("not found")), qPrintable(notice));
        // The notice has to name both places: the fallback path and the one beside the program.
        QVERIFY2(notice.contains(path), qPrintable(notice));
        QVERIFY2(notice.contains(BesideTests()), qPrintable(notice));
        QVERIFY(QFile::copy(kSourceHelp, BesideTests()));

        // With the file back, the next Contents shows it again.
        QVERIFY(Choose(*form, "mnuHelpContents"));
        QVERIFY(Browser()->toPlainText().startsWith(QStringLiteral("Horodisk Help")));
    }

    // Engine-free checks of data/horodisk.html.
    void everyLinkResolves() {
        const QString html = ReadHelp();
        // Without this, an unreadable file would give no matches below and every loop would pass.
        QVERIFY(!html.isEmpty());
        QTextDocument doc;
        doc.setHtml(html);
        const QSet<QString> anchors = DocumentAnchors(doc);

        // All ids are collected before any link is checked, since a link may point to a section
        // further down.
        QSet<QString> ids;
        const QRegularExpression idRe(QStringLiteral("\\bid=\"([^\"]+)\""));
        for (auto m = idRe.globalMatch(html); m.hasNext();) {
            const QString id = m.next().captured(1);
            QVERIFY2(!ids.contains(id), qPrintable("duplicate id " + id));
            ids.insert(id);
            QVERIFY2(anchors.contains(id), qPrintable("the browser does not see anchor " + id));
        }

        QSet<QString> linked;
        // The pattern also accepts an empty href, so such a link is caught by the '#' check
        // instead of being passed over. For "#printing", mid(1) gives the id "printing".
        const QRegularExpression hrefRe(QStringLiteral("\\bhref=\"([^\"]*)\""));
        for (auto m = hrefRe.globalMatch(html); m.hasNext();) {
            const QString href = m.next().captured(1);
            QVERIFY2(href.startsWith(QLatin1Char('#')),
                     qPrintable("link out of the document: " + href));
            QVERIFY2(ids.contains(href.mid(1)), qPrintable("dangling link " + href));
            linked.insert(href.mid(1));
        }
        // Every section can be reached from a link.
        const QRegularExpression headingRe(QStringLiteral("<h[23] id=\"([^\"]+)\""));
        for (auto m = headingRe.globalMatch(html); m.hasNext();) {
            const QString id = m.next().captured(1);
            QVERIFY2(linked.contains(id), qPrintable("no link to section " + id));
        }
        // Plain HTML for the rich-text browser: nothing to run, nothing to fetch.
        for (const char* banned : {"<script", "<img", "<iframe", "<link", "src="})
            QVERIFY2(!html.contains(QLatin1String(banned), Qt::CaseInsensitive), banned);
    }

    void everyMenuCommandHasASection() {
        QTextDocument doc;
        doc.setHtml(ReadHelp());
        QStringList headings;
        // Level 1 is left out, and ordinary paragraphs have level 0, so only section headings are
        // collected.
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            if (b.blockFormat().headingLevel() >= 2) headings << b.text();
        for (const MenuEntry& e : MenuTree()) {
            if (e.kind != MenuEntry::Item && e.kind != MenuEntry::CheckItem) continue;
            const QString name = QString::fromLatin1(e.name);
            if (name.startsWith(QLatin1String("MenuBlue("))) continue;  // one section for all
            // The ampersand only marks the shortcut letter in a menu caption: "&Print" is looked
            // up as "Print".
            const QString caption = QString::fromUtf8(e.caption).remove(QLatin1Char('&'));
            bool found = false;
            // Comparing the end lets a heading put something before the caption, so "File > Print"
            // would serve for "Print".
            for (const QString& h : headings) found = found || h.endsWith(caption);
            QVERIFY2(found, qPrintable("no section for " + caption));
        }
    }

    // Every log line the help quotes is one the program writes: the constructions
    // are run on the real engine and each quoted line must come out (numbers aside).
    void quotedLogLinesAreThePrograms() {
        auto form = ShownWindow();
        QVERIFY(form);
        Engine& e = form->engine();
        // Filled by all the scenarios together, so a quoted line may come from any one of them.
        QSet<QString> written;
        // Form_Click takes no position, so the pointer is moved first. Points are given in disk
        // coordinates and converted by the view's own mapping.
        const auto click = [&](XY p) {
            e.Form_MouseMove(e.view().dc.FNxx(p.x), e.view().dc.FNyy(p.y));
            e.Form_Click();
        };
        // A point on the newest object's curve, away from its ends.
        const auto onNewest = [&] {
            // A circle has no ends, so a fixed angle of 0.7 radians will do. Other curves use the
            // middle of their angle range: from 1 to 2 it is 1.5. The point is then the centre
            // plus the radius times cosine and sine.
            const Slot i = e.tables().FirstObject;
            const double t = e.tables().ObjKind[i] == ObjectKind::Circle
                                 ? 0.7
                                 : (e.tables().ObjAlpha[i] + e.tables().ObjBeta[i]) / 2;
            return XY{e.tables().ObjXo[i] + e.tables().ObjRR[i] * std::cos(t),
                      e.tables().ObjYo[i] + e.tables().ObjRR[i] * std::sin(t)};
        };
        // A failed QVERIFY2 in a lambda records the failure but returns only from the lambda, so
        // the scenario goes on. Clicks passed as arguments are worked out before the command runs,
        // so onNewest() there still sees the object drawn last.
        const auto tool = [&](const char* menu, std::initializer_list<XY> clicks) {
            QVERIFY2(e.MenuCommand(menu), menu);
            for (XY p : clicks) click(p);
        };
        const auto scenario = [&](const char* name, const std::function<void()>& steps) {
            e.MenuCommand("MenuNew");
            steps();
            const QStringList lines =
                QString::fromStdString(e.log().Text()).split(QStringLiteral("\r\n"));
            // Even an empty text splits into one entry, so only more than one shows that the log
            // holds a line break.
            QVERIFY2(lines.size() > 1, name);
            for (const QString& l : lines) written.insert(NumbersAside(l));
        };
        const XY A{-0.3, 0.1}, B{0.4, 0.2}, C{0.1, -0.5};

        scenario("segment, line, circle, measurements", [&] {
            tool("MenuDrawLineEndpoints", {A, B});
            tool("MenuDrawInfiniteLine", {A, B});
            tool("MenuDrawCircle", {A, B});
            tool("MenuMeasureDistance", {A, B});
            tool("MenuPlotPointMouse", {C});
            tool("MenuMeasureAngle", {A, B, C});
            tool("MenuMeasureTriangle", {A, B, C});
            tool("MenuMidpoint", {A, B});  // D, on AB: the angle ABD is below a degree
            // Index 4 is D only while the steps above make exactly three points before it; a point
            // added earlier in this scenario would shift it.
            tool("MenuMeasureAngle", {A, B, XY{e.tables().PointX[4], e.tables().PointY[4]}});
        });
        scenario("midpoint", [&] {
            tool("MenuPlotPointMouse", {A, B});
            tool("MenuMidpoint", {A, B});
        });
        scenario("segment by length", [&] {
            QVERIFY(e.MenuCommand("MenuDrawLineLength"));
            // The length is entered after the command has started and before the two clicks.
            e.DialogText_Change(0, "2");
            click({0.05, 0.02});
            click({0.5, 0.3});
        });
        scenario("two lines crossing", [&] {
            tool("MenuDrawLineEndpoints", {{-0.5, 0.05}, {0.5, 0.1}});
            // Taken before the second line is drawn, because onNewest() would then pick that one.
            const XY first = onNewest();
            tool("MenuDrawLineEndpoints", {{0.05, -0.5}, {0.1, 0.5}});
            tool("MenuIntersection", {first, onNewest()});
            e.DialogBut_Click(0);
        });
        scenario("line through a circle", [&] {
            // The line passes close to the circle's centre, so it crosses the circle twice.
            tool("MenuDrawLineEndpoints", {{-0.6, 0}, {0.6, 0.02}});
            const XY line = onNewest();
            tool("MenuDrawCircle", {{0.1, 0.03}, {0.1, 0.3}});
            tool("MenuIntersection", {line, onNewest()});
            e.DialogBut_Click(0);
        });
        scenario("circles apart", [&] {
            // Mirror images on either side of the vertical axis: the left circle reaches no
            // further right than x = -0.4, the right one no further left than 0.4.
            tool("MenuDrawCircle", {{-0.5, 0}, {-0.4, 0}});
            const XY first = onNewest();
            tool("MenuDrawCircle", {{0.5, 0}, {0.4, 0}});
            tool("MenuIntersection", {first, onNewest()});
            e.DialogBut_Click(0);
        });
        scenario("lines apart", [&] {
            // In the disk these lines bend towards the centre, yet they stay apart: the upper one
            // comes down to about y = 0.38 and the lower one mirrors it.
            tool("MenuDrawLineEndpoints", {{-0.5, 0.5}, {0.5, 0.5}});
            const XY first = onNewest();
            tool("MenuDrawLineEndpoints", {{-0.5, -0.5}, {0.5, -0.5}});
            tool("MenuIntersection", {first, onNewest()});
            e.DialogBut_Click(0);
        });
        scenario("perpendicular", [&] {
            tool("MenuDrawLineEndpoints", {{-0.6, 0.1}, {0.6, 0.1}});
            const XY line = onNewest();
            // The point is plotted off the line first, then picked again by the same coordinates
            // as the first click of the perpendicular.
            tool("MenuPlotPointMouse", {{0.1, 0.5}});
            tool("MenuDrawPerpendicular", {{0.1, 0.5}, line});
            e.DialogBut_Click(0);
        });

        const QStringList quoted = LogExamples(ReadHelp());
        // Guards against a file that was not read or a pattern that no longer matches, either of
        // which would leave the loop nothing to check.
        QVERIFY(quoted.size() > 20);
        for (const QString& line : quoted)
            QVERIFY2(written.contains(NumbersAside(line)),
                     qPrintable(QStringLiteral("never written: \"%1\"").arg(line)));
    }
};

// Creates the QApplication and runs the private slots in the order they are declared. The moc
// include is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(HelpViewerTest)
#include "help_viewer_test.moc"
