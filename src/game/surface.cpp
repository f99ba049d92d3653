/*
 * Paints the cabinet picture and then the visible line segments, reading their state afresh at
 * each paint.
 */
#include "game/surface.h"

#include "art/art.h"

#include <QPainter>

namespace velora {

Surface::Surface(QWidget* parent, const std::array<LineShape, 7>& l) : QWidget(parent), lines(l) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Surface::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // WA_OpaquePaintEvent stops Qt from erasing the widget first, so this fill has to cover
    // whatever the picture does not.
    p.fillRect(rect(), Qt::white);
    p.drawPixmap(0, 0, art::picture("background"));
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 1; i <= 6; ++i) {
        const LineShape& s = lines[i];
        if (!s.Visible) continue;
        p.setPen(QPen(s.BorderColor, s.BorderWidth, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s.X1 / double(twipsPerPixel), s.Y1 / double(twipsPerPixel)),
                   QPointF(s.X2 / double(twipsPerPixel), s.Y2 / double(twipsPerPixel)));
    }
}

} // namespace velora
