#pragma once
#include <cstdint>

namespace horodisk {

class Interaction;
struct ToolRow;

// What a tool picks before its action runs, and when the action runs. The click
// framework (picks.cpp) does the picking from this; the tool's own functions only
// complete the construction.
struct Picks {
    enum What : char {
        Nothing,       // no picks: the action runs on every click or at OK
        Points,        // points, in the order clicked
        Objects,       // lines or circles, in the order clicked
        PointAndLine,  // one point and one line (not a circle), in either order
    };
    enum Fire : char {
        Picked,     // on the click that makes the last pick
        LastClick,  // on every click at the last pick, whether it hits a point or not
        Confirmed,  // on a second click on the one object picked
        Ok,         // at the panel's OK, once everything is picked
    };
    What what = Nothing;
    std::int16_t count = 0;
    // The first `forced` point picks plot a new point where the click hits none.
    std::int16_t forced = 0;
    Fire fire = Picked;

    // The step that completes the picks.
    std::int16_t DoneStep() const { return static_cast<std::int16_t>(count + 1); }
    // The largest SelStep the tool waits at between two events: the last pick's, or the
    // completed step when a confirming click or OK is still to come.
    std::int16_t MaxStep() const {
        if (what == Nothing) return 1;
        const int base = count < 1 ? 1 : count;
        return static_cast<std::int16_t>(base + (fire == Ok || fire == Confirmed ? 1 : 0));
    }
};

// A click and the panel's OK of the tool in row, as its picks say.
void ClickPicks(Interaction& ui, const ToolRow& row);
void OkPicks(Interaction& ui, const ToolRow& row);

}  // namespace horodisk
