/*
 * Builds sketches as a user would: a Step says what is picked, and Session turns it into menu
 * commands, pointer moves, clicks and dialog input on a real Engine with a recording surface and a
 * fake host. StepMaker reads a session's tables and proposes random steps, which the caller passes
 * to Session::Run and can keep for a replay. Positions are either model coordinates in the disk or
 * surface millimetres, and Session converts the first into the second. A click carries no position
 * of its own, so the pointer has to be moved before it.
 */
#pragma once
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "platform/number_text.h"
#include "support/engine_seam.h"
#include "support/fake_host.h"
#include "support/recording_surface.h"

namespace horodisk::test {

// One step of a construction, by what the user picks: point and object slots, a click on
// no point, typed texts.
struct Step {
    enum Kind {
        FreeClick,
        Typed,
        Segment,
        InfiniteLine,
        Circle,
        Midpoint,
        LengthToPoint,
        LengthToClick,
        Perpendicular,
        Intersection,
        Distance,
        Angle,
        Triangle
    };
    Kind kind = FreeClick;
    // What a slot refers to depends on kind: b is an object for Perpendicular, a and b are both
    // objects for Intersection, and elsewhere they are points. Run reads c only for Angle and
    // Triangle.
    Slot a = kNone, b = kNone, c = kNone;
    double mmX = 0, mmY = 0;  // FreeClick and LengthToClick: surface millimetres
    // For the two length kinds t1 is the length; for Typed it is the distance and t2 the angle in
    // degrees.
    std::string t1 = {}, t2 = {};
};

// An engine of its own at the design size, driven through its entry points as a user does.
class Session {
  public:
    Session() : engine(surface, host) {
        // Set before Form_Load so that the host already knows its engine while the form loads. The
        // pointer leads into this same object, so a Session has to stay where it was made.
        host.engine = &engine;
        engine.Form_Load(151.3, 100.0);
    }

    double Sx(double x) const { return engine.view().dc.FNxx(x); }
    double Sy(double y) const { return engine.view().dc.FNyy(y); }
    XY At(Slot s) const { return engine.tables().PointAt(s); }
    void MoveMm(double x, double y) { engine.Form_MouseMove(x, y); }
    void MoveTo(XY p) { MoveMm(Sx(p.x), Sy(p.y)); }
    void ClickMm(double x, double y) {
        MoveMm(x, y);
        engine.Form_Click();
    }
    void ClickOn(Slot p) {
        MoveTo(At(p));
        engine.Form_Click();
    }
    // A model point on object i's stroke, halfway along it (a quarter round a circle).
    XY OnObject(Slot i) const {
        const SketchTables& t = engine.tables();
        // A circle is taken at a quarter turn, straight above its centre in the model. An arc is
        // taken at the mean of its angles: 5.5 to 7.0 gives 6.25, with no wrapping needed.
        const double a = t.ObjKind[i] == ObjectKind::Circle
                             ? 0.5 * std::acos(-1.0)
                             : t.ObjAlpha[i] + 0.5 * (t.ObjBeta[i] - t.ObjAlpha[i]);
        return {t.ObjXo[i] + t.ObjRR[i] * std::cos(a), t.ObjYo[i] + t.ObjRR[i] * std::sin(a)};
    }
    void ClickOnObject(Slot i) {
        MoveTo(OnObject(i));
        engine.Form_Click();
    }

