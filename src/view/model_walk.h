#pragma once
#include "platform/types.h"
#include "view/bounds.h"
#include "view/presentation.h"

namespace horodisk {

class Surface;
struct ModelLayout;
struct ModelPanel;
struct PanelBoxes;
struct SketchTables;
struct StoredObject;
struct WalkStyle;
struct XY;

// The walk and its pieces through the panels of a layout that is not the plain disk: each
// panel draws the sketch through its own map (a Poincaré panel through the disk's own arcs).
bool DrawSketchInModels(Surface& surface, const ModelLayout& layout, const SketchTables& tables,
                        const WalkStyle& style, const BoxMm* clip);
void DrawObjectInModels(Surface& surface, const ModelLayout& layout, const SketchTables& tables,
                        Slot object, const BoxMm* clip = nullptr);
void DrawPointInModels(Surface& surface, const ModelLayout& layout, const SketchTables& tables,
                       Slot point, const MarkSizes& sizes);
void DrawLabelInModels(Surface& surface, const ModelLayout& layout, const SketchTables& tables,
                       Slot point, const MarkSizes& sizes);
// A stroke's boxes, one per panel.
PanelBoxes ObjectBoxInModels(const ModelLayout& layout, const SketchTables& tables, Slot object,
                             const MarkSizes& sizes);
PanelBoxes PointBoxInModels(const ModelLayout& layout, const SketchTables& tables, Slot point,
                            const MarkSizes& sizes);
// An object not in the tables (a tool's preview) through every panel, and its boxes.
void DrawShapeInModels(Surface& surface, const ModelLayout& layout, const StoredObject& o,
                       const BoxMm* clip = nullptr);
PanelBoxes ShapeBoxInModels(const ModelLayout& layout, const StoredObject& o,
                            const MarkSizes& sizes);

// The one walk through a layout: the plain disk's own walk, or each panel's.
bool DrawSketch(Surface& surface, const ModelLayout& layout, const SketchTables& tables,
                const WalkStyle& style, const BoxMm* clip = nullptr);

// Picking on a panel's picture: the newest point whose image lies within the disk's point
// tolerance (0.015 of the disk's radius, in millimetres, each way) of the pointer, and the
// newest object whose image passes within that distance of it.
Slot PointAtImage(const ModelPanel& panel, const SketchTables& tables, XY mm);
Slot ObjectAtImage(const ModelPanel& panel, const SketchTables& tables, XY mm);

}  // namespace horodisk
