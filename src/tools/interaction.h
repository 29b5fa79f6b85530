#pragma once
#include <string_view>

#include "geometry/coordinates.h"
#include "platform/types.h"
#include "sketch/construction.h"
#include "sketch/tables.h"
#include "tools/drag.h"
#include "tools/panel.h"
#include "tools/plane.h"
#include "tools/preview.h"
#include "tools/selection.h"

namespace horodisk {

class Host;
class Renderer;
struct ConstructionLog;
struct Palette;

// The user's side of a construction: the pointer, what is picked, the instruction
// panel, and the steps every tool shares (picking points and objects, plotting,
// recording objects, marks, delete and undo). The tools themselves are functions
// over it, listed in tool_table.cpp.
class Interaction {
  public:
    Interaction(SketchTables& sketch, Construction& recipes, ConstructionLog& constructionLog,
                Renderer& renderer, Host& windowHost)
        : tables(sketch),
          construction(recipes),
          log(constructionLog),
          view(renderer),
          host(windowHost) {}

    Selection sel;
    PanelState panel = PanelState::Design();

    // What the steps work on. Through a const Interaction (the engine's state view) they
    // can only be read.
    SketchTables& Tables() { return tables; }
    const SketchTables& Tables() const { return tables; }
    // What made each point, object and measurement (drag_tool.cpp, recompute.cpp).
    Construction& Recipes() { return construction; }
    const Construction& Recipes() const { return construction; }
    ConstructionLog& Log() { return log; }
    const ConstructionLog& Log() const { return log; }
    Renderer& View() { return view; }
    const Renderer& View() const { return view; }
    Host& WindowHost() { return host; }

    // ---- Events ------------------------------------------------------------------------
    // The pointer at surface millimetres (x, y): model coordinates, polar read-out,
    // pointer shape, then the tool's move action.
    void MouseMove(double x, double y);
    void Click();
    // The button pressed and released: only Drag Point acts on them; a click is still
    // the release's Click.
    // `alternate`: Shift or the right button (Move the Plane turns about the centre).
    void MouseDown(bool alternate = false);
    void MouseUp();
    // A frame of an animation the host was asked for (Bring Point to Centre).
    void Frame(double ms);
    // A tool's menu command: InitDialog, the tool's panel set-up, ToolMode.
    void StartTool(Tool tool);
    void DialogBut_Click(std::int16_t index);
    void DialogText_Change(std::int16_t index, std::string_view text);

    // ---- The tool framework -----------------------------------------------------------
    void InitDialog();
    void ClearDialog();
    // Forgets the selection and the pending undo, as a new or loaded sketch needs.
    void Reset();

    // ---- Picking ------------------------------------------------------------------------
    void SelectPoint(bool force);
    // The live object under the pointer, or kNone.
    Slot SelectObject() const;
    // The point within picking reach of the pointer (the newest of several), or kNone.
    Slot PointUnderPointer() const;

    // ---- Making and recording -----------------------------------------------------------
    // A new point gets the recipe of a free point where it is stored.
    Slot PlotXY(double& X, double& Y);
    // PlotXY for a point that a recipe makes: a new point keeps the recipe, a point
    // merged into an existing one keeps that one's own.
    Slot PlotWith(double& X, double& Y, const Recipe& recipe);
    // Keeps an object in the tables without drawing it, counted for undo.
    void SaveObject(const StoredObject& o);
    // The last step of every tool that makes an object: its colour, its stroke, the
    // tables. False (and a beep) when the object table is full, in which case nothing
    // is drawn; an equal live object is drawn again and kept once.
    // A new object gets the recipe of a plain segment, line or circle from its points.
    bool Record(const StoredObject& o);
    bool Record(const StoredObject& o, const Recipe& recipe);

    // ---- Marks ----------------------------------------------------------------------------
    void UnHighlightAll();

    // ---- Deletion and undo ------------------------------------------------------------
    void DeletePoint(Slot p1);
    void DeleteObject(Slot p1);
    void RestorePoint();
    void RestoreObject();
    void Undo();
    // What the last delete took from the construction, for its Undo.
    Construction::Removed removed;
    // A point pressed with Drag Point, while the button is down.
    DragState drag;
    // The plane in motion (Move the Plane, Bring Point to Centre).
    PlaneState plane;
    // A press that may become a drag from the first point of a previewing tool.
    PressPick press;

    XY PointAt(Slot s) const { return tables.PointAt(s); }
    // The pointer in surface millimetres, for picking on another model's picture.
    XY pointerMm;

  private:
    // The steps' own code reads them by these names, as the procedures always did.
    SketchTables& tables;
    Construction& construction;
    ConstructionLog& log;
    Renderer& view;
    Host& host;
};

}  // namespace horodisk
