// New, Open, Exit and closing the window on a changed sketch ask "Save changes to the
// sketch?"; Yes saves and goes on only when the save went through, No goes on, Cancel keeps
// everything. Driven through the engine's entry points with real files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/session_state.h"
#include "support/engine_fixture.h"
#include "support/files.h"

namespace horodisk::test {
namespace {

namespace fs = std::filesystem;

enum class Action { New, Open, Exit, Close };

struct ActionCase {
    const char* name;
    Action action;
};

const ActionCase kActions[] = {
    {"New", Action::New}, {"Open", Action::Open}, {"Exit", Action::Exit}, {"Close", Action::Close}};

void ClickAtModel(Engine& e, double x, double y) {
    e.Form_MouseMove(e.view().dc.FNxx(x), e.view().dc.FNyy(y));
    e.Form_Click();
}

// Two points: a sketch with something to lose.
void Construct(Engine& e) {
    StartTool(e, Tool::PlotPointMouse);
    ClickAtModel(e, 0.2, 0.3);
    ClickAtModel(e, -0.4, 0.1);
}

// A second window's engine, for what a file or a kept session brings back.
struct Second {
    Second() : engine(surface, host) {
        host.engine = &engine;
        engine.Form_Load(151.3, 100.0);
    }
    RecordingSurface surface;
    FakeHost host;
    Engine engine;
};

class UnsavedWork : public EngineTest {
  protected:
    UnsavedWork() {
        dir = fs::temp_directory_path() /
              ("horodisk-unsaved-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        host.saveAnswer.reset();
    }
    ~UnsavedWork() override { fs::remove_all(dir); }

    void Construct() { horodisk::test::Construct(engine); }

    // Starts the action; for Close, the window's answer is kept in closes.
    void Run(Action a) {
        switch (a) {
            case Action::New:
                engine.MenuCommand("MenuNew");
                break;
            case Action::Open:
                engine.MenuCommand("MenuOpen");
                break;
            case Action::Exit:
                engine.MenuCommand("MenuExit");
                break;
            case Action::Close:
                closes = engine.Form_QueryUnload();
                break;
        }
    }

    // Whether the action took place, by what each one does that can be seen.
    bool WentOn(Action a, int fileWindowsBefore) const {
        switch (a) {
            case Action::New:
                return engine.tables().FirstPoint == kNone;
            case Action::Open:
                return host.fileWindowShown > fileWindowsBefore &&
                       host.fileWindowMode == FileMode::Open;
            case Action::Exit:
                return host.exits == 1;
            case Action::Close:
                return closes && host.exits == 0;
        }
        return false;
    }

    // Saves through the file window as File > Save As does.
    bool SaveAs(const std::string& name) {
        engine.MenuCommand("MenuSave");
        return engine.ButOk_Click(dir.string(), name, "");
    }

    fs::path dir;
    bool closes = false;
};

TEST_F(UnsavedWork, AnUnchangedSketchAsksNothing) {
    for (const ActionCase& c : kActions) {
        SCOPED_TRACE(c.name);
        host.exits = 0;
        const int shown = host.fileWindowShown;
        Run(c.action);  // a new sketch, empty since the start
        EXPECT_TRUE(WentOn(c.action, shown));
    }
    EXPECT_EQ(host.saveAsked, 0);

    // Saved, and opened again: unchanged as well.
    Construct();
    ASSERT_TRUE(SaveAs("KEPT"));
    EXPECT_FALSE(engine.Changed());
    engine.MenuCommand("MenuOpen");
    ASSERT_TRUE(engine.ButOk_Click(dir.string(), "", "KEPT.hdk"));
    EXPECT_FALSE(engine.Changed());
    Run(Action::New);
    EXPECT_EQ(host.saveAsked, 0);
    EXPECT_EQ(engine.tables().FirstPoint, kNone);
}

TEST_F(UnsavedWork, NoGoesOnWithoutSaving) {
    for (const ActionCase& c : kActions) {
        SCOPED_TRACE(c.name);
        host.saveAnswer = SaveAnswer::No;
        engine.MenuCommand("MenuNew");
        host.exits = 0;
        host.saveAsked = 0;
        Construct();
        host.saveAnswer = SaveAnswer::No;
        const int shown = host.fileWindowShown;
        Run(c.action);
        EXPECT_EQ(host.saveAsked, 1);
        EXPECT_TRUE(WentOn(c.action, shown));
        EXPECT_TRUE(Entries(dir).empty()) << "nothing was saved";
        host.saveAnswer.reset();
        // The window that Exit closes asks no second time.
        if (c.action == Action::Exit) {
            EXPECT_TRUE(engine.Form_QueryUnload());
            EXPECT_EQ(host.saveAsked, 1);
        }
    }
}

TEST_F(UnsavedWork, CancelKeepsEverything) {
    Construct();
    const std::string before = engine.SessionText();
    host.saveAnswer = SaveAnswer::Cancel;
    for (const ActionCase& c : kActions) {
        SCOPED_TRACE(c.name);
        const int shown = host.fileWindowShown;
        Run(c.action);
        EXPECT_FALSE(WentOn(c.action, shown));
        EXPECT_EQ(host.fileWindowShown, shown);
        EXPECT_EQ(engine.SessionText(), before);
        EXPECT_TRUE(engine.Changed());
    }
    EXPECT_EQ(host.saveAsked, 4);
    EXPECT_EQ(host.exits, 0);
    EXPECT_FALSE(closes);
    EXPECT_TRUE(Entries(dir).empty());
}

TEST_F(UnsavedWork, YesWithoutANameSavesThroughTheFileWindowThenGoesOn) {
    for (const ActionCase& c : kActions) {
        SCOPED_TRACE(c.name);
        host.saveAnswer = SaveAnswer::No;
        engine.MenuCommand("MenuNew");
        host.exits = 0;
        Construct();
        const std::string log = engine.log().Text();
        host.saveAnswer = SaveAnswer::Yes;
        const int shown = host.fileWindowShown;
        Run(c.action);
        // The file window in save mode, and the action waits for its OK.
        EXPECT_EQ(host.fileWindowShown, shown + 1);
        EXPECT_EQ(host.fileWindowMode, FileMode::Save);
        EXPECT_FALSE(WentOn(c.action, shown + 1));
        EXPECT_TRUE(engine.Changed());

        const std::string name = std::string("S") + c.name;
        const bool windowCloses = engine.ButOk_Click(dir.string(), name, "");
        const fs::path saved = dir / (name + ".hdk");
        ASSERT_TRUE(fs::exists(saved));
        // Open turns the same window to choosing the sketch to open.
        EXPECT_EQ(windowCloses, c.action != Action::Open);
        if (c.action == Action::Close) {
            EXPECT_EQ(host.exits, 1) << "the window that asked to close is closed";
        } else {
            EXPECT_TRUE(WentOn(c.action, shown + 1));
        }
        // What was saved is the sketch as it was, log and all.
        Second other;
        ASSERT_TRUE(other.engine.LoadSketch(saved.string()));
        EXPECT_EQ(other.engine.log().Text(), log);
    }
}

TEST_F(UnsavedWork, AFailedSaveStopsTheAction) {
    for (const ActionCase& c : kActions) {
        SCOPED_TRACE(c.name);
        host.saveAnswer = SaveAnswer::No;
        engine.MenuCommand("MenuNew");
        host.exits = 0;
        Construct();
        host.saveAnswer = SaveAnswer::Yes;
        const int shown = host.fileWindowShown;
        Run(c.action);
        const std::size_t messages = host.messages.size();
        // A folder that is not there: "File Error", and the window stays for another try.
        EXPECT_FALSE(engine.ButOk_Click((dir / "gone").string(), "LOST", ""));
        EXPECT_EQ(host.messages.size(), messages + 1);
        EXPECT_EQ(host.messages.back(), "File Error");
        EXPECT_FALSE(WentOn(c.action, shown + 1));
        EXPECT_TRUE(engine.Changed());
        EXPECT_NE(engine.tables().FirstPoint, kNone);
        EXPECT_EQ(host.exits, 0);
        // The user gives up the Save As and does something else: the action is dropped.
        engine.MenuCommand("MenuRefresh");
        ASSERT_TRUE(SaveAs("LATER"));
        EXPECT_EQ(host.exits, 0);
        EXPECT_NE(engine.tables().FirstPoint, kNone);
        fs::remove(dir / "LATER.hdk");
    }
}

TEST_F(UnsavedWork, YesSavesToTheSketchsOwnFile) {
    Construct();
    ASSERT_TRUE(SaveAs("OWN"));
    const fs::path own = dir / "OWN.hdk";
    const std::string first = ReadAll(own);
    ClickAt(0.1, -0.5);  // one more point
    ASSERT_TRUE(engine.Changed());
    const std::string now = ReadSessionText(engine.SessionText())->current;
    host.saveAnswer = SaveAnswer::Yes;
    const int shown = host.fileWindowShown;
    engine.MenuCommand("MenuOpen");
    EXPECT_EQ(host.saveAsked, 1);
    // No file window to save with: the sketch went to its own file, then Open went on.
    EXPECT_EQ(host.fileWindowShown, shown + 1);
    EXPECT_EQ(host.fileWindowMode, FileMode::Open);
    EXPECT_FALSE(engine.Changed());
    EXPECT_NE(ReadAll(own), first);
    EXPECT_EQ(ReadAll(own), now) << "what a save writes, to the byte";

    // Its file can no longer be written: File Error, and New does not clear the sketch.
    ClickAt(-0.2, -0.6);
    fs::remove_all(dir);
    engine.MenuCommand("MenuNew");
    EXPECT_EQ(host.messages.back(), "File Error");
    EXPECT_NE(engine.tables().FirstPoint, kNone);
    EXPECT_TRUE(engine.Changed());
}

TEST_F(UnsavedWork, ThePagesQuestionIsAnsweredLater) {
    host.engine = nullptr;  // the question stays open, as the page's dialog does
    Construct();
    engine.MenuCommand("MenuNew");
    EXPECT_EQ(host.saveAsked, 1);
    EXPECT_NE(engine.tables().FirstPoint, kNone) << "nothing happens before the answer";
    engine.SaveChanges_Answer(SaveAnswer::No);
    EXPECT_EQ(engine.tables().FirstPoint, kNone);

    // A question left behind by another command: its late answer does nothing.
    Construct();
    engine.MenuCommand("MenuExit");
    engine.MenuCommand("MenuRefresh");
    engine.SaveChanges_Answer(SaveAnswer::No);
    EXPECT_EQ(host.exits, 0);
    engine.SaveChanges_Answer(SaveAnswer::Yes);
    EXPECT_EQ(host.fileWindowShown, 0);
}

TEST_F(UnsavedWork, ChangedIsDecidedByWhatASaveWrites) {
    EXPECT_FALSE(engine.Changed());
    EXPECT_EQ(engine.TitleName(), "");
    Construct();
    EXPECT_TRUE(engine.Changed());
    EXPECT_EQ(engine.TitleName(), "Untitled");
    ASSERT_TRUE(SaveAs("NAMED.TXT"));  // the part before the full stop, with .hdk
    EXPECT_FALSE(engine.Changed());
    EXPECT_EQ(engine.TitleName(), "NAMED.hdk");

    // Marks, views and pointer moves are not the sketch.
    MoveTo(0.2, 0.3);
    engine.MenuCommand("MenuLabel");
    engine.MenuCommand("MenuColor");
    StartTool(engine, Tool::DrawLineEndpoints);
    ClickAt(0.2, 0.3);  // one endpoint picked, nothing made
    EXPECT_FALSE(engine.Changed());

    // A deleted point and the delete tool's Undo: the same sketch again.
    StartTool(engine, Tool::DeletePoint);
    ClickAt(-0.4, 0.1);
    EXPECT_TRUE(engine.Changed());
    engine.DialogBut_Click(0);  // Undo
    EXPECT_FALSE(engine.Changed());
    EXPECT_EQ(engine.TitleName(), "NAMED.hdk");

    host.saveAnswer = SaveAnswer::No;
    ClickAt(0.5, 0.5);
    engine.MenuCommand("MenuNew");
    EXPECT_FALSE(engine.Changed());
    EXPECT_EQ(engine.TitleName(), "") << "New leaves no name";
}

// ---- The page's kept session ---------------------------------------------------------------

TEST_F(UnsavedWork, AKeptSessionComesBackAsItWas) {
    Construct();
    ASSERT_TRUE(SaveAs("BACK"));
    const std::string atSave = engine.SessionText();
    StartTool(engine, Tool::DrawLineEndpoints);
    ClickAt(0.2, 0.3);
    ClickAt(-0.4, 0.1);
    const std::string text = engine.SessionText();

    Second other;
    ASSERT_TRUE(other.engine.RestoreSession(text));
    EXPECT_EQ(other.engine.SessionText(), text);
    EXPECT_EQ(other.engine.log().Text(), engine.log().Text());
    EXPECT_EQ(other.engine.tables().CountObjects(), 1);
    EXPECT_EQ(other.engine.tables().CountPoints(), engine.tables().CountPoints());
    EXPECT_TRUE(other.engine.Changed());
    EXPECT_EQ(other.engine.TitleName(), "BACK.hdk");
    // Its baseline came too: the same question, and Yes writes to the same file.
    other.host.saveAnswer = SaveAnswer::Yes;
    other.engine.MenuCommand("MenuNew");
    EXPECT_EQ(other.host.saveAsked, 1);
    EXPECT_EQ(ReadAll(dir / "BACK.hdk"), ReadSessionText(text)->current);
    EXPECT_EQ(other.engine.tables().FirstPoint, kNone);

    // A session kept right after the save comes back unchanged, under its name.
    Second third;
    ASSERT_TRUE(third.engine.RestoreSession(atSave));
    EXPECT_FALSE(third.engine.Changed());
    EXPECT_EQ(third.engine.TitleName(), "BACK.hdk");
    third.engine.MenuCommand("MenuNew");
    EXPECT_EQ(third.host.saveAsked, 0);
}

TEST_F(UnsavedWork, AKeptSessionKeepsItsUndoHistory) {
    Construct();
    StartTool(engine, Tool::DrawLineEndpoints);
    ClickAt(0.2, 0.3);
    ClickAt(-0.4, 0.1);
    engine.MenuCommand("MenuUndo");
    const std::string text = engine.SessionText();
    ASSERT_FALSE(ReadSessionText(text)->history.empty());

    Second other;
    ASSERT_TRUE(other.engine.RestoreSession(text));
    EXPECT_EQ(other.engine.history(), engine.history());
    EXPECT_TRUE(other.engine.MenuEnabled("MenuUndo"));
    EXPECT_TRUE(other.engine.MenuEnabled("MenuRedo"));
    // Redone in either window, the segment comes back with the same bytes and log.
    engine.MenuCommand("MenuRedo");
    other.engine.MenuCommand("MenuRedo");
    EXPECT_EQ(other.engine.SessionText(), engine.SessionText());
    EXPECT_EQ(other.engine.tables().CountObjects(), 1);

    // A history that does not fit the sketch it came with stays behind; the sketch comes.
    SessionText mixed = *ReadSessionText(text);
    Second blank;
    mixed.current = ReadSessionText(blank.engine.SessionText())->current;
    Second third;
    ASSERT_TRUE(third.engine.RestoreSession(WriteSessionText(mixed)));
    EXPECT_EQ(third.engine.tables().FirstPoint, kNone);
    EXPECT_FALSE(third.engine.MenuEnabled("MenuUndo"));
    EXPECT_FALSE(third.engine.MenuEnabled("MenuRedo"));
}

TEST_F(UnsavedWork, ABrokenSessionChangesNothing) {
    Construct();
    const std::string good = engine.SessionText();
    const std::size_t lengths = good.find("\r\n") + 2;
    const std::size_t body = good.find("\r\n", lengths) + 2;
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"cut by a byte", good.substr(0, good.size() - 1)},
        {"a byte more", good + "x"},
        {"another header", "\"HORODISK-SESSION\",2" + good.substr(good.find("\r\n"))},
        {"a leading zero", good.substr(0, lengths) + "0" + good.substr(lengths)},
        {"records broken", good.substr(0, body) + std::string(good.size() - body, '9')},
        {"the lengths swapped", good.substr(0, lengths) + "1," + good.substr(lengths)},
    };
    Second other;
    horodisk::test::Construct(other.engine);
    const std::string before = other.engine.SessionText();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(other.engine.RestoreSession(c.text));
        EXPECT_EQ(other.engine.SessionText(), before);
    }
}

}  // namespace
}  // namespace horodisk::test
