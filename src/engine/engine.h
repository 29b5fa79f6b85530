#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "geometry/coordinates.h"
#include "platform/types.h"
#include "sketch/tables.h"
#include "tools/panel.h"

namespace horodisk {

class Surface;
class Host;

// A rectangle in millimetres on the main window's client area.
struct RectMm {
    double Left = 0, Top = 0, Width = 0, Height = 0;
};

// What the user has picked in the current tool step, and where the mouse is.
struct Selection {
    std::array<Slot, 7> SelPoint{kNone, kNone, kNone, kNone, kNone, kNone, kNone};  // 1..6
    std::array<Slot, 4> SelObject{kNone, kNone, kNone, kNone};                      // 1..3
    std::int16_t SelStep = 0;
    Slot HoverPoint = kNone;
    bool InClick = false;
    double MouseX = 0, MouseY = 0;
    double MouseDist = -1, MouseAngle = 0;
    std::int16_t UndoPoints = 0, UndoObjects = 0;
    std::int16_t ToolMode = 0;
};

// The View menu's check marks.
struct ViewSettings {
    bool ShowLabels = true;
    bool ShowPoints = true;
    bool Color = true;
    std::int16_t BlueLength = 13;
};

struct Palette {
    Color ColorBlack = RGB(0, 0, 0);
    Color ColorWhite = RGB(255, 255, 255);
    Color ColorGrey = RGB(192, 192, 192);
    Color BackgroundColor = RGB(0, 0, 0);
    Color ForegroundColor = RGB(255, 255, 255);
    Color HighlightColor = RGB(255, 0, 150);
    std::array<Color, 21> ColorTable{};  // 1..20
};

// The construction log Info: lines end with CRLF; it is never trimmed.
struct ConstructionLog {
    std::string Text;
    void Line(std::string_view text);
    void Clear();
};

// Where the left column and the about panel sit, in millimetres.
struct WindowLayout {
    double ScaleWidth = 0, ScaleHeight = 0;
    RectMm DialogBox{1, 3, 2490 * 25.4 / 1440, 25.7};
    RectMm Info{30 * 25.4 / 1440, 3630 * 25.4 / 1440, 2505 * 25.4 / 1440, 1650 * 25.4 / 1440};
    RectMm CopyrightFrame{1110 * 25.4 / 1440, 45 * 25.4 / 1440, 7395 * 25.4 / 1440,
                          5955 * 25.4 / 1440};
    bool CopyrightVisible = true;
};

// The state of the main window for the whole run, and every entry point the window
// has: load, resize, paint, mouse, menus, panel, file window. It knows nothing of
// Qt: it draws on a Surface and asks its Host for messages, beeps, pointers,
// the printer, help and the file window.
class Engine {
  public:
    Engine(Surface& surface, Host& host);

    // ---- Window events -------------------------------------------------------------
    void Form_Load(double scaleWidth, double scaleHeight);
    void Form_Resize(double scaleWidth, double scaleHeight);
    void Form_Paint();
    void Form_MouseMove(double x, double y);  // surface millimetres
    void Form_Click();

    // ---- Menu commands ---------------------------------------------------------------
    // Runs the handler of the menu item named itemName (e.g. "MenuNew", "MenuBlue(4)").
    // Returns false for a name that is no command.
    bool MenuCommand(std::string_view itemName);
    // The check mark of a check item (MenuLabel, MenuShowPoints, MenuColor, MenuBlue(k)).
    bool MenuChecked(std::string_view itemName) const;

    void MenuNew_Click();
    void MenuOpen_Click();
    void MenuSave_Click();
    void MenuPrint_Click();
    void MenuExit_Click();
    void MenuLabel_Click();
    void MenuShowPoints_Click();
    void MenuColor_Click();
    void MenuBlue_Click(std::int16_t index);
    void MenuRefresh_Click();
    void MenuAbout_Click();
    void mnuHelpContents_Click();
    // Every tool's menu command: InitDialog, the tool's panel set-up, ToolMode.
    void StartTool(std::int16_t mode);

    // ---- Instruction panel and about panel -------------------------------------------
    void DialogBut_Click(std::int16_t index);
    // The user edited DialogText(index).
    void DialogText_Change(std::int16_t index, std::string_view text);
    void CopyrigntBut_Click(std::int16_t index);

    // ---- File window -----------------------------------------------------------------
    // OK of the file window in the current FileMode. directory is the directory list's
    // path, fileName the typed name (save) and selectedFile the file list's selection
    // (open). Returns true when the window is to close.
    bool ButOk_Click(const std::string& directory, const std::string& fileName,
                     const std::string& selectedFile);
    // Save or load through the sketch file format; report "File Error" on failure.
    bool SaveSketch(const std::string& path);
    bool LoadSketch(const std::string& path);

    // ---- State (read by the window and by tests) --------------------------------------
    SketchTables tables;
    Selection sel;
    ViewSettings view;
    Palette colors;
    DrawConstants dc;
    WindowLayout layout;
    PanelState panel = PanelState::Design();
    ConstructionLog log;
    std::string CopyrightText;
    std::int16_t FileMode = 0;  // 0 open, -1 save

    // ---- Procedures (public so that tests can call them directly) ----------------------
    // Start-up and layout
    void SetDrawConstants();
    void Copyright();

    // Sketch data
    void ClearAll();
    Slot PlotXY(double& X, double& Y);
    void SaveObject(Slot p1, Slot p2, double rr, double xo, double yo, double alpha, double beta,
                    double length, char kind);

    // Drawing
    void SetColor();
    Color GetColor(double length) const;
    void ReDrawEverything();
    void PrintLabel(Slot p1);
    void DisplayPoint(Slot p1, Color displayColor, bool LabelON, bool thick);
    void DrawArc(double xo, double yo, double rr, double& alpha, double& beta);
    // An object's own stroke (full circle or arc) in the current colour and width.
    void DrawObject(Slot i);

    // Highlighting
    void HighlightPoint(Slot p);
    void UnHighlightPoint(Slot p1);
    void HighlightObject(Slot i);
    void UnHighlightObject(Slot i);
    void UnHighlightAll();

    // Mouse input and selection
    void SelectPoint(bool force);
    void SelectObject(Slot& found_obj);

    // Tool framework
    void InitDialog();
    void ClearDialog();

    // Point tools
    void PlotPointMouse0();
    void PlotPointMouse1();
    void PlotPointByCoordinates();

    // Segment and line tools
    void DrawLineByEndpoints2();
    void DrawLineByLength2();
    void DrawInfiniteLine2();
    void DrawPerpendicular1();
    void DrawPerpendicular3();

    // Circle, midpoint and intersection tools
    void DrawCircle2();
    void Midpoint2();
    void Intersect1();
    void Intersect3();

    // Measurement tools
    void MeasureDistance2();
    void MeasureAngle3();
    void MeasureTriangle3();

    // Deletion and undo
    void DeletePoint1();
    void DeleteObject1();
    void DeletePoint(Slot p1);
    void DeleteObject(Slot p1);
    void RestorePoint();
    void RestoreObject();
    void Undo();

    // The shared last step of the line tools: colour, arc, object. False (and a beep)
    // when the object table is full, in which case nothing is drawn.
    bool DrawAndRecordLine(Slot p1, Slot p2, double rr, double xo, double yo, double alpha,
                           double beta, double length, char kind);

    XY PointAt(Slot s) const { return {tables.PointX[s], tables.PointY[s]}; }

    Surface& surface() { return surface_; }
    Host& host() { return host_; }

  private:
    Surface& surface_;
    Host& host_;
};

}  // namespace horodisk
