/*
 * Paints the program's pictures with QPainter on transparent pixmaps. programIcon draws a wooden
 * board with a 4 x 4 grid, one black stone and one white stone, at 16, 32 and 48 pixels.
 * toolbarImage draws one 15-pixel image for each known command.
 */
#include "ui/icons.h"

#include <QPainter>
#include <QPainterPath>

#include "control/commands.h"

namespace zellmar::ui {

namespace {

const QColor kWood{222, 184, 110};
const QColor kInk{0, 0, 0};
const QColor kPaper{255, 255, 255};
const QColor kArrow{30, 90, 170};
const QColor kStop{200, 30, 30};
const QColor kGreen{20, 140, 60};

QPixmap blank(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    return pm;
}

// Every stone gets a one-pixel ink outline, so a white stone stays visible on white.
void stone(QPainter& p, QPointF centre, qreal r, const QColor& fill) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(fill);
    p.drawEllipse(centre, r, r);
}

// The two arrows mirror each other about 7.5 on the 15-pixel image: base 8.5 on the left becomes
// 15 - 8.5 = 6.5 on the right.
void arrow(QPainter& p, bool left) {
    QPainterPath path;
    const qreal tip = left ? 1.5 : 13.5;
    const qreal base = left ? 8.5 : 6.5;
    const qreal tail = left ? 13.5 : 1.5;
    path.moveTo(tip, 7.5);
    path.lineTo(base, 1.5);
    path.lineTo(base, 5);
    path.lineTo(tail, 5);
    path.lineTo(tail, 10);
    path.lineTo(base, 10);
    path.lineTo(base, 13.5);
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kArrow);
    p.drawPath(path);
}

} // namespace

QIcon programIcon() {
    QIcon icon;
    for (int size : {16, 32, 48}) {
        QPixmap pm = blank(size);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // Scales the 32-pixel design: s is 0.5 at 16 pixels and 1.5 at 48.
        const qreal s = size / 32.0;
        p.setPen(Qt::NoPen);
        p.setBrush(kWood);
        p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), 3 * s, 3 * s);
        // The pen stays at least one pixel wide, so the grid still shows at 16 pixels, where s is
        // 0.5.
        p.setPen(QPen(kInk, std::max(1.0, s)));
        for (int i = 0; i < 4; ++i) {
            // Lines fall at 5, 12.3, 19.6 and 26.9 in the 32-pixel design, inside the 5 to 27
            // span. The stones below sit on the two middle intersections.
            const qreal at = (5 + 7.3 * i) * s;
            p.drawLine(QPointF(at, 5 * s), QPointF(at, 27 * s));
            p.drawLine(QPointF(5 * s, at), QPointF(27 * s, at));
        }
        stone(p, QPointF(12.3 * s, 12.3 * s), 5.5 * s, kInk);
        stone(p, QPointF(19.6 * s, 19.6 * s), 5.5 * s, kPaper);
        icon.addPixmap(pm);
    }
    return icon;
}

QPixmap toolbarImage(int32_t commandId) {
    QPixmap pm = blank(kToolImageSize);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (commandId) {
    case ID_NEW:
        p.fillRect(QRect(0, 0, 15, 15), kWood);
        p.setPen(QPen(kInk, 1));
        for (int at : {2, 7, 12}) {
            // The half-pixel offset puts each one-pixel line on pixel centres, so it covers one
            // column instead of blurring over two.
            p.drawLine(QPointF(at + 0.5, 2), QPointF(at + 0.5, 13));
            p.drawLine(QPointF(2, at + 0.5), QPointF(13, at + 0.5));
        }
        stone(p, QPointF(7.5, 7.5), 3.5, kInk);
        break;
    case ID_PRE: arrow(p, true); break;
    case ID_FORW: arrow(p, false); break;
    case ID_PLAY:
        stone(p, QPointF(7.5, 7.5), 6, kInk);
        p.setPen(QPen(kPaper, 1.5));
        // Qt measures arc angles in sixteenths of a degree: the arc starts at 40 degrees and runs
        // 280, leaving an 80-degree gap.
        p.drawArc(QRectF(4, 4, 7, 7), 40 * 16, 280 * 16);
        break;
    case ID_PN_SOLVE:
        p.setPen(QPen(kGreen, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(7.5, 7.5), 6, 6);
        p.drawEllipse(QPointF(7.5, 7.5), 3, 3);
        p.setBrush(kGreen);
        p.drawEllipse(QPointF(7.5, 7.5), 1, 1);
        break;
    case ID_STOP_COMPUTER:
        p.setPen(Qt::NoPen);
        p.setBrush(kStop);
        p.drawRoundedRect(QRectF(2, 2, 11, 11), 1.5, 1.5);
        break;
    // Any other command keeps the blank transparent image.
    default: break;
    }
    return pm;
}

} // namespace zellmar::ui
