#pragma once
// One seed's session with the real main window: the driver draws an event kind from
// the event table by weight, runs it, then runs the checks every event gets and the
// kind's own. What the event kinds and the checks share lives here.
#include <QAction>
#include <QGroupBox>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/drawing_surface.h"
#include "app/form1.h"
#include "app/qt_host.h"
#include "engine/engine.h"
#include "event_table.h"
#include "message_catcher.h"
#include "qt/file_window.h"

namespace horodisk::soak {

// 200,000 events in all: about 2 minutes here, 6 under the sanitizers.
constexpr int kEventsPerSeed = 25000;
constexpr int kRoundTripEvery = 500;
constexpr int kInfoCheckEvery = 97;
// The whole picture is compared after each of a seed's first events, then this often
// (HORODISK_SOAK_PICTURE_EVERY overrides the period, 0 never).
constexpr int kPictureCheckAll = 1500;
constexpr int kPictureCheckEvery = 50;

inline const QString kFileError = QStringLiteral("File Error");
inline const QString kBadName =
    QStringLiteral("File name must by 8 or less Alpha-numeric characters.");
inline const QString kPrinterError = QStringLiteral("Printer Error");
inline const QString kPrinted =
    QStringLiteral("Sketch was successfully sent to your default printer.");

// What the checks after an event expect of the messages, the sketch and the file
// window. The kind's traits set some; the event fills in the rest as it runs.
struct Expect {
    // Checked after every event.
    QStringList messages;  // exactly these, in order; unless anyMessage
    bool anyMessage = false;
    bool tablesUnchanged = false;
    QString failure;  // what the event itself found wrong
    // Checked by the kinds' own checks: a plain move's read-out, the file window's answer.
    std::optional<QPoint> movedTo;         // a plain move to this surface pixel
    const SketchTables* loaded = nullptr;  // tables must match this after the event
    bool windowCloses = false, windowStays = false;
    QString savedPath;  // a file that must exist afterwards, holding the sketch before
    // Edit > Undo (-1) or Redo (+1) chosen while enabled: the history must move one step
    // so, unless the key went to a text box (whose own undo it is).
    int historyMove = 0;
    bool historyMayStay = false;
};

// One event as it runs.
struct Event {
    const EventKind* kind = nullptr;
    std::string what;  // what it did, for the trace and a failure's list of last events
    Expect expect;
    bool Has(Trait t) const { return (kind->traits & t) != 0; }
};

class Session {
  public:
    Session(quint64 seed, int events, bool mayPrint, MessageCatcher& messages)
        : seed_(seed), events_(events), mayPrint_(mayPrint), messages_(messages), rng_(seed) {}

    // Empty when every event kept every rule; otherwise what broke, where, and how to replay.
    QString Run();

    // ---- For the events: the window ------------------------------------------------
    Form1& form() { return *form_; }
    Engine& E() { return form_->engine(); }
    FormOpenSave* FileWindow() const { return form_->host().fileWindow(); }
    bool FileWindowOpen() const { return FileWindow() && FileWindow()->isVisible(); }
    template <class W>
    W* FileControl(const char* name) const {
        return FileWindow() ? FileWindow()->findChild<W*>(QString::fromLatin1(name)) : nullptr;
    }
    // Lets the window handle what the event posted, closed file windows included.
    void Pump();

    // ---- For the events: random choices and input --------------------------------------
    double U(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
    int I(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool Chance(double p) { return U(0, 1) < p; }
    template <class T, std::size_t N>
    const T& OneOf(const T (&items)[N]) {
        return items[I(0, static_cast<int>(N) - 1)];
    }
    // A surface pixel: in, on, near or outside the disk, on a point or an object.
    QPoint RandomSurfacePx(std::string& where);
    QString RandomNumberText();
    QString RandomFileName();
    // Through the window, as the system delivers it: to whatever widget lies under the pointer.
    QPoint ToWindow(QPoint surfacePx) const;
    void MoveTo(QPoint surfacePx);
    void ClickAt(QPoint surfacePx);

    // ---- For the events' own checks --------------------------------------------------
    const SketchTables& before() const { return before_; }
    QString CheckHover(QPoint px);

    // ---- What the events read and change ---------------------------------------------
    QPoint pointer{-1, -1};  // where the last mouse event put the pointer, in the window
    int burstLeft = 0;       // clicks still to come in a run of one construction tool
    Tool burstTool = Tool::None;
    QString startDir, saveDir, subDir;
    QString windowDir;                       // the file window's directory list path while open
    std::map<QString, SketchTables> saved;   // files saved in this session and their sketch
    QStringList refused;                     // files that must give "File Error"
    std::vector<QAction*> commands;          // every menu command the events may trigger
    std::array<QWidget*, 8> panelWidgets{};  // DialogLab(0..2), DialogText(0..2), DialogBut(0..1)
    QSize designClient;
    // The tables at each position of Edit > Undo's history that the session has seen, and
    // the position before the event.
    std::map<std::size_t, SketchTables> atStep;
    std::size_t stepBefore = 0;
    struct {
        int historyUndos = 0, historyRedos = 0, historyCompared = 0;
    } stats;

  private:
    bool SetUp();
    void TearDown();
    const EventKind& NextKind();
    Screen OnScreen() const;
    QString RunOne();

    // The checks every event gets, the undo rule, and the periodic ones.
    QString Check(const Event& ev, bool full);
    QString CheckPanel();
    struct UndoBefore {
        Tool mode;
        bool enabled;
        std::int16_t points, objects;
    };
    QString CheckUndo(const Event& ev, const UndoBefore& was);
    QString CheckWholePicture();
    void TrackHistory(const Event& ev);
    QString RoundTrip();
    void Count(const Event& ev);

    const quint64 seed_;
    const int events_;
    const bool mayPrint_;
    MessageCatcher& messages_;
    std::mt19937_64 rng_;
    std::map<int, const EventKind*> once_;   // the kOnce rows by the event they run at
    const EventKind* burstClick_ = nullptr;  // the row a run of one tool repeats
    int pictureEvery_ = kPictureCheckEvery;
    int pictureChecks_ = 0;
    qint64 pictureNs_ = 0;

    std::unique_ptr<Form1> form_;
    QTemporaryDir work_;
    std::vector<std::pair<QAction*, std::string>> checkItems_;
    QGroupBox* dialogBox_ = nullptr;
    QWidget* about_ = nullptr;

    SketchTables before_;
    std::string log_;
    int event_ = 0;
    std::deque<std::string> recent_;
    bool trace_ = false;

    // What the session got done, reported at its end.
    struct Stats {
        int maxPoints = 0, maxObjects = 0, fullTables = 0, saves = 0, loads = 0, refusedLoads = 0,
            undos = 0, badNames = 0, prints = 0, tinyResizes = 0, news = 0;
        QSize smallest;
    } stats_;

    // The sketch before the last delete step and the Undo counts that step left.
    SketchTables undoBase_;
    bool undoValid_ = false;
    std::int16_t undoPoints_ = 0, undoObjects_ = 0;

    double slowestMs_ = 0;
    std::string slowest_;
};

// Types text key by key; a character with no key of its own arrives as the keyboard
// layout or input method delivers it, as a key event carrying its text.
void TypeText(QWidget* w, const QString& text);

}  // namespace horodisk::soak
