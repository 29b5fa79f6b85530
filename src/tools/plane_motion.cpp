#include <cmath>
#include <utility>
#include <vector>

#include "geometry/geodesic_image.h"
#include "sketch/line_carrier.h"
#include "tools/plane.h"
#include "tools/recompute.h"

namespace horodisk {

namespace {
// A rebuilt line whose ideal endpoints are this close to its image is the image to
// rounding; a farther one keeps its image as its true geodesic.
constexpr double kTrueGeodesicGap = 1e-12;
}  // namespace

bool MoveWholePlane(const SketchTables& from, const Construction& fromRecipes, const Isometry& f,
                    SketchTables& tables, Construction& recipes, Slot fixed, XY fixedAt) {
    SketchTables t = from;
    Construction c = fromRecipes;
    std::vector<Slot> points;
    bool ok = true;
    from.ForEachPoint([&](Slot s) {
        points.push_back(s);
        const Recipe* r = fromRecipes.Find({Table::Point, s});
        if (r && r->kind == RecipeKind::LengthTowardsClick) {
            // The direction was a click, not a point: it moves with the plane.
            Recipe moved = *r;
            const XY at = f({r->x, r->y});
            moved.x = at.x;
            moved.y = at.y;
            c.Replace({Table::Point, s}, moved);
            return;
        }
        if (r && r->kind != RecipeKind::Free && r->kind != RecipeKind::Typed) return;
        const XY image = s == fixed ? fixedAt : f(from.PointAt(s));
        const auto place = PlotPlace(image.x, image.y);
        if (!place) {
            ok = false;
            return;
        }
        t.PointX[s] = place->x;
        t.PointY[s] = place->y;
        // A point without a recipe (of an older sketch) moves and stays without one.
        if (r) c.Replace({Table::Point, s}, Recipe::Free(place->x, place->y));
    });
    from.ForEachObject([&](Slot s) { ok = ok && fromRecipes.Find({Table::Object, s}); });
    if (!ok) return false;
    // Each line's true place is the image of the geodesic it stood on. The rule that stores
    // a line through two points near the centre as a diameter's stand-in misses that image
    // by up to 5e-4, and so would everything built on the line: at first every line stands
    // on its image, and once the rebuild shows which lines the rule carries exactly, those
    // drop it again.
    std::vector<std::pair<Slot, Carrier>> lines;  // each line and the geodesic it stood on
    from.ForEachObject([&](Slot s) {
        if (CanHaveGeodesic(fromRecipes.Find({Table::Object, s})->kind))
            lines.emplace_back(s, LineCarrier(s, from, fromRecipes));
    });
    const auto stand = [&](const SketchTables* rule) {
        for (const auto& [s, was] : lines) {
            Recipe r = *c.Find({Table::Object, s});
            const Carrier like = rule ? rule->CarrierOf(s) : from.CarrierOf(s);
            const TrueGeodesic image = TrueGeodesicOf(MovedGeodesic(f, was, like));
            // A line whose stored circle was no geodesic (a file may hold any numbers)
            // has no image to keep: the rule builds it as before.
            const bool exact = rule && !(GeodesicGap(CarrierOf(image), like) > kTrueGeodesicGap);
            if (exact || !IsTrueGeodesic(image))
                r.geodesic.reset();
            else
                r.geodesic = image;
            c.Replace({Table::Object, s}, r);
        }
    };
    stand(nullptr);
    // Which of two crossings an intersection takes is told by the carriers' Euclidean
    // centres, which an isometry need not keep on the same side (a geodesic's circle may
    // turn inside out): the moved point is the one nearest where the isometry takes it.
    const std::vector<SlotRef> order = c.Order();
    const SketchTables start = t;
    // Flips each intersection whose other crossing is nearer where f takes its point.
    const auto flip = [&] {
        bool flipped = false;
        for (const Slot s : points) {
            const Recipe* r = c.Find({Table::Point, s});
            if (!r || r->kind != RecipeKind::Intersection) continue;
            const XY want = f(from.PointAt(s)), got = t.PointAt(s);
            Recipe other = *r;
            other.which = r->which == 1 ? 2 : 1;
            const auto alternative = PlacePoint(other, t, c);
            const auto apart = [&](XY p) {
                return std::fabs(want.x - p.x) + std::fabs(want.y - p.y);
            };
            if (!alternative || !(apart(*alternative) < apart(got))) continue;
            c.Replace({Table::Point, s}, other);
            flipped = true;
        }
        return flipped;
    };
    // Mostly one run does: every choice stays. Otherwise the choices settle first, without
    // the merge check (the wrong crossing may be another point of the sketch).
    const auto settle = [&] {
        t = start;
        if (RunRecipes(t, c, order, points) && !flip()) return true;
        for (int round = 0; round < 4; ++round) {
            t = start;
            if (!RunRecipes(t, c, order, {})) return false;
            if (!flip()) break;
        }
        t = start;
        return RunRecipes(t, c, order, points);
    };
    if (!settle()) return false;
    if (!lines.empty()) {
        const SketchTables rule = t;
        stand(&rule);
        if (!settle()) return false;
    }
    // A perpendicular's point at distance 2 is T1 or T2 by an orientation of the line's
    // stored circle, which turns over when the line crosses the centre: the recipe would
    // put the point on the other side, so the plane stops short of that.
    for (const Slot s : points) {
        const Recipe* r = c.Find({Table::Point, s});
        if (!r || r->kind != RecipeKind::PerpendicularPoint) continue;
        const XY want = f(from.PointAt(s)), got = t.PointAt(s);
        if (std::fabs(want.x - got.x) + std::fabs(want.y - got.y) > 1e-3) return false;
    }
    tables = t;
    recipes = c;
    return true;
}

}  // namespace horodisk
