#include "app/focus_ring_style.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>

namespace horodisk {

void FocusRingStyle::Install() {
    // The proxy takes the current style as its base (and ownership of it).
    if (!dynamic_cast<FocusRingStyle*>(QApplication::style()))
        QApplication::setStyle(new FocusRingStyle(QApplication::style()));
}

void FocusRingStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                   QPainter* painter, const QWidget* widget) const {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    const bool framed = element == PE_PanelButtonCommand || element == PE_PanelLineEdit;
    if (!framed || !(option->state & State_HasFocus) || !(option->state & State_Enabled)) return;
    const int inset = element == PE_PanelButtonCommand ? 2 : 1;
    const QRect r = option->rect.adjusted(inset, inset, -inset, -inset);
    if (r.width() < 6 || r.height() < 6) return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(kRing));
    // Four bars rather than a wide pen: exact pixels at any device pixel ratio.
    const int w = 2;
    painter->drawRect(QRect(r.left(), r.top(), r.width(), w));
    painter->drawRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w));
    painter->drawRect(QRect(r.left(), r.top(), w, r.height()));
    painter->drawRect(QRect(r.right() - w + 1, r.top(), w, r.height()));
    painter->restore();
}

}  // namespace horodisk