    // Runs a step; returns what it wrote to the log.
    std::string Run(const Step& s) {
        // The log's length before the step marks where the step's own text begins.
        const std::size_t from = engine.log().Text().size();
        switch (s.kind) {
            case Step::FreeClick:
                engine.MenuCommand("MenuPlotPointMouse");
                ClickMm(s.mmX, s.mmY);
                break;
            case Step::Typed:
                engine.MenuCommand("MenuPlotPointCoord");
                // Both texts have to be in their fields, numbers 0 and 2, before button 0 accepts
                // the dialog.
                engine.DialogText_Change(0, s.t1);
                engine.DialogText_Change(2, s.t2);
                engine.DialogBut_Click(0);
                break;
            case Step::Segment:
            case Step::InfiniteLine:
            case Step::Circle:
            case Step::Midpoint:
            case Step::Distance:
                // Distance is the last alternative, so another kind added to this group without
                // its own test would run the distance tool.
                engine.MenuCommand(s.kind == Step::Segment        ? "MenuDrawLineEndpoints"
                                   : s.kind == Step::InfiniteLine ? "MenuDrawInfiniteLine"
                                   : s.kind == Step::Circle       ? "MenuDrawCircle"
                                   : s.kind == Step::Midpoint     ? "MenuMidpoint"
                                                                  : "MenuMeasureDistance");
                // The order matters for a circle: a is the centre and b the point it passes
                // through.
                ClickOn(s.a);
                ClickOn(s.b);
                break;
            case Step::Angle:
            case Step::Triangle:
                engine.MenuCommand(s.kind == Step::Angle ? "MenuMeasureAngle"
                                                         : "MenuMeasureTriangle");
                ClickOn(s.a);
                ClickOn(s.b);
                ClickOn(s.c);
                break;
            case Step::LengthToPoint:
            case Step::LengthToClick:
                engine.MenuCommand("MenuDrawLineLength");
                // The length is typed before the start point is picked; the second click then only
                // gives the direction, by a point or by a bare position.
                engine.DialogText_Change(0, s.t1);
                ClickOn(s.a);
                if (s.kind == Step::LengthToPoint) {
                    ClickOn(s.b);
                } else {
                    ClickMm(s.mmX, s.mmY);
                }
                break;
            case Step::Perpendicular:
                engine.MenuCommand("MenuDrawPerpendicular");
                ClickOn(s.a);
                ClickOnObject(s.b);
                // Steps press button 0 here and for intersections, so a random construction never
                // makes another choice in these dialogs.
                engine.DialogBut_Click(0);
                break;
            case Step::Intersection:
                engine.MenuCommand("MenuIntersection");
                ClickOnObject(s.a);
                ClickOnObject(s.b);
                engine.DialogBut_Click(0);
                break;
        }
        // substr throws if the log has become shorter than it was at the start, so a step that
        // clears the log does not belong here.
        return engine.log().Text().substr(from);
    }

    // Drag Point from point p through the given surface positions, then released.
    void Drag(Slot p, const std::vector<std::pair<double, double>>& moves) {
        // The press must land on the point, so the pointer goes there first. The moves are
        // absolute surface positions in millimetres, not offsets.
        engine.MenuCommand("MenuDragPoint");
        MoveTo(At(p));
        engine.Form_MouseDown();
        for (const auto& [x, y] : moves) MoveMm(x, y);
        engine.Form_MouseUp();
        engine.Form_Click();  // the release on the surface is a click, as in the windows
    }

    // Members are built in this order, and the engine is constructed from the surface and the
    // host, so it must stay last. It is also destroyed first, while both still exist.
    RecordingSurface surface;
    FakeHost host;
    Engine engine;
};

// Random constructions over every tool. Each step picks only what a click finds without
// doubt (no other point or object near the click), so that a replay picks the same.
class StepMaker {
  public:
    // The same seed repeats the steps only for sessions in the same state, and only with the same
    // standard library, since the distributions may differ between libraries.
    explicit StepMaker(std::uint64_t seed) : rng_(seed) {}

