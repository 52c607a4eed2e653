#include <cstdio>
#include <string>
#include <vector>

#include "book/book.h"
#include "book/book_format.h"
#include "book/book_loader.h"
#include "book/book_source.h"
#include "book/book_stats.h"
#include "book/program_book.h"
#include "builder/book_builder.h"
#include "builder/book_proof.h"
#include "cli/atomic_file.h"
#include "cli/commands.h"
#include "cli/picture_file.h"
#include "core/point_text.h"
#include "core/report.h"
#include "picture/book_eighth.h"

namespace zellmar {

// Builds the book: the built-in one, or the file of --book once it has
// passed the check, so that a bad file is refused before any error box.
// With --source, `sourceText` keeps the source's text.
bool loadBook(const Options& o, Book& book, std::string& sourceText, Reporter& report) {
    if (o.values.count("--source") && o.values.count("--book")) {
        fail("give the book as --book FILE or as --source FILE, not both");
        return false;
    }
    BookInput input;
    if (o.values.count("--source")) {
        const std::string path = o.value("--source");
        if (!readInputFile("the book source", path, kBookSourceLimit, sourceText)) return false;
        const std::string& text = sourceText;
        std::vector<uint8_t> bytes;
        BookSourceError error;
        if (!compileBookSource(text, bytes, error)) {
            fail(format("%s:%d: %s", path.c_str(), error.line, error.what.c_str()));
            return false;
        }
        input = BookInput::ofBytesSized(std::move(bytes));
    } else if (o.values.count("--book")) {
        const std::string path = o.value("--book");
        std::string text;
        if (!readInputFile("the book file", path, kBookFileTextBytes, text)) return false;
        const std::vector<uint8_t> bytes(text.begin(), text.end());
        const std::string problem = bookProblem(bytes);
        if (!problem.empty()) {
            fail(path + " is not a book: " + problem);
            return false;
        }
        input = BookInput::ofFile(path);
    } else {
        buildProgramBook(book, report);
        return true;
    }
    book.build(input, report);
    return true;
}

namespace {

std::string pointList(const std::vector<Point>& points) {
    std::string out;
    for (const Point& p : points) {
        out += ' ';
        out += pointText(p.x, p.y);
    }
    return out;
}

int printStats(const Book& book) {
    const BookStats s = bookStats(book.root());
    std::printf("moves: %d\n", s.moves);
    std::printf("lists: %d\n", s.lists);
    std::printf("top list:%s\n", pointList(s.top).c_str());
    if (!s.top.empty())
        std::printf("answers to %s: %zu:%s\n", pointText(s.top[0].x, s.top[0].y).c_str(),
                    s.answers.size(), pointList(s.answers).c_str());
    std::printf("longest line: %zu:%s\n", s.longestLine.size(), pointList(s.longestLine).c_str());
    std::printf("longest list: %d\n", s.longestList);
    return 0;
}

// What the searches recorded in a book source established about each White
// answer to the first move; empty when the source does not parse (it did
// when the book was loaded from it).
std::vector<AnswerStatus> proofStatus(const Book& book, const std::string& text,
                                      const std::vector<Point>& answers) {
    BookFile file;
    BookSourceError error;
    if (!parseBookFile(text, file, error)) return {};
    return answerStatuses(book, file, answers);
}

std::string statusLine(const AnswerStatus& s) {
    return format("%s %s (below it: %d proved, %d open)", pointText(s.answer.x, s.answer.y).c_str(),
                  answerProofName(s.proof), s.provedBelow, s.openBelow);
}

int printAnswers(const Book& book, const Position& pos) {
    const BookNode* answers = book.answers(pos);
    for (const BookNode* a = answers; a; a = a->right)
        std::printf("%s %d\n", pointText(a->x, a->y).c_str(), bookTreeSize(a->child));
    const BookNode* choice = bookChoice(pos, answers, pos.turn);
    std::printf("choice: %s\n", choice ? pointText(choice->x, choice->y).c_str() : "none");
    return 0;
}

} // namespace

int cmdBook(const Options& o, Reporter& report) {
    if (o.has("--stats") && o.has("--moves")) return fail("give either --moves or --stats");
    if (o.has("--svg") && !o.has("--stats")) return fail("--svg draws the figures of --stats");
    std::string sourceText;
    std::vector<Point> moves;
    if (int status; !loadPositionMoves(o, moves, status)) return status;
    Book book;
    if (!loadBook(o, book, sourceText, report)) return kExitBadInput;
    if (!o.has("--stats")) return printAnswers(book, positionAfter(moves));
    // The picture alone on standard output, the figures otherwise.
    const bool figures = o.value("--svg") != "-";
    if (figures) printStats(book);
    const std::vector<Point> answers = bookStats(book.root()).answers;
    std::vector<AnswerStatus> statuses;
    if (o.has("--source")) statuses = proofStatus(book, sourceText, answers);
    std::vector<std::string> notes;
    for (const AnswerStatus& s : statuses) notes.push_back(statusLine(s));
    if (figures)
        for (const std::string& line : notes) std::printf("  %s\n", line.c_str());
    if (!o.has("--svg")) return 0;
    const BoardPicture picture =
        o.has("--source") ? bookEighthPicture(statuses, notes) : bookEighthPicture(answers);
    return writePicture(o.value("--svg"), picture);
}

int cmdBookCompile(const Options& o, Reporter&) {
    if (!o.has("--source") || !o.has("--out"))
        return fail("book compile needs --source FILE and --out FILE");
    const std::string sourcePath = o.value("--source");
    std::string text;
    if (!readInputFile("the book source", sourcePath, kBookSourceLimit, text)) return kExitBadInput;
    std::vector<uint8_t> bytes;
    BookSourceError error;
    size_t cut = 0;
    const bool compiled = o.flags.count("--fit") ? compileBookSourceToFit(text, bytes, error, cut)
                                                 : compileBookSource(text, bytes, error);
    if (!compiled)
        return fail(error.line > 0
                        ? format("%s:%d: %s", sourcePath.c_str(), error.line, error.what.c_str())
                        : sourcePath + ": " + error.what);
    if (cut > 0)
        std::fprintf(stderr, "the book's lines are cut after %zu moves to fit the embedded buffer\n",
                     cut);
    return writeOutputFile(o.value("--out"), std::string(bytes.begin(), bytes.end()));
}

int cmdBookDecompile(const Options& o, Reporter& report) {
    std::string sourceText;
    Book book;
    if (!loadBook(o, book, sourceText, report)) return kExitBadInput;
    const std::string text = bookSourceText(book.root());
    if (!o.has("--out")) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    return writeOutputFile(o.value("--out"), text);
}

} // namespace zellmar
