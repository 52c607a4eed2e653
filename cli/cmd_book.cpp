#include <cstdio>
#include <string>
#include <vector>

#include "book/book.h"
#include "book/book_format.h"
#include "book/book_loader.h"
#include "book/book_source.h"
#include "book/book_stats.h"
#include "book/orientation.h"
#include "book/program_book.h"
#include "builder/book_builder.h"
#include "builder/book_proof.h"
#include "cli/output_file.h"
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
        // sourceText is kept for the caller: cmdBook parses it again to get each first answer's
        // status.
        if (!readInputFile("the book source", path, kBookSourceLimit, sourceText)) return false;
        const std::string& text = sourceText;
        std::vector<uint8_t> bytes;
        BookSourceError error;
        if (!compileBookSource(text, bytes, error)) {
            // A compile error is reported as path:line: message.
            fail(format("%s:%d: %s", path.c_str(), error.line, error.what.c_str()));
            return false;
        }
        input = BookInput::ofBytesSized(std::move(bytes));
    } else if (o.values.count("--book")) {
        const std::string path = o.value("--book");
        std::string text;
        if (!readInputFile("the book file", path, kBookFileTextBytes, text)) return false;
        const std::vector<uint8_t> bytes(text.begin(), text.end());
        // The file's bytes are checked before building. A file that fails keeps the book
        // untouched.
        const std::string problem = bookProblem(bytes);
        if (!problem.empty()) {
            fail(path + " is not a book: " + problem);
            return false;
        }
        input = BookInput::ofFile(path);
    } else {
        // With neither option the built-in book is used, and sourceText stays empty.
        buildProgramBook(book, report);
        return true;
    }
    book.build(input, report);
    return true;
}

namespace {

std::string pointList(const std::vector<Point>& points) {
    // Each point gets a leading space, so an empty list gives an empty string and "top list:"
    // prints bare.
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
    // The answers line names s.top[0], so it is printed only when the top list has one.
    if (!s.top.empty())
        std::printf("answers to %s: %zu:%s\n", pointText(s.top[0].x, s.top[0].y).c_str(),
                    s.answers.size(), pointList(s.answers).c_str());
    std::printf("longest line: %zu:%s\n", s.longestLine.size(), pointList(s.longestLine).c_str());
    std::printf("longest list: %d\n", s.longestList);
    return 0;
}

std::string statusLine(const AnswerStatus& s) {
    std::string line =
        format("%s %s (below it: %d proved, %d open", pointText(s.answer.x, s.answer.y).c_str(),
               answerProofName(s.proof), s.provedBelow, s.openBelow);
    // Tenths are split into seconds and one decimal. For example, 123 tenths prints "12.3 s".
    if (s.cpuKnown)
        line += format(", cpu %lld.%lld s", static_cast<long long>(s.cpuTenths / 10),
                       static_cast<long long>(s.cpuTenths % 10));
    return line + ")";
}

// What a saved `book verify` output says of each first answer: its lines
// "<POINT> answered, ..., uncovered U, S s" and "<POINT> not answered".
bool readVerified(const std::string& path, std::vector<std::pair<Point, VerifyStatus>>& statuses,
                  std::vector<std::string>& notes) {
    std::string text;
    if (!readInputFile("the book verify output", path, 1 << 24, text)) return false;
    for (const std::string& line : textLines(text)) {
        // %3s reads at most three characters, which fits with the terminator in four bytes.
        char point[4] = {};
        long long turns, replies, book, threats, uncovered;
        VerifyStatus status;
        if (std::sscanf(line.c_str(),
                        "%3s answered, White turns %lld, replies %lld: book %lld, threats %lld, "
                        "uncovered %lld",
                        point, &turns, &replies, &book, &threats, &uncovered) == 6)
            status = uncovered == 0 ? VerifyStatus::Proved : VerifyStatus::Open;
        else if (std::sscanf(line.c_str(), "%3s not answered", point) == 1 &&
                 line.find(" not answered") != std::string::npos)
            status = VerifyStatus::NotAnswered;
        else
            continue;
        std::vector<Point> p;
        std::string why;
        // A line whose point does not parse as one move inside the book's octant is skipped
        // without an error.
        if (!parseMoveList(point, p, why) || p.size() != 1 || !inBookOctant(p[0])) continue;
        statuses.push_back({p[0], status});
        notes.push_back(line);
    }
    // A file where no line matched either form is refused, rather than drawn empty.
    if (statuses.empty()) {
        fail(path + ": no first answer's figures of book verify");
        return false;
    }
    return true;
}

int printAnswers(const Book& book, const Position& pos) {
    const BookNode* answers = book.answers(pos);
    // The answers form a list linked through right. Each is printed with the size of the subtree
    // under it.
    for (const BookNode* a = answers; a; a = a->right)
        std::printf("%s %d\n", pointText(a->x, a->y).c_str(), bookTreeSize(a->child));
    const BookNode* choice = bookChoice(pos, answers, pos.turn);
    // With no choice the line reads "none".
    std::printf("choice: %s\n", choice ? pointText(choice->x, choice->y).c_str() : "none");
    return 0;
}

} // namespace

