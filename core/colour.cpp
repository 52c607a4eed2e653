/*
 * Maps a colour to its one-character name for messages.
 */
#include "core/colour.h"

namespace zellmar {

const char* colourName(int c) {
    if (c == blackchess) return "黑";
    if (c == whitechess) return "白";
    return " ";
}

} // namespace zellmar
