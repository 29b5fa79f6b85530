// The about panel's texts and the places of its children.
#include <algorithm>
#include <string>

#include "engine/engine.h"

namespace horodisk {

namespace {

#define HORODISK_VERSION "4.2.1"

// One entry per paragraph, its lines in order.
const char* const kNotice[][4] = {
    {"Horodisk, version " HORODISK_VERSION, nullptr},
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

constexpr const char* kPurpose =
    "Straightedge and Compass Constructions in the Poincar\u00e9 Model of Hyperbolic "
    "Geometry for use in High School and Undergraduate Education.";
constexpr const char* kVersionLine = "Horodisk - for Windows 3.x,  Version " HORODISK_VERSION;

constexpr TwipsArea kNoticeRect{165, 3555, 7110, 1950};
constexpr TwipsArea kOkRect{2985, 5550, 1320, 315};
constexpr int kNoticeFewLines = 780;
constexpr int kNoticeShortest = 300;  // below this it would show no whole line

}  // namespace

// A frame of full design height gets the design places as they stand. For a shorter one, OK keeps
// its 405 twips from the bottom edge and the notice ends 45 above OK. At height 5000 the notice
// keeps its top of 3555 and shrinks to 995. At 4000 it moves up to 2770 and is 780 high. At 2300
// its top stops at 1545, leaving 305, still shown; at 2200 only 205 is left, so NoticeShown is
// false.
AboutPlaces AboutPanel::PlacesFor(int height) const {
    if (height >= FrameHeight) return {kNoticeRect, kOkRect, true};
    const int okFromBottom = FrameHeight - kOkRect.Top;
    const int noticeToOk = kOkRect.Top - (kNoticeRect.Top + kNoticeRect.Height);
    const int noticeHighestTop = VersionRect.Top + VersionRect.Height + 45;
    const int okTop = height - okFromBottom;
    const int noticeBottom = okTop - noticeToOk;
    const int noticeTop =
        std::max(noticeHighestTop, std::min(kNoticeRect.Top, noticeBottom - kNoticeFewLines));
    const int noticeHeight = noticeBottom - noticeTop;
    return {{kNoticeRect.Left, noticeTop, kNoticeRect.Width, std::max(0, noticeHeight)},
            {kOkRect.Left, okTop, kOkRect.Width, kOkRect.Height},
            noticeHeight >= kNoticeShortest};
}

// Builds the notice afresh on each call, so repeated calls don't append to the old text, then
// marks the panel visible in layout_. A CRLF goes before every paragraph but the first, which
// makes a blank line between paragraphs.
void Engine::Copyright() {
    std::string text;
    for (const auto& paragraph : kNotice) {
        if (!text.empty()) text += kCrLf;
        for (const char* line : paragraph) {
            // A null ends a paragraph shorter than four lines; the paragraph that fills all four
            // has no null and ends with the array.
            if (!line) break;
            text += line;
            text += kCrLf;
        }
    }
    about_.Purpose = kPurpose;
    about_.Version = kVersionLine;
    about_.Notice = text;
    layout_.CopyrightVisible = true;
}

}  // namespace horodisk
