/*
 * Builds BoardPictures of the book's eighth: eighth() supplies the shared base, the stone on (7,
 * 7) without a last-move patch and a background mark on every point inBookOctant accepts. Each
 * bookEighthPicture overload then appends one mark per answer, coloured by its status, and a
 * legend. Answer marks come later in the list than the background marks, so boardSvg paints them
 * over the background of the same point.
 */
#include "picture/book_eighth.h"

#include "book/orientation.h"

namespace zellmar {

namespace {

constexpr const char* kEighthColour = "#f6ead0";
constexpr const char* kAnswerColour = "#7aa6d8";
constexpr const char* kTitle = "Zellmar opening book: White's answers to H8";
// Legend order; every kind is listed whether or not any answer has it.
constexpr AnswerProof kAllProofs[] = {AnswerProof::Proved, AnswerProof::ProvedByLines,
                                      AnswerProof::Unproved, AnswerProof::Disproved,
                                      AnswerProof::NoSearch};

BoardPicture eighth() {
    BoardPicture picture;
    picture.title = kTitle;
    picture.moves = {{7, 7}};
    picture.markLastMove = false;
    for (int x = 0; x < kBoardSize; ++x)
        for (int y = 0; y < kBoardSize; ++y)
            if (inBookOctant({x, y})) picture.marks.push_back({{x, y}, kEighthColour, ""});
    return picture;
}

} // namespace

const char* answerProofColour(AnswerProof proof) {
    switch (proof) {
    case AnswerProof::Proved: return "#2e9a44";
    case AnswerProof::ProvedByLines: return "#9ad67f";
    case AnswerProof::Unproved: return "#f2a93b";
    case AnswerProof::Disproved: return "#d9413b";
    // NoSearch, and any value not named here, falls through to the colour after the switch.
    case AnswerProof::NoSearch: break;
    }
    return "#9aa5b5";
}

BoardPicture bookEighthPicture(const std::vector<AnswerStatus>& statuses,
                               std::vector<std::string> notes) {
    // Starts from a fresh base on each call; notes are moved in, so the caller's vector is
    // consumed.
    BoardPicture picture = eighth();
    for (const AnswerStatus& s : statuses)
        picture.marks.push_back({s.answer, answerProofColour(s.proof), ""});
    for (const AnswerProof proof : kAllProofs)
        picture.legend.push_back({answerProofColour(proof), answerProofName(proof)});
    picture.legend.push_back({kEighthColour, "no book answer"});
    picture.notes = std::move(notes);
    return picture;
}

const char* verifyStatusColour(VerifyStatus status) {
    switch (status) {
    case VerifyStatus::Proved: return "#2e9a44";
    case VerifyStatus::Open: return "#f2a93b";
    // NotAnswered shares its colour with any value not named in the switch.
    case VerifyStatus::NotAnswered: break;
    }
    return "#d9413b";
}

BoardPicture bookEighthPicture(const std::vector<std::pair<Point, VerifyStatus>>& statuses,
                               std::vector<std::string> notes) {
    BoardPicture picture = eighth();
    for (const auto& [answer, status] : statuses)
        picture.marks.push_back({answer, verifyStatusColour(status), ""});
    for (const VerifyStatus status :
         {VerifyStatus::Proved, VerifyStatus::Open, VerifyStatus::NotAnswered})
        picture.legend.push_back(
            {verifyStatusColour(status), std::string("book verify: ") + verifyStatusName(status)});
    picture.legend.push_back({kEighthColour, "not walked"});
    picture.notes = std::move(notes);
    return picture;
}

BoardPicture bookEighthPicture(const std::vector<Point>& answers) {
    BoardPicture picture = eighth();
    // All answers share one colour, since this overload gets no status.
    for (const Point& a : answers) picture.marks.push_back({a, kAnswerColour, ""});
    picture.legend = {{kAnswerColour, "book answer (--source FILE tells what is proved)"},
                      {kEighthColour, "no book answer"}};
    return picture;
}

} // namespace zellmar
