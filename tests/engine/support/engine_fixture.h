#pragma once
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "support/engine_seam.h"
#include "support/fake_host.h"
#include "support/recording_surface.h"
#include "support/table_invariants.h"

namespace horodisk::test {

// An engine started at the design size (client area 151.3 x 87 mm, as the window gives it).
class EngineTest : public ::testing::Test {
  protected:
    EngineTest() : engine(surface, host) {
        host.engine = &engine;
        engine.Form_Load(kWidth, kHeight);
    }

    static constexpr double kWidth = 151.3;
    static constexpr double kHeight = 100.0;

    // Surface millimetres of a model point, for mouse moves.
    double Sx(double x) const { return engine.view().dc.FNxx(x); }
    double Sy(double y) const { return engine.view().dc.FNyy(y); }
    void MoveTo(double x, double y) { engine.Form_MouseMove(Sx(x), Sy(y)); }
    void ClickAt(double x, double y) {
        MoveTo(x, y);
        engine.Form_Click();
    }

    RecordingSurface surface;
    FakeHost host;
    Engine engine;
};

}  // namespace horodisk::test
