#pragma once

// Cell and stone colours: 0 empty, 1 Black (moves first), 2 White.
namespace zellmar {

constexpr int blackchess = 1;
constexpr int whitechess = 2;

// The other colour; anything but Black counts as White's opponent, i.e. Black.
constexpr int OPPOSE(int c) {
    return c == blackchess ? whitechess : blackchess;
}

// "黑" for Black, "白" for White, a single blank for anything else.
const char* colourName(int c);

} // namespace zellmar
