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

// The left column's controls have the fixed sizes of a narrow bitmap font; the
// system's sans-serif is wider, so their texts use its condensed width to fit.
inline QFont CondensedSansSerifFont(double pointSize, bool bold) {
    QFont font = SansSerifFont(pointSize, bold);
    font.setStretch(QFont::Condensed);
    return font;
}

// The font at the largest size from its own point size down to minPointSize, in steps of
// a quarter point, for which fits(font) holds; at minPointSize when none does. Texts
// laid out in fixed boxes use it to show whole whatever faces the system has.
template <class Fits>
QFont LargestFitting(QFont font, double minPointSize, Fits fits) {
    for (double size = font.pointSizeF(); size > minPointSize; size -= 0.25) {
        font.setPointSizeF(size);
        if (fits(font)) return font;
    }
    font.setPointSizeF(minPointSize);
    return font;
}

}  // namespace horodisk
