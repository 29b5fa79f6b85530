// A long seeded session with the real main window: random moves and clicks all over
// the disk, every menu command, the panel's boxes and buttons, the file window,
// resizes. After every event the sketch, the tool state, the panel and the log must
// still be sound. A failure names its seed and event; replay one seed with
//   HORODISK_SOAK_SEED=<seed> HORODISK_SOAK_EVENTS=<count> endurance_test
// and add HORODISK_SOAK_TRACE=1 to print every event before it runs;
// HORODISK_SOAK_PICTURE_EVERY=<n> sets how often the whole picture is checked (0: never).
// The event kinds are rows of the table in endurance/events.cpp; endurance/session.cpp
// draws and runs them, endurance/checks.cpp holds the checks every event gets.
#include <QApplication>
#include <QPrinterInfo>
#include <QtTest>

#include "../engine/support/table_invariants.h"
#include "endurance/message_catcher.h"
#include "endurance/session.h"

using namespace horodisk;
using namespace horodisk::test;
using horodisk::soak::MessageCatcher;
using horodisk::soak::Session;

namespace {

constexpr quint64 kSeeds[] = {1, 20260415, 0x5eed5eed, 777, 31337, 4242424242, 86, 0xC0FFEE};

// The offscreen platform says so for every raise() and size hint of a top-level
// window; thousands of those lines would hide what matters.
QtMessageHandler previousHandler = nullptr;
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && text.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (previousHandler) previousHandler(type, context, text);
}

}  // namespace

class EnduranceTest : public QObject {
    Q_OBJECT

    MessageCatcher messages;
    bool noPrinter = false;

  private slots:
    void initTestCase() {
        noPrinter = QPrinterInfo::defaultPrinter().isNull();
        if (!noPrinter) qInfo("a default printer is visible: File > Print is left out");
        qApp->installEventFilter(&messages);
        previousHandler = qInstallMessageHandler(QuietHandler);
    }

    void cleanupTestCase() { qInstallMessageHandler(previousHandler); }

    // The checker the sessions rely on sees what it is meant to see.
    void checkerFindsBrokenTables_data() {
        QTest::addColumn<int>("fault");
        QTest::newRow("cycle in the live objects") << 0;
        QTest::newRow("slot on both point lists") << 1;
        QTest::newRow("object on a free point") << 2;
        QTest::newRow("changed label") << 3;
        QTest::newRow("slot 200 handed out") << 4;
    }
    void checkerFindsBrokenTables() {
        QFETCH(int, fault);
        SketchTables t;
        t.Reset();
        const Slot a = t.AppendPoint(0.1, 0.1), b = t.AppendPoint(0.2, -0.1);
        QVERIFY(t.SaveObject({a, b, 1, 0, 0, 0, 0, 1, ObjectKind::Segment}));
        QVERIFY(t.SaveObject({b, a, 1, 0, 0, 0, 0, 1, ObjectKind::Circle}));
        QCOMPARE(QString::fromStdString(CheckTableInvariants(t)), QString());
        switch (fault) {
            case 0:
                t.NextObject[1] = 2;  // 2 -> 1 -> 2 -> ...
                break;
            case 1:
                t.FreePoint = a;
                break;
            case 2:
                t.UnlinkPoint(b);
                t.PushFreePoint(b);
                break;
            case 3:
                t.PointLabel[b] = {'Z', '9'};
                break;
            case 4:
                t.NextPoint[a] = 200;
                break;
        }
        QVERIFY(!CheckTableInvariants(t).empty());
    }

    void randomSession_data() {
        QTest::addColumn<quint64>("seed");
        QTest::addColumn<int>("events");
        int events = soak::kEventsPerSeed;
        if (qEnvironmentVariableIsSet("HORODISK_SOAK_EVENTS"))
            events = qEnvironmentVariableIntValue("HORODISK_SOAK_EVENTS");
        if (qEnvironmentVariableIsSet("HORODISK_SOAK_SEED")) {
            const quint64 seed = qEnvironmentVariable("HORODISK_SOAK_SEED").toULongLong();
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed << events;
            return;
        }
        for (quint64 seed : kSeeds)
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed << events;
    }
    void randomSession() {
        QFETCH(quint64, seed);
        QFETCH(int, events);
        Session session(seed, events, noPrinter, messages);
        const QString failure = session.Run();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
};

int main(int argc, char** argv) {
    // QtTest's watchdog times a data-driven function as a whole: all seeds together
    // run for minutes. CTest's own timeout still bounds the run.
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArrayLiteral("7200000"));
    // No print system: File > Print must then answer "Printer Error", and no queue on
    // this machine receives the random sessions' pages.
    qputenv("CUPS_SERVER", QByteArrayLiteral("/nonexistent/horodisk-soak/cups.sock"));
    QApplication app(argc, argv);
    EnduranceTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "endurance_test.moc"
