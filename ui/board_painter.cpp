/*
 * Draws the board from a view snapshot with Qt, in this order: grid lines and labels, star points,
 * then each stone with its move number, and last the rings around a winning five. All of it runs
 * between save and restore, so the caller's painter comes back unchanged. Positions come from the
 * board_geometry constants. A stone's move number is found by searching the snapshot's move list.
 */
#include "ui/board_painter.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <optional>

#include "core/colour.h"
#include "core/point_text.h"
#include "core/winning_line.h"
#include "ui/board_geometry.h"

namespace zellmar::ui {

namespace {

constexpr int kBoardFontPixels = 11;
// Four star points at (3,3), (11,3), (3,11) and (11,11), plus the centre point (7,7).
constexpr BoardPoint kStarPoints[] = {{3, 3}, {11, 3}, {3, 11}, {11, 11}, {7, 7}};

// drawText takes a baseline y, so adding the ascent makes top the top edge of the text.
void drawTextAt(QPainter& p, const QFontMetrics& fm, int left, int top, const QString& text) {
    p.drawText(left, top + fm.ascent(), text);
}

// A line as the classic line drawing makes it: the end point is left out.
void drawGridLine(QPainter& p, int x1, int y1, int x2, int y2) {
    // A row line from x 20 to kGridRight (328) covers pixels 20 through 327.
    if (x1 == x2)
        p.drawLine(x1, y1, x2, y2 - 1);
    else
        p.drawLine(x1, y1, x2 - 1, y2);
}

} // namespace

QFont boardFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(kBoardFontPixels);
    // Crisp like the classic bitmap font, and exactly in the colours asked for.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

int moveNumberAt(const ViewSnapshot& view, int x, int y) {
    // Capped at kMoveListSize - 1 so the index stays inside steps. Entry 0 is never searched,
    // because move numbers start at 1.
    const int count = std::min<int>(view.stepCount, kMoveListSize - 1);
    for (int i = 1; i <= count; ++i)
        if (view.steps[i].x == x && view.steps[i].y == y) return i;
    // A stone missing from the list gets stepCount + 1. That never equals stepCount, so it is
    // never drawn as the last move.
    return view.stepCount + 1;
}

void paintBoard(QPainter& p, const ViewSnapshot& view, const QFont& font) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setFont(font);
    // Width 0 gives a one-pixel cosmetic pen.
    p.setPen(QPen(Qt::black, 0));
    p.setBackgroundMode(Qt::TransparentMode);
    const QFontMetrics fm(font);

    for (int n = 0; n < kBoardSize; ++n) {
        drawGridLine(p, kGridLeft, intersectionY(n), kGridRight, intersectionY(n));
        drawGridLine(p, intersectionX(n), kGridTop, intersectionX(n), kGridBottom);
        // Narrowed to int8_t for columnLetter and rowChar.
        const auto i = static_cast<int8_t>(n);
        drawTextAt(p, fm, kColumnLabelX + kCellPitch * n, kColumnLabelY,
                   QString(QChar(columnLetter(i))));
        drawTextAt(p, fm, kRowLabelX, kRowLabelY + kCellPitch * n, QString(QChar(rowChar(i))));
    }

    for (const BoardPoint s : kStarPoints)
        p.fillRect(intersectionX(s.x) - kStarHalf, intersectionY(s.y) - kStarHalf, 2 * kStarHalf,
                   2 * kStarHalf, kBlackStone);

    for (int x = 0; x < kBoardSize; ++x) {
        for (int y = 0; y < kBoardSize; ++y) {
            const int stone = view.board[cellIndex(x, y)];
            if (stone == 0) continue;
            const bool black = stone == blackchess;
            const int k = moveNumberAt(view, x, y);

            // A one-pixel outline on the rectangle's edges: the ellipse covers
            // exactly kStoneSize pixels in each direction.
            p.setPen(QPen(Qt::black, 0));
            p.setBrush(black ? kBlackStone : kWhiteStone);
            p.drawEllipse(kCellPitch * x + kStoneLeft, kCellPitch * y + kStoneTop, kStoneSize - 1,
                          kStoneSize - 1);
            p.setBrush(Qt::NoBrush);

            const QString number = QString::number(k);
            const int left = numberLeft(x, k);
            const int top = kCellPitch * y + kNumberTop;
            // Only the last move gets a filled background, sized to the number's advance and the
            // font height.
            if (k == view.stepCount) {
                p.fillRect(left, top, fm.horizontalAdvance(number), fm.height(),
                           kLastMoveBackground);
                p.setPen(black ? kLastNumberOnBlack : kLastNumberOnWhite);
            } else {
                p.setPen(black ? kNumberOnBlack : kNumberOnWhite);
            }
            drawTextAt(p, fm, left, top, number);
        }
    }

    if (const std::optional<WinningLine> five = winningLine(view)) {
        p.setPen(QPen(kWinningRing, 0));
        p.setBrush(Qt::NoBrush);
        // Each stone of the five gets two rings, the inner one inset by one pixel, which makes a
        // two-pixel ring. The i-th stone lies at (x + i*dx, y + i*dy).
        for (int i = 0; i < five->length; ++i) {
            const int left = kCellPitch * (five->x + i * five->dx) + kStoneLeft;
            const int top = kCellPitch * (five->y + i * five->dy) + kStoneTop;
            p.drawEllipse(left, top, kStoneSize - 1, kStoneSize - 1);
            p.drawEllipse(left + 1, top + 1, kStoneSize - 3, kStoneSize - 3);
        }
    }
    p.restore();
}

} // namespace zellmar::ui
