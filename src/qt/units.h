#pragma once
#include <QRect>
#include <QtGlobal>

#include "platform/units.h"

namespace horodisk {

// Control geometry of the old window system (twips) and millimetres of the engine, as
// whole pixels at a widget's logical resolution, rounded as the window places them.
inline int TwipsToPx(double twips, int dpi) {
    return qRound(twips * dpi / kTwipsPerInch);
}
inline double PxToTwips(double px, int dpi) {
    return px * kTwipsPerInch / dpi;
}
inline QRect TwipsToPx(double left, double top, double width, double height, int dpiX, int dpiY) {
    return QRect(TwipsToPx(left, dpiX), TwipsToPx(top, dpiY), TwipsToPx(width, dpiX),
                 TwipsToPx(height, dpiY));
}
inline int MmToPx(double mm, int dpi) {
    return qRound(mm * dpi / kMmPerInch);
}
inline QRect MmToPx(double left, double top, double width, double height, int dpiX, int dpiY) {
    return QRect(MmToPx(left, dpiX), MmToPx(top, dpiY), MmToPx(width, dpiX), MmToPx(height, dpiY));
}

}  // namespace horodisk