    // A step that can run on the session as it is, or nullopt-like FreeClick at random.
    Step Next(const Session& s) {
        const SketchTables& t = s.engine.tables();
        std::vector<Slot> points, lines, objects;
        t.ForEachPoint([&](Slot p) {
            if (Clear(t, p)) points.push_back(p);
        });
        t.ForEachObject([&](Slot o) {
            objects.push_back(o);
            if (!t.IsCircle(o)) lines.push_back(o);
        });
        Step st;
        const int kind = Int(0, 12);
        // Three clear points are needed for a, b and c to differ; until the sketch has them, and
        // four points in all, each step adds a free one.
        if (points.size() < 3 || kind == 0 || t.CountPoints() < 4) return FreePoint(s);
        st.a = Pick(points);
        st.b = Other(points, st.a);
        st.c = Other(points, st.a, st.b);
        switch (kind) {
            case 1:
                st.kind = Step::Typed;
                // The step keeps the rounded text rather than the number, so a replay types
                // exactly the same.
                st.t1 = Format(Uniform(0.05, 2.5), "0.00");
                st.t2 = Format(Uniform(0, 360), "0.00");
                return st;
            case 2:
                st.kind = Step::Segment;
                return st;
            case 3:
                st.kind = Step::InfiniteLine;
                return st;
            case 4:
                st.kind = Step::Circle;
                return st;
            case 5:
                st.kind = Step::Midpoint;
                return st;
            case 6:
                st.kind = Step::LengthToPoint;
                st.t1 = Format(Uniform(0.1, 2.5), "0.00");
                return st;
            case 7: {
                // This replaces the whole step, including the slots picked above, so kind and a
                // must be set after it.
                st = FreePoint(s);
                st.kind = Step::LengthToClick;
                st.a = Pick(points);
                st.t1 = Format(Uniform(0.1, 2.5), "0.00");
                return st;
            }
            case 8:
                // Without a line to pick, a free point is returned instead, so the caller still
                // gets a step that can run.
                if (lines.empty()) return FreePoint(s);
                st.kind = Step::Perpendicular;
                st.b = Pick(lines);
                st.c = kNone;
                return st;
            case 9:
                if (objects.size() < 2) return FreePoint(s);
                st.kind = Step::Intersection;
                st.a = Pick(objects);
                st.b = Other(objects, st.a);
                st.c = kNone;
                return st;
            case 10:
                st.kind = Step::Distance;
                return st;
            case 11:
                st.kind = Step::Angle;
                return st;
            default:
                st.kind = Step::Triangle;
                return st;
        }
    }

    double Uniform(double lo, double hi) { return std::uniform_real_distribution<>(lo, hi)(rng_); }
    // Both ends are included, so Int(0, 12) can give 12, which falls to the default case,
    // Triangle.
    int Int(int lo, int hi) { return std::uniform_int_distribution<>(lo, hi)(rng_); }

    // A click on no point, inside the disk's middle.
    Step FreePoint(const Session& s) {
        Step st;
        st.kind = Step::FreeClick;
        for (int tries = 0; tries < 50; ++tries) {
            // A point at hyperbolic distance d from the centre has radius tanh(d/2), so these lie
            // between 0.2 and 3.2 away, at radii of about 0.10 to 0.92.
            const double r = std::tanh(Uniform(0.1, 1.6)), a = Uniform(0, 6.283);
            const XY p{r * std::cos(a), r * std::sin(a)};
            st.mmX = s.Sx(p.x);
            st.mmY = s.Sy(p.y);
            bool near = false;
            s.engine.tables().ForEachPoint([&](Slot q) {
                const XY at = s.engine.tables().PointAt(q);
                // The margin is wider than the 0.04 that Clear asks for, so a point placed outside
                // it does not make its neighbours unpickable.
                near = near || (std::fabs(at.x - p.x) < 0.05 && std::fabs(at.y - p.y) < 0.05);
            });
            if (!near) break;
        }
        return st;
    }

  private:
    static bool Clear(const SketchTables& t, Slot p) {
        bool alone = true;
        t.ForEachPoint([&](Slot q) {
            if (q != p && std::fabs(t.PointX[q] - t.PointX[p]) < 0.04 &&
                std::fabs(t.PointY[q] - t.PointY[p]) < 0.04)
                alone = false;
        });
        return alone;
    }
    // The list must not be empty, as the range would then be 0 to -1; Next checks the sizes before
    // it picks.
    Slot Pick(const std::vector<Slot>& v) { return v[Int(0, static_cast<int>(v.size()) - 1)]; }
    Slot Other(const std::vector<Slot>& v, Slot x, Slot y = kNone) {
        for (int tries = 0; tries < 20; ++tries) {
            const Slot s = Pick(v);
            if (s != x && s != y) return s;
        }
        // Random tries may keep hitting x or y, so a plain scan settles it. kNone comes back only
        // if the list holds nothing else.
        for (Slot s : v)
            if (s != x && s != y) return s;
        return kNone;
    }

    // All choices draw from this one generator, so adding or moving a draw changes every later
    // step of a seed.
    std::mt19937_64 rng_;
};

}  // namespace horodisk::test
