#pragma once
#include <array>
#include <string>

#include "platform/types.h"
#include "platform/units.h"

namespace horodisk {

// One control of the instruction panel; geometry in twips inside the panel.
struct PanelControl {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    std::string Text;  // caption of a label or button, text of a text box (CRLF line breaks)
    bool Visible = false;
    bool Enabled = true;
    Color ForeColor = RGB(0, 0, 0);
    Color BackColor = RGB(192, 192, 192);
};

// The instruction panel DialogBox as plain data; the window mirrors it.
struct PanelState {
    std::string Caption;
    Color ForeColor = RGB(0, 0, 0);
    Color BackColor = RGB(192, 192, 192);
    std::array<PanelControl, 3> DialogLab;
    std::array<PanelControl, 3> DialogText;
    std::array<PanelControl, 2> DialogBut;

    // The design values: geometry, texts and colours before any tool ran.
    static PanelState Design();
};

}  // namespace horodisk
