#pragma once
#include "engine/about_panel.h"

namespace horodisk {

// The file window FormOpenSave as the windows lay it out, in twips: its client area on the
// screen, and each control inside it by objectName.
struct FileWindowLayout {
    TwipsArea FormOpenSave{1140, 1560, 6090, 3990};
    TwipsArea FileNameText{1635, 210, 3420, 435};
    TwipsArea LabFileName{300, 255, 1320, 390};
    TwipsArea DriveListBox{240, 690, 4815, 315};
    TwipsArea FileListBox{3255, 1065, 2625, 2220};
    TwipsArea DirListBox{210, 1065, 2910, 2190};
    TwipsArea ButOk{615, 3420, 2040, 465};
    TwipsArea ButCancel{3450, 3420, 2040, 480};
};

}  // namespace horodisk