int cmdBook(const Options& o, Reporter& report) {
    // Conflicting options are refused before anything is read.
    if (o.has("--stats") && o.has("--moves")) return fail("give either --moves or --stats");
    if (o.has("--svg") && !o.has("--stats")) return fail("--svg draws the figures of --stats");
    if (o.has("--verified") && !o.has("--svg")) return fail("--verified FILE goes with --svg");
    std::string sourceText;
    std::vector<Point> moves;
    // The status set by loadPositionMoves becomes the exit code.
    if (int status; !loadPositionMoves(o, moves, status)) return status;
    Book book;
    if (!loadBook(o, book, sourceText, report)) return kExitBadInput;
    // Without --stats only the answers at the position after the moves are printed. The other
    // output options have already been refused.
    if (!o.has("--stats")) return printAnswers(book, positionAfter(moves));
    // The picture alone on standard output, the figures otherwise.
    const bool figures = o.value("--svg") != "-";
    // When the picture goes to standard output ("-"), the figures are left out so that only SVG is
    // printed.
    if (figures) printStats(book);
    const std::vector<Point> answers = bookStats(book.root()).answers;
    std::vector<AnswerStatus> statuses;
    BookFile file;
    if (o.has("--source")) {
        BookSourceError error;
        // Statuses need the source's parsed text. A source that fails to parse here simply gives
        // no statuses, and the same holds without --source.
        if (parseBookFile(sourceText, file, error)) statuses = answerStatuses(book, file, answers);
    }
    std::vector<std::string> notes;
    int64_t cpuTenths = 0;
    bool cpuKnown = false;
    for (const AnswerStatus& s : statuses) {
        notes.push_back(statusLine(s));
        cpuTenths += s.cpuTenths;
        // CPU times are summed in tenths. The total is shown if at least one answer knows its
        // time.
        cpuKnown = cpuKnown || s.cpuKnown;
    }
    if (figures) {
        for (const std::string& line : notes) std::printf("  %s\n", line.c_str());
        if (cpuKnown)
            std::printf("cpu: %lld.%lld s in all\n", static_cast<long long>(cpuTenths / 10),
                        static_cast<long long>(cpuTenths % 10));
        // file is filled only by a successful parse of --source. Otherwise it stays
        // default-constructed and is still passed here.
        for (const Line& l : disprovedPositions(file)) std::printf("disproved: %s\n", sourceMoves(l).c_str());
    }
    // Without --svg the figures printed above are the whole output.
    if (!o.has("--svg")) return 0;
    if (o.has("--verified")) {
        std::vector<std::pair<Point, VerifyStatus>> verified;
        std::vector<std::string> verifyNotes;
        if (!readVerified(o.value("--verified"), verified, verifyNotes)) return kExitBadInput;
        // A verify output replaces the source's statuses as the picture's data.
        return writePicture(o.value("--svg"), bookEighthPicture(verified, verifyNotes));
    }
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
    // Only the --fit compile sets cut, to the move count after which lines were cut. It stays 0
    // otherwise.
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
    // The source text is rebuilt from the loaded book's tree. Without --out it goes to standard
    // output unchanged.
    const std::string text = bookSourceText(book.root());
    if (!o.has("--out")) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    return writeOutputFile(o.value("--out"), text);
}

} // namespace zellmar
