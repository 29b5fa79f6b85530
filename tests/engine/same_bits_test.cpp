// The desktop and the WebAssembly build compute the same bits: seeded sessions through the
// engine's entry points save sketch files (15 digits of every computed number) and logs
// equal byte for byte to golden files made once on the desktop, and the elementary
// functions give the same digests of their results. The same goldens pass on both only
// when both round every step alike.
//
// After a deliberate change of the numbers, remake the goldens on the desktop with
//   HORODISK_UPDATE_GOLDENS=1 ./engine_tests --gtest_filter='SameBits*'
// and check that the WebAssembly run passes with them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/portable_math.h"
#include "support/engine_fixture.h"
#include "support/files.h"

namespace horodisk::test {
namespace {

namespace fs = std::filesystem;
namespace pm = pmath;

bool Updating() {
    return std::getenv("HORODISK_UPDATE_GOLDENS") != nullptr;
}

// The golden file's text; with HORODISK_UPDATE_GOLDENS set, first made from `actual`.
std::string Golden(const fs::path& path, const std::string& actual) {
    if (Updating()) {
        fs::create_directories(path.parent_path());
        WriteAll(path, actual);
    }
    return ReadAll(path);
}

// Random numbers that are the same with every standard library: the engine's mt19937_64
// is fully specified, its distributions are not.
class Dice {
  public:
    explicit Dice(std::uint64_t seed) : g_(seed) {}
    double Unit() { return static_cast<double>(g_() >> 11) * 0x1p-53; }  // [0, 1)
    double In(double a, double b) { return a + (b - a) * Unit(); }
    int Below(int n) { return static_cast<int>(g_() % static_cast<std::uint64_t>(n)); }
    std::uint64_t Raw() { return g_(); }

  private:
    std::mt19937_64 g_;
};

// A decimal with two places, as a user types it. The log shows lengths to two places and
// angles to whole degrees, so no typed value is a tie there (x.50 degrees becomes x.51):
// a tie would round by the last bit of the number computed from it.
std::string Typed(double v, bool degrees = false) {
    long hundredths = static_cast<long>(v * 100);
    if (degrees && hundredths % 100 == 50) ++hundredths;
    std::string frac = std::to_string(hundredths % 100);
    frac.insert(0, 2 - frac.size(), '0');
    return std::to_string(hundredths / 100) + "." + frac;
}

class SameBitsTest : public EngineTest {
  protected:
    std::vector<Slot> Points() const {
        std::vector<Slot> v;
        engine.tables().ForEachPoint([&](Slot s) { v.push_back(s); });
        return v;
    }
    std::vector<Slot> Objects(bool linesOnly) const {
        std::vector<Slot> v;
        engine.tables().ForEachObject([&](Slot s) {
            if (!linesOnly || !engine.tables().IsCircle(s)) v.push_back(s);
        });
        return v;
    }
    void ClickOn(Slot p) { ClickAt(engine.tables().PointX[p], engine.tables().PointY[p]); }
    // A point on the stroke of object i, t of the way along it.
    void ClickOnObject(Slot i, double t) {
        const SketchTables& tb = engine.tables();
        const double a = tb.IsCircle(i) ? t * 6.283185307179586
                                        : tb.ObjAlpha[i] + t * (tb.ObjBeta[i] - tb.ObjAlpha[i]);
        ClickAt(tb.ObjXo[i] + tb.ObjRR[i] * pm::cos(a), tb.ObjYo[i] + tb.ObjRR[i] * pm::sin(a));
    }
    // One of the objects, somewhere along it. One draw after the other: the order in which
    // a call's arguments are evaluated differs between compilers.
    void ClickOnObject(Dice& d, const std::vector<Slot>& objects) {
        const Slot i = objects[d.Below(static_cast<int>(objects.size()))];
        const double t = d.In(0.2, 0.8);
        ClickOnObject(i, t);
    }
    void ClickSomewhere(Dice& d) {
        double x, y;
        do {
            x = d.In(-0.92, 0.92);
            y = d.In(-0.92, 0.92);
        } while (x * x + y * y > 0.85);
        ClickAt(x, y);
    }

