#include "engine/engine.h"

#include <charconv>
#include <cmath>

#include "platform/host.h"
#include "platform/surface.h"
#include "tools/tool_table.h"

namespace horodisk {

void ConstructionLog::Line(std::string_view text) {
    Text.append(text);
    Text.append(kCrLf);
}

void ConstructionLog::Clear() {
    Text.clear();
}

Engine::Engine(Surface& surface, Host& host) : surface_(surface), host_(host) {}

// ---- Window events ----------------------------------------------------------------------

void Engine::Form_Load(double scaleWidth, double scaleHeight) {
    layout.ScaleWidth = scaleWidth;
    layout.ScaleHeight = scaleHeight;
    layout.CopyrightVisible = true;
    view.BlueLength = 13;
    ClearAll();
    SetColor();
    SetDrawConstants();
    ReDrawEverything();
    Copyright();
}

void Engine::Form_Resize(double scaleWidth, double scaleHeight) {
    layout.ScaleWidth = scaleWidth;
    layout.ScaleHeight = scaleHeight;
    SetDrawConstants();
}

void Engine::Form_Paint() {
    ReDrawEverything();
}

void Engine::SetDrawConstants() {
    layout.DialogBox.Top = 3;
    layout.DialogBox.Left = 1;
    layout.DialogBox.Height = 25.7;
    layout.Info.Top = layout.DialogBox.Top + layout.DialogBox.Height + 2;
    const double h = layout.ScaleHeight - layout.Info.Top - 1;
    layout.Info.Height = h < 10 ? 10 : h;

    dc = ComputeDrawConstants(layout.ScaleHeight, layout.DialogBox.Width);

    const double k = std::nearbyint((layout.ScaleWidth - layout.CopyrightFrame.Width) / 2);
    layout.CopyrightFrame.Left = k >= 0 ? k : 0;
    layout.CopyrightFrame.Top = 5;
}

void Engine::Form_MouseMove(double x, double y) {
    if (sel.ToolMode == 0) return;
    if (dc.HasDisk()) {
        sel.MouseX = dc.FNxscr(x);
        sel.MouseY = dc.FNyscr(y);
        const Polar polar = ConvertToPolor(sel.MouseX, sel.MouseY);
        sel.MouseDist = polar.dist;
        sel.MouseAngle = polar.angle;
        if (sel.MouseDist > 8.5) sel.MouseDist = -1;
    } else {
        // No disk to convert into: the pointer is outside.
        sel.MouseDist = -1;
    }
    host_.SetPointer(sel.MouseDist < 0 ? Pointer::Default : Pointer::Cross);
    if (const ToolRow* tool = FindTool(sel.ToolMode); tool && tool->move) tool->move(*this);
}

void Engine::Form_Click() {
    if (sel.ToolMode == 0) return;
    if (sel.MouseDist < 0) return;
    sel.InClick = true;
    if (const ToolRow* tool = FindTool(sel.ToolMode); tool && tool->click) tool->click(*this);
    sel.InClick = false;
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
    struct Command {
        std::string_view name;
        void (Engine::*handler)();
    };
    static constexpr Command kCommands[] = {
        {"MenuNew", &Engine::MenuNew_Click},
        {"MenuOpen", &Engine::MenuOpen_Click},
        {"MenuSave", &Engine::MenuSave_Click},
        {"MenuPrint", &Engine::MenuPrint_Click},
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
        StartTool(tool->mode);
        return true;
    }
    return false;
}

bool Engine::MenuChecked(std::string_view name) const {
    if (name == "MenuLabel") return view.ShowLabels;
    if (name == "MenuShowPoints") return view.ShowPoints;
    if (name == "MenuColor") return view.Color;
    if (const std::int16_t k = BlueIndex(name)) return view.BlueLength == k;
    return false;
}

void Engine::MenuNew_Click() {
    ClearAll();
    ReDrawEverything();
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

void Engine::MenuRefresh_Click() {
    ReDrawEverything();
}

void Engine::MenuAbout_Click() {
    Copyright();
}

void Engine::mnuHelpContents_Click() {
    host_.ShowHelpContents();
}

void Engine::StartTool(std::int16_t mode) {
    const ToolRow* tool = FindTool(mode);
    if (!tool) return;
    InitDialog();
    panel.Caption = tool->title;
    tool->setup(panel, colors);
    sel.ToolMode = mode;
}

// ---- Panels -----------------------------------------------------------------------------

void Engine::DialogBut_Click(std::int16_t index) {
    if (index < 0 || index > 1) return;
    // A hidden or disabled button cannot be pressed.
    const PanelControl& button = panel.DialogBut[index];
    if (!button.Visible || !button.Enabled) return;
    if (index == 1) {
        ClearDialog();
        return;
    }
    switch (sel.ToolMode) {
        case 4:
            PlotPointByCoordinates();
            break;
        case 12:
            if (sel.SelStep == 3) Intersect3();
            break;
        case 9:
            if (sel.SelStep == 3) DrawPerpendicular3();
            break;
        case 1:
        case 2:
            Undo();
            panel.DialogBut[0].Enabled = false;
            break;
        default:
            break;
    }
}

void Engine::DialogText_Change(std::int16_t index, std::string_view text) {
    if (index < 0 || index > 2) return;
    panel.DialogText[index].Text = text;
}

void Engine::CopyrigntBut_Click(std::int16_t) {
    layout.CopyrightVisible = false;
}

}  // namespace horodisk
