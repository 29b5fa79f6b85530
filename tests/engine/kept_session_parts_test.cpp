// The kept session's text is written again only in the parts whose sources changed: after
// every kind of step it is the text a fresh engine writes for the same sketch and history.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/session_state.h"
#include "support/engine_fixture.h"

namespace horodisk::test {
namespace {

// A second engine that never wrote a session: its text is computed from nothing kept.
struct Fresh {
    Fresh() : engine(surface, host) {
        host.engine = &engine;
        engine.Form_Load(151.3, 100.0);
    }
    RecordingSurface surface;
    FakeHost host;
    Engine engine;
};

class KeptSession : public EngineTest {
  public:
    // The steps' table drives the engine as a window would.
    using EngineTest::ClickAt;
    using EngineTest::engine;
    using EngineTest::MoveTo;

    // Holds the point nearest (x, y) and lets it go at (tx, ty).
    void Drag(double x, double y, double tx, double ty) {
        MoveTo(x, y);
        engine.Form_MouseDown(false);
        MoveTo((x + tx) / 2, (y + ty) / 2);
        MoveTo(tx, ty);
        engine.Form_MouseUp();
        engine.Form_Click();
    }
};

struct StepCase {
    const char* name;
    std::function<void(KeptSession&)> step;
};

TEST_F(KeptSession, EveryKindOfStepGivesTheTextAFreshEngineWrites) {
    const StepCase steps[] = {
        {"a point",
         [](KeptSession& t) {
             StartTool(t.engine, Tool::PlotPointMouse);
             t.ClickAt(0.2, 0.3);
         }},
        {"a second point", [](KeptSession& t) { t.ClickAt(-0.4, 0.1); }},
        {"a pointer move alone", [](KeptSession& t) { t.MoveTo(0.05, -0.2); }},
        {"a segment",
         [](KeptSession& t) {
             StartTool(t.engine, Tool::DrawLineEndpoints);
             t.ClickAt(0.2, 0.3);
             t.ClickAt(-0.4, 0.1);
         }},
        {"a measurement",
         [](KeptSession& t) {
             StartTool(t.engine, Tool::MeasureDistance);
             t.ClickAt(0.2, 0.3);
             t.ClickAt(-0.4, 0.1);
         }},
        {"a drag",
         [](KeptSession& t) {
             StartTool(t.engine, Tool::DragPoint);
             t.Drag(0.2, 0.3, 0.1, 0.35);
         }},
        {"undo", [](KeptSession& t) { t.engine.MenuCommand("MenuUndo"); }},
        {"undo again", [](KeptSession& t) { t.engine.MenuCommand("MenuUndo"); }},
        {"redo", [](KeptSession& t) { t.engine.MenuCommand("MenuRedo"); }},
        {"a step after undo",
         [](KeptSession& t) {
             StartTool(t.engine, Tool::Midpoint);
             t.ClickAt(0.2, 0.3);
             t.ClickAt(-0.4, 0.1);
         }},
        {"new", [](KeptSession& t) { t.engine.MenuCommand("MenuNew"); }},
        {"a point on the new sketch",
         [](KeptSession& t) {
             StartTool(t.engine, Tool::PlotPointMouse);
             t.ClickAt(-0.1, -0.3);
         }},
    };
    std::string before = engine.SessionText();
    for (const StepCase& c : steps) {
        SCOPED_TRACE(c.name);
        c.step(*this);
        const std::string text = engine.SessionText();
        EXPECT_EQ(engine.SessionText(), text) << "taken twice";
        Fresh fresh;
        ASSERT_TRUE(fresh.engine.RestoreSession(text));
        // What the text brought back is the sketch, log and history as they are now...
        EXPECT_EQ(fresh.engine.tables(), engine.tables());
        EXPECT_EQ(fresh.engine.construction(), engine.construction());
        EXPECT_EQ(fresh.engine.log().Text(), engine.log().Text());
        EXPECT_EQ(fresh.engine.history(), engine.history());
        // ...and an engine that kept nothing writes the same text for them.
        EXPECT_EQ(fresh.engine.SessionText(), text);
        if (std::string(c.name) != "a pointer move alone") {
            EXPECT_NE(text, before);
        }
        before = text;
    }
}

}  // namespace
}  // namespace horodisk::test
