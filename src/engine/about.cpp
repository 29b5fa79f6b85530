// The about panel's notice text.
#include <string>

#include "engine/engine.h"

namespace horodisk {

namespace {

// One entry per paragraph, its lines in order.
const char* const kNotice[][4] = {
    {"Horodisk, version 4.2.1", nullptr},
    {"Straightedge and compass constructions in the Poincaré disk model",
     "of hyperbolic geometry, for teaching in high school and in", "undergraduate courses.",
     nullptr},
    {"Copyright (c) 2026 the Horodisk contributors.",
     "Horodisk is free software under the MIT License: you may use, copy,",
     "modify and distribute it if this notice is kept with every copy.",
     "It comes WITHOUT ANY WARRANTY; see the file LICENSE for the full text."},
    {"Built with Qt 6, (c) The Qt Company Ltd. and other contributors,",
     "used under the GNU Lesser General Public License version 3 (LGPLv3).",
     "The Qt source code and licence texts are available from qt.io.", nullptr},
};

}  // namespace

void Engine::Copyright() {
    std::string text;
    for (const auto& paragraph : kNotice) {
        if (!text.empty()) text += kCrLf;
        for (const char* line : paragraph) {
            if (!line) break;
            text += line;
            text += kCrLf;
        }
    }
    CopyrightText = text;
    layout.CopyrightVisible = true;
}

}  // namespace horodisk
