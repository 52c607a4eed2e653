/*
 * Renders the picture to SVG once, then writes it to standard output for "-" (status 0) or hands
 * it to writeOutputFile, whose status it returns.
 */
#include "cli/picture_file.h"

#include <cstdio>

#include "cli/output_file.h"

namespace zellmar {

int writePicture(const std::string& path, const BoardPicture& picture) {
    const std::string svg = boardSvg(picture);
    if (path == "-") {
        std::fwrite(svg.data(), 1, svg.size(), stdout);
        return 0;
    }
    return writeOutputFile(path, svg);
}

} // namespace zellmar
