#pragma once
#include <QProxyStyle>

namespace horodisk {

// The window's style with a focus ring one sees on a projector: 2 px of dark blue inside
// a focused button or text box (the base style's ring is 1 px at about 2:1).
class FocusRingStyle : public QProxyStyle {
  public:
    // Puts the ring on the application's style once (the windows share the style).
    static void Install();
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;

    static constexpr QRgb kRing = 0x0b5394;  // over 4:1 against the buttons' grey
};

}  // namespace horodisk
