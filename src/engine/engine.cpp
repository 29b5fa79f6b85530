/*
 * Turns the window's events and menu choices into changes of the sketch, the settings and the
 * layout, and then into drawing. Sketch work goes to ui_, which shares tables_, construction_ and
 * log_ with the engine, while view_ draws the result. An entry point that may change the sketch
 * notes the tool, runs the work and lets EndStep record a step, with Repair last. Menu handlers
 * leave both of those to MenuCommand, which calls them. A change of size or model must pass
 * through SetDrawConstants before anything is redrawn.
 */
#include "engine/engine.h"

#include <cmath>

#include "engine/disk_place.h"
#include "engine/menu_rows.h"
#include "platform/host.h"
#include "platform/surface.h"

namespace horodisk {

// Members are built in the order the class declares them, so the tables, construction and log
// exist before view_ and ui_ are given them. surface_ and host_ come last, which is why view_ and
// ui_ take the parameters instead.
Engine::Engine(Surface& surface, Host& host)
    : view_(surface, tables_),
      ui_(tables_, construction_, log_, view_, host),
      surface_(surface),
      host_(host) {}

// ---- Window events ----------------------------------------------------------------------

void Engine::Form_Load(double scaleWidth, double scaleHeight) {
    layout_.ScaleWidth = scaleWidth;
    layout_.ScaleHeight = scaleHeight;
    layout_.CopyrightVisible = true;
    view_.settings.BlueLength = 13;
    // ClearAll fills in the base colours and empties the sketch, so it precedes SetColor; the
    // redraw then needs the radius that SetDrawConstants sets.
    ClearAll();
    view_.SetColor();
    SetDrawConstants();
    view_.ReDrawEverything();
    Copyright();
    view_.Repair();
}

void Engine::Form_Resize(double scaleWidth, double scaleHeight) {
    layout_.ScaleWidth = scaleWidth;
    layout_.ScaleHeight = scaleHeight;
    SetDrawConstants();
    view_.Repair();
}

void Engine::Form_ResizeAndPaint(double scaleWidth, double scaleHeight) {
    Form_Resize(scaleWidth, scaleHeight);
    Form_Paint();
}

bool Engine::KeepsDiskAt(double scaleWidth, double scaleHeight) const {
    // Another model's panels may follow the width or the points: only the plain disk.
    if (!view_.layout().Plain() || view_.settings.ShownModel != Model::Poincare) return false;
    const DiskPlace place = DiskPlaceAt(scaleWidth, scaleHeight);
    // Exact comparison works here because view_.dc was filled from the same DiskPlaceAt
    // calculation; a tolerance would let kept pixels differ from a full redraw.
    return place.Radius == view_.dc.DiskRadius && place.Left == view_.dc.DiskLeft &&
           place.Top == view_.dc.DiskTop;
}

void Engine::Form_ResizeKeeping(double scaleWidth, double scaleHeight, double keptWidth,
                                double keptHeight) {
    // This must be a copy: Form_Resize overwrites view_.dc, and a reference would compare the new
    // values with themselves.
    const DrawConstants was = view_.dc;
    Form_Resize(scaleWidth, scaleHeight);
    const DrawConstants& now = view_.dc;
    if (!(now.DiskRadius == was.DiskRadius && now.DiskLeft == was.DiskLeft &&
          now.DiskTop == was.DiskTop) ||
        !(view_.Layout() == view_.layout()))
        return Form_Paint();
    view_.RedrawBeyond(keptWidth, keptHeight);
    view_.Repair();
}

void Engine::Form_Paint() {
    view_.ReDrawEverything();
    view_.Repair();
}

DiskPlace Engine::DiskPlaceAt(double scaleWidth, double scaleHeight) const {
    const double logWidth = TwipsToMm(2505);
    const bool twoPanels =
        view_.settings.SideBySide && view_.settings.ShownModel != Model::Poincare;
    // With two panels the radius follows the height alone: 105 mm gives 50 mm, so a disk with its
    // top at 1 mm ends at 101 mm. The single disk is given the log column's design width, not its
    // current one, so widening does not build up from one resize to the next.
    return twoPanels ? DiskPlace{scaleHeight / 2 - 2.5, layout_.DialogBox.Width + 3, 1, 0}
                     : PlaceDisk(scaleWidth, scaleHeight, layout_.DialogBox.Width,
                                 layout_.Info.Left + logWidth);
}

void Engine::SetDrawConstants() {
    layout_.DialogBox.Top = 3;
    layout_.DialogBox.Left = 1;
    layout_.DialogBox.Height = 25.7;
    layout_.Info.Top = layout_.DialogBox.Top + layout_.DialogBox.Height + 2;
    const double h = layout_.ScaleHeight - layout_.Info.Top - 1;
    // Info.Top is 3 + 25.7 + 2 = 30.7 mm, so a 100 mm high window leaves the log 68.3 mm; below
    // 41.7 mm the height stays at 10.
    layout_.Info.Height = h < 10 ? 10 : h;

    // The disk by the height, 3 mm right of the panel, as the design has it; above the
    // design's proportions it moves into the room beside it and the log column widens.
    // Show Both lays its two squares out from there across the whole width itself.
    const double logWidth = TwipsToMm(2505);
    const DiskPlace place = DiskPlaceAt(layout_.ScaleWidth, layout_.ScaleHeight);
    view_.dc = DrawConstants{};
    view_.dc.DiskRadius = place.Radius;
    view_.dc.DiskLeft = place.Left;
    view_.dc.DiskTop = place.Top;
    // ArcStep times the radius stays 0.4, so a larger disk gets finer steps: a 50 mm radius gives
    // 0.008.
    view_.dc.ArcStep = 0.4 / place.Radius;
    layout_.Info.Width = logWidth + place.LogWidening;
    view_.areaWidth = layout_.ScaleWidth;

    // The about panel is centred to a whole millimetre, and held at the left edge when the window
    // is narrower than the panel.
    const double k = std::nearbyint((layout_.ScaleWidth - layout_.CopyrightFrame.Width) / 2);
    layout_.CopyrightFrame.Left = k >= 0 ? k : 0;
    layout_.CopyrightFrame.Top = 5;
}

void Engine::Form_MouseMove(double x, double y) {
    // The tool is read before the event runs, because the event may change ToolMode and the step
    // belongs to the tool that did the work.
    const Tool tool = ui_.sel.ToolMode;
    ui_.MouseMove(x, y);
    EndStep(tool);
    view_.Repair();
}

void Engine::Form_Click() {
    const Tool tool = ui_.sel.ToolMode;
    // The click comes after the release, whatever the window sent before it.
    buttonDown_ = false;
    session_.Touch(tables_, construction_);
    ui_.Click();
    EndStep(tool);
    view_.Repair();
}

void Engine::Form_MouseDown(bool alternate) {
    const Tool tool = ui_.sel.ToolMode;
    // Changes made before the press are closed as their own step while buttonDown_ is still false;
    // what the press itself changes waits for the release.
    EndStep(tool);
    buttonDown_ = true;
    session_.Touch(tables_, construction_);
    ui_.MouseDown(alternate);
    view_.Repair();
}

void Engine::Form_Frame(double ms) {
    const Tool tool = ui_.sel.ToolMode;
    session_.Touch(tables_, construction_);
    ui_.Frame(ms);
    EndStep(tool);  // the journey's last frame ends its one step
    view_.Repair();
}

void Engine::Form_MouseUp() {
    const Tool tool = ui_.sel.ToolMode;
    session_.Touch(tables_, construction_);
    ui_.MouseUp();
    // Cleared after the tool has handled the release but before EndStep, so that the whole drag
    // can now become one step.
    buttonDown_ = false;
    EndStep(tool);
    view_.Repair();
}

void Engine::DialogBut_Click(std::int16_t index) {
    const Tool tool = ui_.sel.ToolMode;
    session_.Touch(tables_, construction_);
    ui_.DialogBut_Click(index);
    EndStep(tool);
    view_.Repair();
}

void Engine::DialogText_Change(std::int16_t index, std::string_view text) {
    const Tool tool = ui_.sel.ToolMode;
    ui_.DialogText_Change(index, text);
    EndStep(tool);
    view_.Repair();
}

// Empties the sketch without redrawing it; the callers do that. The history is forgotten only
// after the tables and construction are empty, so it starts from the empty sketch.
void Engine::ClearAll() {
    Palette& colors = view_.colors;
    colors.ColorBlack = RGB(0, 0, 0);
    colors.ColorWhite = RGB(255, 255, 255);
    colors.ColorGrey = RGB(192, 192, 192);
    surface_.Clear();
    tables_.Reset();
    construction_ = {};
    log_.Clear();
    ui_.Reset();
    ui_.ClearDialog();
    view_.ForgetMarks();
    ForgetHistory();
    // An empty path means the sketch has no file, so a later Yes to saving changes opens the file
    // window.
    session_.Settle({});
}

// ---- Menu commands ----------------------------------------------------------------------

bool Engine::MenuCommand(std::string_view name) {
    const Tool tool = ui_.sel.ToolMode;
    // Another command leaves a question's action behind (a Save As it opened was given up).
    pending_ = Pending::None;
    // An approval left from an earlier answer must not let a later close skip the question. Both
    // resets precede the handler, since File > Exit may set either one again.
    exitApproved_ = false;
    session_.Touch(tables_, construction_);
    const bool known = MenuRows::Run(*this, name);
    EndStep(tool, name);
    view_.Repair();
    return known;
}

void Engine::MenuSave_Click() {
    // The mode is set before the window is shown, because ButOk_Click reads it to choose between
    // saving and loading.
    fileMode_ = FileMode::Save;
    host_.ShowFileWindow(fileMode_);
}

void Engine::MenuLabel_Click() {
    view_.settings.ShowLabels = !view_.settings.ShowLabels;
    if (view_.settings.ShowLabels) {
        // Labels can be added on top of the present picture, but taking them away needs a full
        // redraw.
        view_.PrintAllLabels();
    } else {
        view_.ReDrawEverything();
    }
}

void Engine::MenuShowPoints_Click() {
    view_.settings.ShowPoints = !view_.settings.ShowPoints;
    view_.ReDrawEverything();
}

void Engine::MenuColor_Click() {
    view_.settings.Color = !view_.settings.Color;
    view_.SetColor();
    view_.ReDrawEverything();
}

void Engine::MenuBlue_Click(std::int16_t index) {
    view_.settings.BlueLength = index;
    view_.ReDrawEverything();
}

void Engine::MenuPresentation_Click() {
    view_.settings.Presentation = !view_.settings.Presentation;
    view_.SetColor();
    view_.ReDrawEverything();
}

void Engine::MenuColorScheme_Click(bool safe) {
    view_.settings.SafeColors = safe;
    view_.SetColor();
    view_.ReDrawEverything();
}

void Engine::MenuModel_Click(Model model) {
    view_.settings.ShownModel = model;
    SetDrawConstants();  // one disk is centred, two squares are not
    view_.ReDrawEverything();
}

void Engine::MenuModelSideBySide_Click() {
    view_.settings.SideBySide = !view_.settings.SideBySide;
    // The switch moves the disk only when another model than Poincare is shown, since DiskPlaceAt
    // ignores SideBySide for the plain disk.
    SetDrawConstants();
    view_.ReDrawEverything();
}

void Engine::MenuRefresh_Click() {
    view_.ReDrawEverything();
}

void Engine::MenuAbout_Click() {
    Copyright();
}

void Engine::mnuHelpContents_Click() {
    host_.ShowHelpContents();
}

void Engine::CopyrigntBut_Click(std::int16_t) {
    // A repeated OK finds the panel already hidden and skips the full repaint.
    if (!layout_.CopyrightVisible) return view_.Repair();
    layout_.CopyrightVisible = false;
    // Hiding the panel exposes the drawing under it: that is the window's paint event.
    Form_Paint();
}

}  // namespace horodisk
