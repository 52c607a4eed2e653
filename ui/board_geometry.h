#pragma once

#include <optional>

// Pixel geometry of the board, in the main window's client coordinates.
namespace zellmar::ui {

constexpr int kCellPitch = 22;
constexpr int kGridLeft = 20; // intersection of column 0
constexpr int kGridTop = 14;  // intersection of row 0
constexpr int kGridRight = kGridLeft + 14 * kCellPitch;
constexpr int kGridBottom = kGridTop + 14 * kCellPitch;

constexpr int kColumnLabelX = 15; // + 22x
constexpr int kColumnLabelY = 333;
constexpr int kRowLabelX = 1;
constexpr int kRowLabelY = 9; // + 22y

constexpr int kStarHalf = 2; // star point: 4 x 4 pixels, from the intersection - 2
constexpr int kStoneLeft = 10;
constexpr int kStoneTop = 4;
constexpr int kStoneSize = 21; // 22x + 10 .. 22x + 30 inclusive
constexpr int kNumberTop = 8;
constexpr int kNumberLeft1Digit = 17;
constexpr int kNumberLeft2Digits = 14;
constexpr int kNumberLeft3Digits = 11;

// Clicks: 9 < px < 339 and 3 < py < 333; each point owns the square around it.
constexpr int kClickLeft = 9;
constexpr int kClickTop = 3;
constexpr int kClickRight = 339;
constexpr int kClickBottom = 333;

// Where the main window's toolbar starts, and its height.
constexpr int kToolBarLeft = 341;
constexpr int kToolBarHeight = 32;

struct BoardPoint {
    int x;
    int y;
    friend constexpr bool operator==(BoardPoint, BoardPoint) = default;
};

constexpr int intersectionX(int x) {
    return kGridLeft + kCellPitch * x;
}
constexpr int intersectionY(int y) {
    return kGridTop + kCellPitch * y;
}

constexpr int numberLeft(int x, int number) {
    const int d = number < 10    ? kNumberLeft1Digit
                  : number < 100 ? kNumberLeft2Digits
                                 : kNumberLeft3Digits;
    return kCellPitch * x + d;
}

// The point a click at client pixel (px, py) plays, if the click is on the board.
constexpr std::optional<BoardPoint> clickPoint(int px, int py) {
    if (px <= kClickLeft || px >= kClickRight || py <= kClickTop || py >= kClickBottom)
        return std::nullopt;
    return BoardPoint{(px - kClickLeft) / kCellPitch, (py - kClickTop) / kCellPitch};
}

// The point the coordinate read-out names for the mouse at (px, py). The
// division truncates toward zero, so a few pixels left of and above the
// board still read as column A or row f.
constexpr std::optional<BoardPoint> readoutPoint(int px, int py) {
    const int x = (px - kClickLeft) / kCellPitch;
    const int y = (py - kClickTop) / kCellPitch;
    if (x < 0 || x > 14 || y < 0 || y > 14) return std::nullopt;
    return BoardPoint{x, y};
}

} // namespace zellmar::ui
