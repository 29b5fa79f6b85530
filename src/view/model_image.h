#pragma once
#include <cstddef>
#include <vector>

#include "geometry/coordinates.h"
#include "platform/types.h"
#include "view/bounds.h"

namespace horodisk {

struct ModelPanel;
struct SketchTables;
struct StoredObject;

// A stroke's image in a panel: runs of surface points (millimetres), already clipped to the
// panel's square, so that what lies outside its frame is never drawn.
struct ImageCurve {
    std::vector<XY> points;
    std::vector<std::size_t> runEnds;  // one past each run's last point
    BoxMm box;                         // of every point

    void Clear() {
        points.clear();
        runEnds.clear();
        box = {};
    }
};

// The image of object i of the tables in a Klein or half-plane panel: a chord or an ellipse
// in the Klein disk; a half-circle, a vertical ray or line, or a circle in the half-plane.
void ObjectImage(const ModelPanel& panel, const SketchTables& tables, Slot i, ImageCurve& out);
// The same for an object given by its fields (one not in the tables: a tool's preview).
void ShapeImage(const ModelPanel& panel, const StoredObject& o, ImageCurve& out);
// The half-plane's boundary: the real axis across the square (nothing for the disks).
void BoundaryImage(const ModelPanel& panel, ImageCurve& out);

// The pieces the images are made of, in surface millimetres and clipped to `rect`.
// The arc of the circle about c of radius rho from angle a up to b (a <= b).
void AddCircleArc(ImageCurve& out, const BoxMm& rect, XY c, double rho, double a, double b);
// The segment from p to q.
void AddSegment(ImageCurve& out, const BoxMm& rect, XY p, XY q);

}  // namespace horodisk
