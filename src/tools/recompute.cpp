/*
 * Rebuilds a sketch from its recipes. RunRecipes goes through the slots in order and hands each
 * recipe to PlacePoint or BuildObject, which read their parents from the same tables it writes to,
 * so parents must come before what is built on them. A recipe that no longer gives a result
 * returns nullopt, and that ends the whole run.
 */
#include "tools/recompute.h"

#include <cmath>
#include <vector>

#include "geometry/intersection.h"
#include "geometry/perpendicular.h"
#include "platform/number_text.h"
#include "sketch/line_carrier.h"
#include "sketch/tables.h"
#include "tools/construct.h"

namespace horodisk {

namespace {

// SketchTables::FindPointAt's test: within this of each other in both coordinates, two
// points are one.
bool Merges(XY a, XY b) {
    // Both differences must be below the limit: points 0.0004 apart in x but 0.0006 apart in y
    // stay two.
    return std::fabs(a.x - b.x) < 0.0005 && std::fabs(a.y - b.y) < 0.0005;
}

// A perpendicular as the tool takes it: nullopt where the tool draws none.
std::optional<Perpendicular> PerpendicularOf(Slot point, Slot line, const SketchTables& t,
                                             const Construction& c) {
    if (t.IsCircle(line)) return std::nullopt;
    Perpendicular perp = FindPerpendicular(t.PointAt(point), LineCarrier(line, t, c));
    if (perp.onLine && !perp.hasCircle) return std::nullopt;
    return perp;
}

// The second point of a perpendicular at a point of the line: the tool takes T1 when
// PlotXY can, T2 otherwise.
std::optional<XY> PerpendicularPointOf(const Perpendicular& perp, int which) {
    // A recipe that took T2 fails once T1 can be plotted, since the tool would now take T1 and
    // build another figure.
    const auto t1 = PlotPlace(perp.T1.x, perp.T1.y);
    if (which == 1) return t1;
    if (t1) return std::nullopt;
    return PlotPlace(perp.T2.x, perp.T2.y);
}

void PutObject(SketchTables& t, Slot s, const StoredObject& o) {
    t.ObjP1[s] = o.p1;
    t.ObjP2[s] = o.p2;
    t.ObjRR[s] = o.rr;
    t.ObjXo[s] = o.xo;
    t.ObjYo[s] = o.yo;
    t.ObjAlpha[s] = o.alpha;
    t.ObjBeta[s] = o.beta;
    t.ObjLength[s] = o.length;
    t.ObjKind[s] = o.kind;
}

}  // namespace

std::optional<XY> PlotPlace(double x, double y) {
    const Polar polar = ConvertToPolor(x, y);
    if (polar.dist > 15 || polar.dist < 0) return std::nullopt;
    // No point is ever stored exactly at the centre.
    if (std::fabs(x) < 0.0001 && std::fabs(y) < 0.0001) x = 0.0001;
    // Only x is shifted, so (0, 0) becomes (0.0001, 0). That place no longer passes this test, so
    // placing it again leaves it unchanged.
    return XY{x, y};
}

// Nothing is written here, which lets a caller try a changed recipe, such as the other crossing,
// against the same tables.
std::optional<XY> PlacePoint(const Recipe& r, const SketchTables& t, const Construction& c) {
    const Slot a = r.parents[0], b = r.parents[1];
    std::optional<XY> at;
    switch (r.kind) {
        case RecipeKind::Free:
            return PlotPlace(r.x, r.y);
        case RecipeKind::Typed:
            at = TypedPoint(r.text1, r.text2);
            break;
        case RecipeKind::Midpoint:
            at = MidpointOf(t.PointAt(a), t.PointAt(b));
            break;
        case RecipeKind::Intersection: {
            const CircleIntersection cut =
                IntersectObjects(LineCarrier(a, t, c), LineCarrier(b, t, c));
            // With one crossing, ok is 1: a recipe with which = 1 still holds, while one with
            // which = 2 has no point.
            if (cut.ok < r.which) return std::nullopt;
            at = r.which == 1 ? cut.A : cut.B;
            break;
        }
        case RecipeKind::LengthTowardsPoint:
        case RecipeKind::LengthTowardsClick: {
            const auto length = TypedLength(r.text1);
            if (!length) return std::nullopt;
            const XY towards =
                r.kind == RecipeKind::LengthTowardsPoint ? t.PointAt(b) : XY{r.x, r.y};
            at = LengthAlong(t.PointAt(a), towards, *length);
            break;
        }
        case RecipeKind::Foot: {
            const auto perp = PerpendicularOf(a, b, t, c);
            if (!perp) return std::nullopt;
            at = perp->foot;
            break;
        }
        case RecipeKind::PerpendicularPoint: {
            const auto perp = PerpendicularOf(a, b, t, c);
            if (!perp || !perp->onLine) return std::nullopt;
            // PerpendicularPointOf has already applied PlotPlace, so this case returns without the
            // common step below.
            return PerpendicularPointOf(*perp, r.which);
        }
        default:
            return std::nullopt;
    }
    if (!at) return std::nullopt;
    return PlotPlace(at->x, at->y);
}

std::optional<StoredObject> BuildObject(Slot s, const Recipe& r, const SketchTables& t,
                                        const Construction& c) {
    const Slot a = r.parents[0], b = r.parents[1];
    switch (r.kind) {
        case RecipeKind::Segment:
            return SegmentObject(a, b, t.PointAt(a), t.PointAt(b));
        case RecipeKind::LengthSegment: {
            const auto length = TypedLength(r.text1);
            if (!length) return std::nullopt;
            return LengthSegmentObject(a, b, t.PointAt(a), t.PointAt(b), *length);
        }
        case RecipeKind::InfiniteLine:
            return InfiniteLineObject(a, b, t.PointAt(a), t.PointAt(b));
        case RecipeKind::Circle:
            return CircleObject(a, b, t.PointAt(a), t.PointAt(b));
        case RecipeKind::Perpendicular: {
            const auto perp = PerpendicularOf(a, b, t, c);
            if (!perp) return std::nullopt;
            // The recipe's parents are the point and the line, not the ends of the new object. The
            // ends and the kind are read from slot s, which must therefore already hold the object
            // being rebuilt.
            const Slot p1 = t.ObjP1[s], p2 = t.ObjP2[s];
            if (t.ObjKind[s] == ObjectKind::Segment) {
                // Off the line: the segment ends at the foot as the tool plotted it, which
                // is the point p2 or was merged into it.
                if (perp->onLine) return std::nullopt;
                const auto A = PlotPlace(perp->foot.x, perp->foot.y);
                if (!A || !Merges(*A, t.PointAt(p2))) return std::nullopt;
                return PerpendicularSegment(p1, p2, *perp, t.PointAt(p1), *A);
            }
            if (!perp->onLine) return std::nullopt;
            const auto foot = PlotPlace(perp->foot.x, perp->foot.y);
            // T1 if it can be plotted, else T2, the same preference the recipe of the second point
            // follows.
            const auto q = PerpendicularPointOf(*perp, 1) ? PerpendicularPointOf(*perp, 1)
                                                          : PerpendicularPointOf(*perp, 2);
            // Both ends were placed earlier by their own recipes or merged into other points. If
            // either is no longer where the perpendicular puts it, the line would miss its own end
            // points.
            if (!foot || !q || !Merges(*foot, t.PointAt(p1)) || !Merges(*q, t.PointAt(p2)))
                return std::nullopt;
            return PerpendicularLine(p1, p2, *perp);
        }
        default:
            return std::nullopt;
    }
}

bool RunRecipes(SketchTables& t, const Construction& c, std::span<const SlotRef> order,
                std::span<const Slot> moved) {
    for (const SlotRef at : order) {
        const Recipe* r = c.Find(at);
        // A slot without a recipe keeps the values already in the tables, and later recipes build
        // on those.
        if (!r) continue;
        if (at.table == Table::Point) {
            const auto p = PlacePoint(*r, t, c);
            if (!p) return false;
            // Written straight into the tables, so a failure further on leaves the earlier slots
            // changed; MoveWholePlane runs this on a copy for that reason.
            t.PointX[at.slot] = p->x;
            t.PointY[at.slot] = p->y;
        } else {
            const auto o = BuildObject(at.slot, *r, t, c);
            if (!o) return false;
            PutObject(t, at.slot, *o);
        }
    }
    // Merging is checked only after the whole run, when each point has its final place. An empty
    // `moved` skips the check, which MoveWholePlane uses while its choices of crossing are still
    // settling.
    for (const Slot m : moved) {
        bool merges = false;
        t.ForEachPoint(
            [&](Slot i) { merges = merges || (i != m && Merges(t.PointAt(i), t.PointAt(m))); });
        if (merges) return false;
    }
    return true;
}

}  // namespace horodisk
