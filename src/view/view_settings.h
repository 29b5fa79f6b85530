#pragma once
#include <array>
#include <cstdint>

#include "platform/types.h"
#include "view/model_map.h"

namespace horodisk {

// The View menu's check marks.
struct ViewSettings {
    bool ShowLabels = true;
    bool ShowPoints = true;
    bool Color = true;
    std::int16_t BlueLength = 13;
    // View > Presentation and View > Colour Scheme.
    bool Presentation = false;
    bool SafeColors = false;
    // View > Model: the model shown, and Show Both (the Poincaré disk beside it).
    Model ShownModel = Model::Poincare;
    bool SideBySide = false;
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

}  // namespace horodisk
