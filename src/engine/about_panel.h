#pragma once
#include <string>

namespace horodisk {

// A rectangle in twips inside a frame.
struct TwipsArea {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool operator==(const TwipsArea&) const = default;
};

// Where the notice box CopyrightText(1) and OK CopyrigntBut(0) sit in an about panel of
// some height, and whether the notice is shown at all.
struct AboutPlaces {
    TwipsArea Notice, Ok;
    bool NoticeShown = true;
    bool operator==(const AboutPlaces&) const = default;
};

// The about panel CopyrightFrame(0) as data: its texts and the design places of its
// children; the windows apply them.
struct AboutPanel {
    std::string Purpose;  // CopyrightLab(6)
    std::string Version;  // CopyrightLab(0)
    std::string Notice;   // CopyrightText(1): the notice, with CRLF line breaks
    TwipsArea PurposeRect{195, 450, 6780, 795};
    TwipsArea VersionRect{225, 1245, 5175, 255};
    // The design height of the frame, and the least a frame shortened by a small client
    // area keeps (OK still below the caption).
    int FrameHeight = 5955;
    int ShortestFrame = 900;

    // The children's places in a frame frameHeight twips high. A frame shorter than its
    // design keeps OK at its distance from the bottom edge; the notice box, which scrolls,
    // gives up the height: first down to a few lines, then it moves up into the empty band
    // below the version line, then it shrinks away.
    AboutPlaces PlacesFor(int frameHeight) const;
};

}  // namespace horodisk
