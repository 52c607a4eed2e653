/*
 * Reads a file of first answers into `answers`, accepting only points that octantAnswers lists as
 * the book's eighth.
 */
#include "cli/answer_list.h"

#include <algorithm>

#include "builder/book_verify.h"
#include "cli/options.h"
#include "core/point_text.h"
#include "core/text_file.h"

namespace zellmar {

bool readAnswerList(const std::string& path, std::vector<Point>& answers) {
    std::string text;
    if (!readInputFile("the list of first answers", path, 1 << 20, text)) return false;
    const std::vector<Point> octant = octantAnswers();
    for (const std::string& raw : textLines(text)) {
        std::vector<Point> points;
        std::string why;
        // Text from the first '#' on each line is ignored.
        if (!parseMoveList(raw.substr(0, raw.find('#')), points, why)) {
            fail(path + ": " + why);
            return false;
        }
        for (const Point p : points) {
            // A point outside the octant stops the read, but points from earlier lines stay
            // appended to `answers`.
            if (std::none_of(octant.begin(), octant.end(),
                             [&](const Point q) { return q.x == p.x && q.y == p.y; })) {
                fail(path + ": " + pointText(p.x, p.y) + " is not in the book's eighth (H9..Of)");
                return false;
            }
            answers.push_back(p);
        }
    }
    return true;
}

} // namespace zellmar
