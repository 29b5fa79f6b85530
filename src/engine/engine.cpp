#include "engine/engine.h"

#include <charconv>
#include <cmath>

#include "platform/host.h"
#include "platform/surface.h"
#include "tools/tool_table.h"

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

namespace {
// The index k of "MenuBlue(k)", or 0 when name is not an element of that array.
std::int16_t BlueIndex(std::string_view name) {
    constexpr std::string_view prefix = "MenuBlue(";
    if (!name.starts_with(prefix) || !name.ends_with(')')) return 0;
    const std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - 1);
    int k = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), k);
    if (ec != std::errc() || end != digits.data() + digits.size()) return 0;
    switch (k) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 8:
        case 10:
        case 12:
        case 13:
            return static_cast<std::int16_t>(k);
        default:
            return 0;
    }
}
}  // namespace

bool Engine::MenuCommand(std::string_view name) {
    const bool known = RunMenuCommand(name);
    view.Repair();
    return known;
}

bool Engine::RunMenuCommand(std::string_view name) {
    struct Command {
        std::string_view name;
        void (Engine::*handler)();
    };
    static constexpr Command kCommands[] = {
        {"MenuNew", &Engine::MenuNew_Click},
        {"MenuOpen", &Engine::MenuOpen_Click},
        {"MenuSave", &Engine::MenuSave_Click},
        {"MenuPrint", &Engine::MenuPrint_Click},
        {"MenuExport", &Engine::MenuExport_Click},
        {"MenuExit", &Engine::MenuExit_Click},
        {"MenuLabel", &Engine::MenuLabel_Click},
        {"MenuShowPoints", &Engine::MenuShowPoints_Click},
        {"MenuColor", &Engine::MenuColor_Click},
        {"MenuRefresh", &Engine::MenuRefresh_Click},
        {"mnuHelpContents", &Engine::mnuHelpContents_Click},
        {"MenuAbout", &Engine::MenuAbout_Click},
    };
    for (const Command& c : kCommands) {
        if (c.name == name) {
            (this->*c.handler)();
            return true;
        }
    }
    if (const std::int16_t k = BlueIndex(name)) {
        MenuBlue_Click(k);
        return true;
    }
    if (const ToolRow* tool = FindToolByMenu(name)) {
        ui.StartTool(tool->mode);
        return true;
    }
    return false;
}

bool Engine::MenuChecked(std::string_view name) const {
    if (name == "MenuLabel") return view.settings.ShowLabels;
    if (name == "MenuShowPoints") return view.settings.ShowPoints;
    if (name == "MenuColor") return view.settings.Color;
    if (const std::int16_t k = BlueIndex(name)) return view.settings.BlueLength == k;
    return false;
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
