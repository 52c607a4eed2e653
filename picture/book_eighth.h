#pragma once

#include <string>
#include <utility>
#include <vector>

#include "builder/book_proof.h"
#include "picture/board_svg.h"

// The book at a glance: the eighth of the board that holds White's first
// answers to H8, each answer filled with the colour of what is proved after it.
namespace zellmar {

// Fill colour of a status ("#rrggbb").
const char* answerProofColour(AnswerProof proof);

// H8's stone, the eighth's points, the answers coloured by their status, a
// legend of the colours and the notes under the board.
BoardPicture bookEighthPicture(const std::vector<AnswerStatus>& statuses,
                               std::vector<std::string> notes);

// Fill colour of a verify status.
const char* verifyStatusColour(VerifyStatus status);

// The same coloured by what `book verify` found below each first answer.
BoardPicture bookEighthPicture(const std::vector<std::pair<Point, VerifyStatus>>& statuses,
                               std::vector<std::string> notes);

// A book without records of its searches: its answers in one colour.
BoardPicture bookEighthPicture(const std::vector<Point>& answers);

} // namespace zellmar
