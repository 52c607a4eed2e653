#pragma once

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <optional>

// Reading the real program's board off the X screen, for the end-to-end
// tests. The window sits at the top-left corner, so the board's left line
// runs at x = 20; only the height of the menu above it varies.
namespace zellmar::ui::testing {

inline constexpr int kPitch = 22;
inline constexpr int kGridLeft = 20, kGridTop = 14, kGridRight = 328;

enum class Stone { None, Black, White, Unclear };

inline QImage grabScreen() {
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
        QImage::Format_RGB32);
}

// Stones are told by two pixels of their body, above and below the number.
inline Stone stoneAt(const QImage& img, int top, int x, int y) {
    const QRgb a = img.pixel(kPitch * x + 19, top + kPitch * y + 6);
    const QRgb b = img.pixel(kPitch * x + 19, top + kPitch * y + 22);
    if (a != b) return Stone::Unclear;
    if (a == qRgb(0, 0, 0)) return Stone::Black;
    if (a == qRgb(255, 255, 255)) return Stone::White;
    return Stone::None;
}

inline int count(const QImage& img, int top, Stone s) {
    int n = 0;
    for (int x = 0; x < 15; ++x)
        for (int y = 0; y < 15; ++y)
            if (stoneAt(img, top, x, y) == s) ++n;
    return n;
}

// The client area's top on the screen: the first row where the board's top
// line runs from column A to column O, starting exactly at x = 20.
inline std::optional<int> clientTop(const QImage& img) {
    for (int y = 0; y < 120; ++y) {
        bool line = img.pixel(kGridLeft - 1, y) != qRgb(0, 0, 0);
        for (int x = kGridLeft; line && x < kGridRight; ++x)
            line = img.pixel(x, y) == qRgb(0, 0, 0);
        if (line) return y - kGridTop;
    }
    return std::nullopt;
}

// The start-up game: a window whose board holds Black's stone on H8.
inline std::optional<int> boardWithH8(const QImage& img) {
    const std::optional<int> top = clientTop(img);
    if (top && stoneAt(img, *top, 7, 7) == Stone::Black) return top;
    return std::nullopt;
}

} // namespace zellmar::ui::testing
