/*
 * Paints the frame entirely by itself instead of through the widget style: the background, then
 * the border, then the title on a patch of background that interrupts the border's top edge.
 */
#include "app/caption_frame.h"

#include <QPainter>

namespace horodisk {

namespace {
// The border is drawn in the window-frame colour; only the caption takes the text colour.
constexpr QRgb kBorder = 0x000000;
constexpr int kCaptionIndent = 6;
}  // namespace

CaptionFrame::CaptionFrame(QWidget* parent) : QGroupBox(parent) {
    // Qt then erases nothing beforehand, so paintEvent must fill the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFlat(true);
}

void CaptionFrame::setColors(const QColor& fore, const QColor& back) {
    if (fore == fore_ && back == back_) return;
    fore_ = fore;
    back_ = back;
    update();
}

void CaptionFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), back_);
    const QFontMetrics fm(font());
    const int borderTop = fm.height() / 2;
    p.setPen(QColor::fromRgb(kBorder));
    // A one-pixel outline reaches one pixel past the given size, hence the -1.
    p.drawRect(QRect(0, borderTop, width() - 1, height() - 1 - borderTop));
    if (title().isEmpty()) return;
    const QRect caption(kCaptionIndent, 0, fm.horizontalAdvance(title()) + 4, fm.height());
    p.fillRect(caption, back_);
    p.setPen(fore_);
    p.setFont(font());
    p.drawText(caption, Qt::AlignCenter | Qt::TextSingleLine, title());
}

}  // namespace horodisk
