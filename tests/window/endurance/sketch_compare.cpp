/*
 * Compares two sketches' tables in two ways. The strict comparison wants identical list heads and
 * links and allows floats a tiny relative error, returning text for the first mismatch it meets.
 * The other ignores list order and free slots, but wants the same slots live with exactly equal
 * values. Neither changes the tables it is given.
 */
#include "sketch_compare.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace horodisk::soak {

namespace {

// Floats survive a file with 15 significant digits.
bool Close15(double a, double b) {
    // Equal infinities must pass here, since the next line rejects them; NaN fails even against
    // NaN.
    if (a == b) return true;
    // Without this, infinity against 1 would pass below, as infinity <= infinity holds.
    if (!std::isfinite(a) || !std::isfinite(b)) return false;
    // The tolerance is relative: near 0.25 it allows about 2.5e-15, while 0 matches only 0.
    return std::fabs(a - b) <= 1e-14 * std::max(std::fabs(a), std::fabs(b));
}

}  // namespace

QString SketchDifference(const SketchTables& want, const SketchTables& got) {
    if (want.FirstPoint != got.FirstPoint || want.FreePoint != got.FreePoint ||
        want.FirstObject != got.FirstObject || want.FreeObject != got.FreeObject)
        return QStringLiteral("list heads %1,%2,%3,%4 became %5,%6,%7,%8")
            .arg(want.FirstPoint)
            .arg(want.FreePoint)
            .arg(want.FirstObject)
            .arg(want.FreeObject)
            .arg(got.FirstPoint)
            .arg(got.FreePoint)
            .arg(got.FirstObject)
            .arg(got.FreeObject);
    // Free slots' links count too. Once all links agree, the walks below can follow want's lists
    // and read got at the same slots.
    for (int i = 1; i <= SketchTables::kSlots; ++i) {
        if (want.NextPoint[i] != got.NextPoint[i])
            return QStringLiteral("NextPoint(%1) %2 became %3")
                .arg(i)
                .arg(want.NextPoint[i])
                .arg(got.NextPoint[i]);
        if (want.NextObject[i] != got.NextObject[i])
            return QStringLiteral("NextObject(%1) %2 became %3")
                .arg(i)
                .arg(want.NextObject[i])
                .arg(got.NextObject[i]);
    }
    int steps = 0;
    // The step limit ends the walk after 200 entries if the links form a cycle, which two equal
    // tables could share.
    for (Slot i = want.FirstPoint; i != kNone && steps++ < 200; i = want.NextPoint[i])
        if (!Close15(want.PointX[i], got.PointX[i]) || !Close15(want.PointY[i], got.PointY[i]))
            return QStringLiteral("point %1 (%2, %3) became (%4, %5)")
                .arg(i)
                .arg(want.PointX[i], 0, 'g', 17)
                .arg(want.PointY[i], 0, 'g', 17)
                .arg(got.PointX[i], 0, 'g', 17)
                .arg(got.PointY[i], 0, 'g', 17);
    steps = 0;
    for (Slot i = want.FirstObject; i != kNone && steps++ < 200; i = want.NextObject[i]) {
        const bool same =
            want.ObjP1[i] == got.ObjP1[i] && want.ObjP2[i] == got.ObjP2[i] &&
            want.ObjKind[i] == got.ObjKind[i] && Close15(want.ObjRR[i], got.ObjRR[i]) &&
            Close15(want.ObjXo[i], got.ObjXo[i]) && Close15(want.ObjYo[i], got.ObjYo[i]) &&
            Close15(want.ObjAlpha[i], got.ObjAlpha[i]) &&
            Close15(want.ObjBeta[i], got.ObjBeta[i]) &&
            Close15(want.ObjLength[i], got.ObjLength[i]);
        if (!same) return QStringLiteral("object %1 changed").arg(i);
    }
    return {};
}

bool SameLiveEntries(const SketchTables& a, const SketchTables& b) {
    std::array<bool, SketchTables::kSlots + 1> pa{}, pb{}, oa{}, ob{};
    a.ForEachPoint([&](Slot i) { pa[i] = true; });
    b.ForEachPoint([&](Slot i) { pb[i] = true; });
    a.ForEachObject([&](Slot i) { oa[i] = true; });
    b.ForEachObject([&](Slot i) { ob[i] = true; });
    // Lists running 1, 2 and 2, 1 mark the same slots and pass. From here on, pa and oa speak for
    // both sketches.
    if (pa != pb || oa != ob) return false;
    for (int i = 1; i <= SketchTables::kSlots; ++i) {
        if (pa[i] && (a.PointX[i] != b.PointX[i] || a.PointY[i] != b.PointY[i])) return false;
        if (oa[i] &&
            (a.ObjP1[i] != b.ObjP1[i] || a.ObjP2[i] != b.ObjP2[i] || a.ObjKind[i] != b.ObjKind[i] ||
             a.ObjRR[i] != b.ObjRR[i] || a.ObjXo[i] != b.ObjXo[i] || a.ObjYo[i] != b.ObjYo[i] ||
             a.ObjAlpha[i] != b.ObjAlpha[i] || a.ObjBeta[i] != b.ObjBeta[i] ||
             a.ObjLength[i] != b.ObjLength[i]))
            return false;
    }
    return true;
}

}  // namespace horodisk::soak
