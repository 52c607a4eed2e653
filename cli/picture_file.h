#pragma once

#include <string>

#include "picture/board_svg.h"

namespace zellmar {

// Writes the picture's SVG to the file (replaced atomically), or to standard
// output for "-". Gives the exit status, after printing the error.
int writePicture(const std::string& path, const BoardPicture& picture);

} // namespace zellmar
