#pragma once
#include <QFont>

namespace horodisk {

// MS Sans Serif and Arial of the old window map to the system's sans-serif font at the
// same point size.
inline QFont SansSerifFont(double pointSize, bool bold) {
    QFont font(QStringLiteral("sans-serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

}  // namespace horodisk