    // One step of a session: a tool from the menu and its clicks, on points and objects
    // drawn at random from those there are.
    void Step(Dice& d) {
        const std::vector<Slot> pts = Points(), objs = Objects(false), lines = Objects(true);
        const auto point = [&] { return pts[d.Below(static_cast<int>(pts.size()))]; };
        const int tool = pts.size() < 3 ? d.Below(2) : d.Below(12);
        switch (tool) {
            case 0:
                engine.MenuCommand("MenuPlotPointMouse");
                ClickSomewhere(d);
                break;
            case 1:
                engine.MenuCommand("MenuPlotPointCoord");
                engine.DialogText_Change(0, Typed(d.In(0, 3.5)));
                engine.DialogText_Change(2, Typed(d.In(0, 360), true));
                engine.DialogBut_Click(0);
                break;
            case 2:
            case 3:
            case 4:
            case 5:
            case 6:
            case 7: {
                static const char* const kTwoPoint[] = {
                    "MenuDrawLineEndpoints", "MenuDrawInfiniteLine", "MenuDrawCircle",
                    "MenuMidpoint",          "MenuMeasureDistance",  "MenuMeasureAngle"};
                engine.MenuCommand(kTwoPoint[tool - 2]);
                ClickOn(point());
                ClickOn(point());
                if (tool == 7) ClickOn(point());
                break;
            }
            case 8:
                engine.MenuCommand("MenuMeasureTriangle");
                for (int k = 0; k < 3; ++k) ClickOn(point());
                break;
            case 9:
                engine.MenuCommand("MenuDrawLineLength");
                engine.DialogText_Change(0, Typed(d.In(0.05, 2.5)));
                ClickOn(point());
                ClickSomewhere(d);
                break;
            case 10:
                if (lines.empty()) break;
                engine.MenuCommand("MenuDrawPerpendicular");
                ClickOn(point());
                ClickOnObject(d, lines);
                engine.DialogBut_Click(0);
                break;
            case 11:
                if (objs.size() < 2) break;
                engine.MenuCommand("MenuIntersection");
                for (int k = 0; k < 2; ++k) ClickOnObject(d, objs);
                engine.DialogBut_Click(0);
                break;
        }
    }
};

TEST_F(SameBitsTest, SessionsSaveTheGoldenFiles) {
    const fs::path golden = fs::path(HORODISK_TEST_DATA) / "sessions";
    for (std::uint64_t seed : {1, 2, 3, 4, 5, 6}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        engine.MenuCommand("MenuNew");
        Dice dice(seed);
        for (int step = 0; step < 80 && engine.tables().CountPoints() < 150; ++step) Step(dice);
        // Enough of every kind that each of the geometry's functions had its turn.
        int kinds[3] = {};
        engine.tables().ForEachObject([&](Slot s) {
            const ObjectKind k = engine.tables().ObjKind[s];
            ++kinds[k == ObjectKind::Segment ? 0 : k == ObjectKind::InfiniteLine ? 1 : 2];
        });
        EXPECT_GE(engine.tables().CountPoints(), 25);
        for (int n : kinds) EXPECT_GE(n, 3);
        EXPECT_EQ(CheckTableInvariants(engine.tables()), "");

        const std::string name = "session_" + std::to_string(seed);
        const fs::path saved = fs::path(::testing::TempDir()) / (name + ".hdk");
        ASSERT_TRUE(engine.SaveSketch(saved.string()));
        const std::string bytes = ReadAll(saved);
        EXPECT_EQ(bytes, Golden(golden / (name + ".hdk"), bytes)) << "the sketch file differs";
        EXPECT_EQ(engine.log().Text(), Golden(golden / (name + ".log"), engine.log().Text()));
        // And the golden file reads back to the same bytes.
        ASSERT_TRUE(engine.LoadSketch((golden / (name + ".hdk")).string()));
        ASSERT_TRUE(engine.SaveSketch(saved.string()));
        EXPECT_EQ(ReadAll(saved), bytes);
        fs::remove(saved);
    }
    EXPECT_TRUE(host.messages.empty());
}

// FNV-1a over the bits of each result, for arguments across each function's domain:
// its special values, then spreads on a linear and on a logarithmic scale.
class Digest {
  public:
    void Add(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        for (int k = 0; k < 8; ++k) h_ = (h_ ^ ((bits >> (8 * k)) & 0xff)) * 0x100000001b3;
    }
    std::string Hex() const {
        std::ostringstream s;
        s << std::hex << h_;
        return s.str();
    }

  private:
    std::uint64_t h_ = 0xcbf29ce484222325;
};

std::vector<double> Arguments(Dice& d, double linear, double logLow, double logHigh) {
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> v = {0.0,
                             -0.0,
                             inf,
                             -inf,
                             std::numeric_limits<double>::quiet_NaN(),
                             1.0,
                             -1.0,
                             0x1p-1074,
                             0x1.fffffffffffffp+1023};
    for (int k = 0; k < 4000; ++k) v.push_back(d.In(-linear, linear));
    for (int k = 0; k < 4000; ++k) {
        const double e = d.In(logLow, logHigh);
        const double m = d.In(1, 2);
        v.push_back((d.Raw() & 1 ? -m : m) * pm::exp(e * 0.6931471805599453));
    }
    return v;
}

TEST(SameBitsFunctions, ResultsMatchTheGoldenDigests) {
    using F = double (*)(double);
    const struct {
        const char* name;
        F f;
        double linear, logLow, logHigh;
    } kCases[] = {
        {"sin", pm::sin, 30, -60, 1000},  {"cos", pm::cos, 30, -60, 1000},
        {"atan", pm::atan, 4, -60, 1000}, {"asin", pm::asin, 1, -60, 0},
        {"acos", pm::acos, 1, -60, 0},    {"exp", pm::exp, 710, -60, 10},
        {"log", pm::log, 4, -1070, 1000}, {"tanh", pm::tanh, 25, -60, 6},
        {"atanh", pm::atanh, 1, -60, 0},  {"asinh", pm::asinh, 30, -60, 1000},
    };
    std::string actual;
    Dice dice(2024);
    for (const auto& c : kCases) {
        Digest h;
        for (double x : Arguments(dice, c.linear, c.logLow, c.logHigh)) h.Add(c.f(x));
        actual += std::string(c.name) + " " + h.Hex() + "\n";
    }
    for (const char* name : {"atan2", "hypot"}) {
        Digest h;
        const std::vector<double> xs = Arguments(dice, 4, -80, 80);
        const std::vector<double> ys = Arguments(dice, 4, -80, 80);
        for (std::size_t i = 0; i < xs.size(); ++i)
            h.Add(name[0] == 'a' ? pm::atan2(ys[i], xs[i]) : pm::hypot(xs[i], ys[i]));
        // Every pair of the special values too: quadrants, signed zeros, infinities.
        for (std::size_t i = 0; i < 9; ++i)
            for (std::size_t j = 0; j < 9; ++j)
                h.Add(name[0] == 'a' ? pm::atan2(ys[i], xs[j]) : pm::hypot(xs[i], ys[j]));
        actual += std::string(name) + " " + h.Hex() + "\n";
    }
    const fs::path golden = fs::path(HORODISK_TEST_DATA) / "portable_math_digests.txt";
    EXPECT_EQ(actual, Golden(golden, actual));
}

}  // namespace
}  // namespace horodisk::test
