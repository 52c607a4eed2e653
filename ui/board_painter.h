#pragma once

#include <QColor>
#include <QFont>

#include "core/board_view.h"

class QPainter;

// The board as the main window shows it: grid, labels, star points, stones
// and move numbers, painted from the view snapshot, never from the live board.
namespace zellmar::ui {

inline const QColor kBlackStone{0, 0, 0};
inline const QColor kWhiteStone{255, 255, 255};
inline const QColor kNumberOnBlack{225, 225, 225};
inline const QColor kNumberOnWhite{40, 40, 40};
inline const QColor kLastMoveBackground{190, 190, 0};
inline const QColor kLastNumberOnBlack{255, 255, 255};
inline const QColor kLastNumberOnWhite{0, 0, 0};
inline const QColor kWinningRing{220, 0, 0};

// The font of labels and move numbers: the desktop's general font at the
// pixel size of the classic 8-point dialog font, not antialiased.
QFont boardFont();

// The number a stone at (x, y) bears: its first entry in the move list, or
// stepCount + 1 when the list has none (a stone the list does not know).
int moveNumberAt(const ViewSnapshot& view, int x, int y);

// Texts are anchored at their top-left corner: each is drawn with its
// baseline one ascent below the given top. When a five stands, its stones
// wear a red ring two pixels wide in place of their outline, so the end of
// the game is seen on the board.
void paintBoard(QPainter& painter, const ViewSnapshot& view, const QFont& font);

} // namespace zellmar::ui
