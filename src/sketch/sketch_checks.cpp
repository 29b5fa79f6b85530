#include "sketch/sketch_checks.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/number_text.h"
#include "platform/portable_math.h"

namespace horodisk {

namespace {

constexpr int kSlots = SketchTables::kSlots;

// A geodesic's circle (xo, yo, rr) crosses the boundary at right angles exactly when
// xo^2 + yo^2 = rr^2 + 1; the cosine of the crossing angle is (xo^2 + yo^2 - rr^2 - 1) / (2 rr),
// a measure of the circle's own shape whatever its size. It must be within 1e-6 of zero
// (about 0.00006 degrees off a right angle), widened by 1e-13 rr, which is how far 15-digit
// values of a big circle round. The program's own circles stay below 1e-9; damage is far
// beyond.
constexpr double kRightAngleCosine = 1e-6;
constexpr double kRoundingPerRadius = 1e-13;
// The stand-in for a diameter: radius 1000, centre 1000 from the disk's centre (its
// cosine is -0.0005, as it has always been).
constexpr double kStandInRadius = 1000;
// Beyond the stand-in's radius the tools draw the stand-in instead, so no saved geodesic
// is bigger: the rounding allowance stops growing there, or a far enough circle would
// pass with any centre and any ends.
constexpr double RoundingAllowance(double rr) {
    return kRoundingPerRadius * (rr < kStandInRadius ? rr : kStandInRadius);
}
constexpr double kStandInCentreSlack = 1e-6;
// Arc angles come from the angle of a line, in [0, 2 pi), plus at most one turn; a few
// turns either way is the most any sketch could hold. An arc never sweeps more than a
// half turn (the shorter way round its circle).
constexpr double kMaxAngle = 6 * kPi;
constexpr double kMaxSweep = kPi + 1e-6;
// Arc ends lie on the segment's points or on the boundary; a hyperbolic circle lies
// inside the disk. Slack for rounding, in model units.
constexpr double kBoundarySlack = 1e-3;
constexpr double kCircleSlack = 1e-6;

bool IsSlot(Slot s) {
    return s >= 1 && s <= kSlots;
}

// Values as they read back after being saved; or as they are, when that is known to be
// the same.
struct Resaver {
    bool asTheyAre = false;
    std::optional<double> operator()(double v) const {
        if (asTheyAre) return v;
        return ParseFileFloat(FileFloat(v));
    }
};

// Marks the slots of one list; the fault when it leaves the table, hands out slot 200
// (which is never used) or meets a slot already marked (a cycle, or a slot shared with
// another list).
template <class Links>
std::string MarkList(const char* name, Slot head, const Links& next,
                     std::array<std::uint8_t, kSlots + 1>& owner, std::uint8_t mark) {
    for (Slot i = head; i != kNone; i = next[i]) {
        if (!IsSlot(i)) return std::string(name) + " leaves the table at " + std::to_string(i);
        if (i == kSlots) return std::string(name) + " holds slot 200";
        if (owner[i] != 0) return std::string(name) + " meets slot " + std::to_string(i) + " again";
        owner[i] = mark;
    }
    return "";
}

std::string ListFault(const char* table, Slot first, Slot free,
                      const std::array<Slot, kSlots + 1>& next,
                      std::array<std::uint8_t, kSlots + 1>& owner) {
    const std::string t = table;
    std::string f = MarkList((t + " list").c_str(), first, next, owner, 1);
    if (f.empty()) f = MarkList((t + " free stack").c_str(), free, next, owner, 2);
    if (!f.empty()) return f;
    for (int i = 1; i <= SketchTables::kUsable; ++i)
        if (owner[i] == 0) return t + " slot " + std::to_string(i) + " is on no list";
    return "";
}

bool InsideDisk(double x, double y, double slack) {
    return pmath::hypot(x, y) <= 1 + slack;
}

std::string GeodesicFault(double xo, double yo, double rr, double alpha, double beta) {
    if (!(rr > 0)) return "radius not positive";
    const double d = pmath::hypot(xo, yo);
    const bool standIn =
        rr == kStandInRadius && std::fabs(d - kStandInRadius) <= kStandInCentreSlack;
    if (!standIn) {
        // (d - rr)(d + rr) keeps its digits where d^2 - rr^2 would lose them.
        const double cosine = ((d - rr) * (d + rr) - 1) / (2 * rr);
        if (!(std::fabs(cosine) <= kRightAngleCosine + RoundingAllowance(rr)))
            return "circle not at right angles to the boundary";
    }
    if (!(std::fabs(alpha) <= kMaxAngle && std::fabs(beta) <= kMaxAngle))
        return "arc angle beyond a few turns";
    if (!(std::fabs(beta - alpha) <= kMaxSweep)) return "arc longer than half its circle";
    const double slack = kBoundarySlack + 10 * RoundingAllowance(rr);
    for (double a : {alpha, beta})
        if (!InsideDisk(xo + rr * pmath::cos(a), yo + rr * pmath::sin(a), slack))
            return "arc ends outside the disk";
    return "";
}

std::string ObjectFault(const SketchTables& t, Slot i,
                        const std::array<std::uint8_t, kSlots + 1>& points,
                        const Resaver& resaved) {
    for (Slot p : {t.ObjP1[i], t.ObjP2[i]})
        if (!IsSlot(p) || points[p] != 1) return "stands on a point that is not live";
    // A length, a hyperbolic radius or the infinite line's 99: never below zero.
    const double length = *resaved(t.ObjLength[i]);
    if (!(length >= 0 && std::isfinite(length))) return "length negative or not finite";
    const double rr = *resaved(t.ObjRR[i]), xo = *resaved(t.ObjXo[i]), yo = *resaved(t.ObjYo[i]);
    switch (t.ObjKind[i]) {
        case ObjectKind::Segment:
        case ObjectKind::InfiniteLine:
            return GeodesicFault(xo, yo, rr, *resaved(t.ObjAlpha[i]), *resaved(t.ObjBeta[i]));
        case ObjectKind::Circle:
            if (!(rr > 0)) return "radius not positive";
            if (!(pmath::hypot(xo, yo) + rr <= 1 + kCircleSlack))
                return "circle not inside the disk";
            return "";
        default:
            return "unknown kind";
    }
}

}  // namespace

std::string SketchFault(const SketchTables& t, bool readBackAsTheyAre) {
    const Resaver resaved{readBackAsTheyAre};
    for (int i = 1; i <= kSlots; ++i) {
        for (double v : {t.PointX[i], t.PointY[i], t.ObjLength[i], t.ObjRR[i], t.ObjXo[i],
                         t.ObjYo[i], t.ObjAlpha[i], t.ObjBeta[i]})
            if (!resaved(v)) return "slot " + std::to_string(i) + " holds a number out of range";
    }

    std::array<std::uint8_t, kSlots + 1> points{}, objects{};
    std::string f = ListFault("point", t.FirstPoint, t.FreePoint, t.NextPoint, points);
    if (f.empty()) f = ListFault("object", t.FirstObject, t.FreeObject, t.NextObject, objects);
    if (!f.empty()) return f;

    for (Slot i = t.FirstPoint; i != kNone; i = t.NextPoint[i]) {
        const double x = *resaved(t.PointX[i]), y = *resaved(t.PointY[i]);
        if (!(x * x + y * y < 1)) return "point " + std::to_string(i) + " not inside the disk";
    }
    for (Slot i = t.FirstObject; i != kNone; i = t.NextObject[i]) {
        f = ObjectFault(t, i, points, resaved);
        if (!f.empty()) return "object " + std::to_string(i) + ": " + f;
    }
    return "";
}

}  // namespace horodisk
