#include "engine/engine.h"

#include <cmath>

#include "engine/menu_rows.h"
#include "platform/host.h"
#include "platform/surface.h"

namespace horodisk {

Engine::Engine(Surface& surface, Host& host)
    : view(surface, tables), ui(tables, log, view, host), surface_(surface), host_(host) {}

// ---- Window events ----------------------------------------------------------------------

void Engine::Form_Load(double scaleWidth, double scaleHeight) {
    layout.ScaleWidth = scaleWidth;
    layout.ScaleHeight = scaleHeight;
    layout.CopyrightVisible = true;
    view.settings.BlueLength = 13;
    ClearAll();
    view.SetColor();
    SetDrawConstants();
    view.ReDrawEverything();
    Copyright();
    view.Repair();
}

void Engine::Form_Resize(double scaleWidth, double scaleHeight) {
    layout.ScaleWidth = scaleWidth;
    layout.ScaleHeight = scaleHeight;
    SetDrawConstants();
}

void Engine::Form_Paint() {
    view.ReDrawEverything();
    view.Repair();
}

void Engine::SetDrawConstants() {
    layout.DialogBox.Top = 3;
    layout.DialogBox.Left = 1;
    layout.DialogBox.Height = 25.7;
    layout.Info.Top = layout.DialogBox.Top + layout.DialogBox.Height + 2;
    const double h = layout.ScaleHeight - layout.Info.Top - 1;
    layout.Info.Height = h < 10 ? 10 : h;

    view.dc = ComputeDrawConstants(layout.ScaleHeight, layout.DialogBox.Width);

    const double k = std::nearbyint((layout.ScaleWidth - layout.CopyrightFrame.Width) / 2);
    layout.CopyrightFrame.Left = k >= 0 ? k : 0;
    layout.CopyrightFrame.Top = 5;
}

void Engine::Form_MouseMove(double x, double y) {
    ui.MouseMove(x, y);
    view.Repair();
}

void Engine::Form_Click() {
    ui.Click();
    view.Repair();
}

void Engine::DialogBut_Click(std::int16_t index) {
    ui.DialogBut_Click(index);
    view.Repair();
}

void Engine::ClearAll() {
    Palette& colors = view.colors;
    colors.ColorBlack = RGB(0, 0, 0);
    colors.ColorWhite = RGB(255, 255, 255);
    colors.ColorGrey = RGB(192, 192, 192);
    surface_.Clear();
    tables.Reset();
    log.Clear();
    ui.Reset();
    ui.ClearDialog();
    view.ForgetMarks();
}

// ---- Menu commands ----------------------------------------------------------------------

bool Engine::MenuCommand(std::string_view name) {
    const bool known = MenuRows::Run(*this, name);
    view.Repair();
    return known;
}

void Engine::MenuNew_Click() {
    ClearAll();
    view.ReDrawEverything();
}

void Engine::MenuOpen_Click() {
    FileMode = 0;
    host_.ShowFileWindow();
}

void Engine::MenuSave_Click() {
    FileMode = -1;
    host_.ShowFileWindow();
}

void Engine::MenuExit_Click() {
    host_.Exit();
}

void Engine::MenuLabel_Click() {
    view.settings.ShowLabels = !view.settings.ShowLabels;
    if (view.settings.ShowLabels) {
        view.PrintAllLabels();
    } else {
        view.ReDrawEverything();
    }
}

void Engine::MenuShowPoints_Click() {
    view.settings.ShowPoints = !view.settings.ShowPoints;
    view.ReDrawEverything();
}

void Engine::MenuColor_Click() {
    view.settings.Color = !view.settings.Color;
    view.SetColor();
    view.ReDrawEverything();
}

void Engine::MenuBlue_Click(std::int16_t index) {
    view.settings.BlueLength = index;
    view.ReDrawEverything();
}

void Engine::MenuRefresh_Click() {
    view.ReDrawEverything();
}

void Engine::MenuAbout_Click() {
    Copyright();
}

void Engine::mnuHelpContents_Click() {
    host_.ShowHelpContents();
}

void Engine::CopyrigntBut_Click(std::int16_t) {
    layout.CopyrightVisible = false;
}

}  // namespace horodisk
