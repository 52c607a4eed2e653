/*
 * Command-line front end for the program. A table gives each subcommand's help texts and accepted
 * options. main picks the subcommand named by the first one or two words. It sorts the remaining
 * words into flags, single values and word lists, then runs the subcommand's function with them
 * and a console reporter. Only the options an entry lists are accepted, plus --psq wherever
 * --moves is, and any other word ends the program before the command runs. Afterwards main checks
 * that standard output was really written and returns the command's status, or an output-failure
 * status when a successful command's output was lost.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/commands.h"
#include "cli/console_reporter.h"
#include "core/report.h"
#include "core/text_file.h"

using namespace zellmar;

namespace {

// Each entry gives, in the order main reads them, the name matched against the command line, the
// one-line summary for the general help, the usage text printed for --help, the options taking one
// value, the flag options, the function main runs, and optionally options taking a list of words;
// only book build has that last part, with --merge. A two-word name such as "book compile" is a
// verb of the one-word command before it and is found by joining the first two arguments with a
// blank. printHelp lists the commands in this order.
const Subcommand kSubcommands[] = {
    {"board",
     "show a position as a text diagram or an SVG picture",
     "usage: zellmar-cli board --moves M [--svg FILE]\n"
     "\n"
     "Shows the position as a diagram: columns A-O, rows f..1 as in the point\n"
     "texts, X for Black, O for White, the last move in brackets.\n"
     "--svg FILE draws it as an SVG picture into FILE instead (\"-\": standard\n"
     "output): grid, labels, numbered stones, the last move's number on an olive\n"
     "patch, a red ring round the stones of a five.\n",
     {"--moves", "--svg"},
     {},
     cmdBoard},
    {"analyse",
     "line analysis and point values of every point",
     "usage: zellmar-cli analyse --moves M [--forbid]\n"
     "\n"
     "Prints 450 lines, for x = 0..14, y = 0..14, Black then White:\n"
     "  <POINT> <black|white> gook=<code> K6=.. KL4=.. K4=.. K3=.. KS3=.. K2=.. value=<V> "
     "shape=<S>\n"
     "--forbid switches the forbidden-move rule for Black on.\n",
     {"--moves"},
     {"--forbid"},
     cmdAnalyse},
    {"wincheck",
     "does the side to move win by threats (VCF/VCT)?",
     "usage: zellmar-cli wincheck --moves M [--forbid]\n"
     "\n"
     "Runs the quiet win search for the side to move (threat depth 10, then 14)\n"
     "and prints \"win: <POINT>\" or \"win: none\".\n",
     {"--moves"},
     {"--forbid"},
     cmdWincheck},
    {"solve",
     "VCF/VCT solve of the side to move, as the menu command runs it",
     "usage: zellmar-cli solve --moves M [--time S] [--memory MB] [--forbid]\n"
     "\n"
     "Runs the VCF/VCT solve exactly as the window's command does (book and\n"
     "proof-number rungs included) and prints \"solution: <POINT>\" or\n"
     "\"solution: none\". --time S (default 60) stops the search after S seconds,\n"
     "as the STOP command would. The engine's log goes to stderr.\n"
     "--memory MB bounds the proof-number search's tree (default: a quarter of the\n"
     "machine's memory).\n",
     {"--moves", "--time", "--memory"},
     {"--forbid"},
     cmdSolve},
    {"move",
     "the computer's move for the side to move",
     "usage: zellmar-cli move --moves M [--time S] [--width W] [--memory MB]\n"
     "                        [--engine strong|classic] [--forbid]\n"
     "\n"
     "Chooses and plays the computer's move as in a game and prints\n"
     "\"move: <POINT> result: <r>\" (r: 5 five, 1 sure win, 0 move, -1 forbidden\n"
     "block). --time S is the search's time-out in seconds (1-300, default 60),\n"
     "--width W the search width (15-50, default 30). The engine's log and the\n"
     "search's progress lines go to stderr.\n"
     "--memory MB bounds the proof-number search's tree (default: a quarter of the\n"
     "machine's memory).\n"
     "--engine strong (the default) chooses with the strong engine: after the book,\n"
     "a five or the block of one, a win by threats of the prover's threat-space\n"
     "search, the classic win check, a defence against the opponent's threat win,\n"
     "then the classic ladder; --engine classic with the classic move policy alone.\n"
     "Under the forbidden-move rule the strong engine is the classic one.\n",
     {"--moves", "--time", "--width", "--memory", "--engine"},
     {"--forbid"},
     cmdMove},
    {"play",
     "play a game against the computer in the terminal",
     "usage: zellmar-cli play [--memory MB] [--engine strong|classic]\n"
     "\n"
     "The computer opens as Black on H8; you answer with points such as i9.\n"
     "Between moves: back, forward, go (the computer moves), solve (VCF/VCT\n"
     "solve), new, board, help, quit; stop interrupts the computer's thinking.\n"
     "--memory MB bounds the proof-number search's tree (default: a quarter of the\n"
     "machine's memory). --engine chooses the computer's engine as for move (see\n"
     "\"zellmar-cli move --help\"): strong, the default, or classic.\n",
     {"--memory", "--engine"},
     {},
     cmdPlay},
    {"match",
     "Zellmar against another pbrain engine",
     "usage: zellmar-cli match --engine \"<command>\" [--games N] [--time-per-move MS]\n"
     "                         [--openings FILE] [--swap] [--zellmar \"<command>\"]\n"
     "                         [--zellmar-engine strong|classic]\n"
     "\n"
     "Plays N games (default 2) between pbrain-zellmar and the engine started by\n"
     "the shell command line, alternating colours. Every move must arrive within\n"
     "MS milliseconds (default 1000); five or more in a row wins; a late, illegal\n"
     "or missing move, or a crash, loses the game. --openings FILE gives start\n"
     "positions, one move list per line (# starts a comment); with --swap each\n"
     "opening is played twice, once with each colour. Prints every game's moves\n"
     "and a last line \"zellmar W, opponent L, draws D\".\n"
     "--zellmar-engine chooses the engine of pbrain-zellmar (INFO engine): strong,\n"
     "its default, or classic.\n",
     {"--engine", "--games", "--time-per-move", "--openings", "--zellmar", "--zellmar-engine"},
     {"--swap"},
     cmdMatch},
    {"bench",
     "the search on a fixed set of positions, with a regression signature",
     "usage: zellmar-cli bench [--nodes N] [--prover | --engine classic|strong]\n"
     "\n"
     "Runs the win check and a proof-number search bounded by N tree nodes\n"
     "(default 1000) on a fixed set of openings, middle games, wins and defences.\n"
     "Prints one line per position and a last line\n"
     "  bench: <signature> nodes <N> time <ms> nps <n> evals/s <n>\n"
     "The signature is a checksum of every chosen point and node count: the same\n"
     "program gives the same signature on every run.\n"
     "--prover runs the prover instead, on openings of four to ten stones whose\n"
     "wins need quiet moves, one thread, N nodes a position (default 1000000),\n"
     "and ends with \"prover bench: <signature> nodes <N> time <ms> nps <n>\".\n"
     "--engine classic is the default; --engine strong chooses the strong engine's\n"
     "move on each position, its threat searches bounded by nodes alone and its\n"
     "classic ladder by N tree nodes, and ends with\n"
     "\"strong bench: <signature> nodes <N> tree <T> time <ms>\" (threat-search nodes,\n"
     "proof-number tree nodes).\n",
     {"--nodes", "--engine"},
     {"--prover"},
     cmdBench},
    {"prove",
     "does the side to move win by force? (the fast prover)",
     "usage: zellmar-cli prove --moves M [--time S | --nodes N] [--threads T] [--hash MB]\n"
     "                         [--attacker black|white] [--tree FILE]\n"
     "\n"
     "Searches for a forced win of the side to move (or of --attacker, whoever\n"
     "is to move) with the prover: a\n"
     "proof-number search over its moves, with a threat-space search (VCF and\n"
     "VCT) at each of them. Prints \"proved: <POINT>\" and \"line: ...\" (the\n"
     "winning move and the line against the hardest defence), \"disproved\" (no\n"
     "move wins), or \"open\" (the budget ran out first, or no win was found among\n"
     "the moves searched), then the figures: nodes, nodes a second, table use\n"
     "and time. --time S or --nodes N bound the search (none: until settled or\n"
     "Ctrl-C); --threads T searches with T threads sharing one table of MB\n"
     "megabytes (default 256); both are cut, with a note on stderr, to the\n"
     "machine's cores (at most 64) and to a quarter of its memory, each thread's\n"
     "own tables (about 5 MB) included. One thread with --nodes gives the same\n"
     "result on every run. --tree FILE writes the proof as book source, one line\n"
     "per leaf, or without a proof what was established, marked as \"book solve\"\n"
     "marks it. A progress line goes to stderr.\n"
     "With --attacker naming the side not to move, a proof has no move of the\n"
     "attacker's to name: it prints \"proved\" alone, and the line starts with the\n"
     "defender's hardest reply.\n",
     {"--moves", "--time", "--nodes", "--threads", "--hash", "--tree", "--attacker"},
     {},
     cmdProve},
    {"vct",
     "threat-space search alone: VCF/VCT of the side to move",
     "usage: zellmar-cli vct --moves M [--vcf] [--time S]\n"
     "\n"
     "Runs the prover's threat-space search for the side to move: wins by\n"
     "fours and open threes checked against every defence (--vcf: fours only).\n"
     "Prints \"win: <POINT>\" and \"line: ...\" (each defence the first the proof\n"
     "answers), or \"none\"; then the nodes searched. --time S ends the search\n"
     "after S seconds, checked inside it: then it claims no win and prints \"open\".\n",
     {"--moves", "--time"},
     {"--vcf"},
     cmdVct},
    {"book",
     "the opening book's answers to a position, or its figures",
     "usage: zellmar-cli book [--moves M] [--book FILE | --source FILE]\n"
     "       zellmar-cli book --stats [--book FILE | --source FILE] [--svg FILE]\n"
     "       zellmar-cli book compile|decompile|solve|build ... (see their --help)\n"
     "\n"
     "Looks the position up in the opening book, in all eight orientations of\n"
     "the board and in any order of the same moves, and prints the book's answers\n"
     "in list order, each with the number of book moves below it:\n"
     "  <POINT> <moves below>\n"
     "then \"choice: <POINT>\", the move the computer plays for the side to move\n"
     "(Black: the first answer; White: the answer with the most moves below it),\n"
     "or \"choice: none\" when the book has no answer.\n"
     "--stats prints the book's figures instead: moves, lists, the top list,\n"
     "White's answers to the first move, the longest line and the longest list.\n"
     "--book FILE uses a book file in the byte format instead of the built-in book,\n"
     "--source FILE a book source (compiled on the fly); with --stats a source\n"
     "also shows, for each answer to the first move, whether the searches\n"
     "recorded in it proved the position for Black.\n"
     "--svg FILE (with --stats) also draws the book's eighth of the board, where\n"
     "White's answers to H8 lie, as an SVG picture (\"-\": standard output), each\n"
     "answer coloured by what is proved after it; --verified FILE colours them\n"
     "instead by what \"book verify\" found below each (its output saved in\n"
     "FILE): proved (nothing uncovered), open, or not answered. With --source the\n"
     "figures also give the processor time of each answer's results (their\n"
     "cpu= markers) and list the disproved positions.\n",
     {"--moves", "--book", "--source", "--svg", "--verified"},
     {"--stats"},
     cmdBook},
    {"book compile",
     "compile a book source text into the book's byte format",
     "usage: zellmar-cli book compile --source FILE --out FILE [--fit]\n"
     "\n"
     "The source has one book line per text line, the moves from H8 on, e.g.\n"
     "  h8 i9 j10   # comment\n"
     "Lines that begin alike share those moves; a list keeps its moves in the\n"
     "order they first appear, and Black plays the first of its list. Every line\n"
     "starts with H8, never repeats a point and ends at a five; White's first\n"
     "answer lies in the eighth of the board from H9 and Hf out to the diagonal\n"
     "H8-Of (the orientations of the book cover the rest).\n"
     "--fit cuts the book's lines at the most moves whose book still fits the\n"
     "embedded book's buffer: the fallback compiled into the programs when the\n"
     "book itself ships as a file.\n",
     {"--source", "--out"},
     {"--fit"},
     cmdBookCompile},
    {"book decompile",
     "print a book as source text",
     "usage: zellmar-cli book decompile [--book FILE] [--out FILE]\n"
     "\n"
     "Writes the built-in book, or the book file in the byte format, as source\n"
     "text (see \"book compile --help\"): one line for each move without answers.\n",
     {"--book", "--out"},
     {},
     cmdBookDecompile},
    {"book solve",
     "one unit of book building: the prover's search from a position",
     "usage: zellmar-cli book solve --moves M (--nodes N | --time S) [--threads T]\n"
     "                              [--memory MB] [--classic]\n"
     "\n"
     "Runs the prover from the position, Black attacking, bounded by N nodes\n"
     "(the same result on every run, with one thread) or by S seconds, and prints\n"
     "what it established as book source. N nodes bound the search and the\n"
     "writing out of its proof together; S seconds bound the search, and the\n"
     "writing out gets what is left of them, at least S seconds more. What the\n"
     "writing out does not reach is left open:\n"
     "  # proved <moves> nodes=N tree=T lines=L      Black wins; then the proof:\n"
     "      at Black's turns the proving move, at White's turns every legal reply\n"
     "      after which the strong engine's threat search does not find Black's\n"
     "      win, down to positions where it does;\n"
     "  # unproved <moves> best=<POINT> proof=P disproof=D nodes=N tree=T\n"
     "      then the line with the best move found (best=none: no move ranked), or\n"
     "      the lines of a proof whose walk left positions open (they end with\n"
     "      White's move, for the next round of a build);\n"
     "  # disproved <moves> nodes=N tree=T             Black cannot win here.\n"
     "(time=S instead of nodes=N for a clock budget.) The moves must form a book\n"
     "line: from H8, White's first answer in the book's eighth of the board.\n"
     "--classic searches with the move policy's own proof-number search instead\n"
     "(its candidates at White's turns). The prover's table takes at most 1 GB;\n"
     "with each thread's own tables (about 5 MB) it stays within --memory MB\n"
     "(default: a quarter of the machine's memory), and threads beyond the\n"
     "cores or that bound are cut, with a note on stderr. The classic tree\n"
     "stops growing at 20 million nodes (about 1.5 GB) or at --memory MB.\n"
     "The engine's log goes to stderr.\n",
     {"--moves", "--nodes", "--time", "--threads", "--memory"},
     {"--classic"},
     cmdBookSolve},
    {"book build",
     "grow a book source with proof-number searches, or merge results into it",
     "usage: zellmar-cli book build --source FILE (--nodes N | --time S) [--jobs J]\n"
     "                              [--depth D] [--from M] [--memory MB] [--list]\n"
     "                              [--classic]\n"
     "       zellmar-cli book build --source FILE --merge RESULTS...\n"
     "\n"
     "Solves the frontier of the book source with \"book solve\", J processes at a\n"
     "time (default 1), and merges each result into FILE, which is rewritten\n"
     "atomically after every unit: an interrupted build resumes where it stopped.\n"
     "The frontier, fewest stones first, the near first answers (H9 I9 Ha Ia Ja)\n"
     "first and the rest by distance from H8, is every position of at most D\n"
     "stones (default 4) that \"book verify\" calls uncovered: each legal White\n"
     "reply the book does not answer and after which the threat search finds no\n"
     "win for Black; open results searched with a smaller budget of the same\n"
     "kind; and where a result stayed open with this budget, the positions after\n"
     "Black's other moves there (the prover's next 3 choices; a proof of one\n"
     "proves the position, and the others not yet started are left). Each result either proves the position (its proof\n"
     "tree joins the book) or adds the best move found, whose White replies the\n"
     "next round solves; a disproof is printed on stderr as \"disproved: <moves>\".\n"
     "A progress line on stderr shows the walk of the book, then units done,\n"
     "proved, unproved, elapsed time and an estimate.\n"
     "--from M keeps to the positions that begin with the moves M.\n"
     "--list prints the positions of the next round instead of solving them.\n"
     "--classic has each unit searched with the move policy's own proof-number\n"
     "search (\"book solve --classic\").\n"
     "--merge adds result files (\"book solve\" output, concatenated or not),\n"
     "e.g. from many machines, in the order given. Every result, a unit's too,\n"
     "is checked first: as many lines as its lines= says, and a\n"
     "proof's lines keeping the book's promise as \"book verify\" walks them; one\n"
     "that fails is an error and FILE stays as it was. Each merge takes the lock\n"
     "FILE.lock and reads FILE afresh, so that builds and merges of one source\n"
     "side by side keep every result.\n"
     "--memory MB is shared by the J processes (default: a quarter of the\n"
     "machine's memory).\n",
     {"--source", "--nodes", "--time", "--jobs", "--depth", "--from", "--memory"},
     {"--list", "--classic"},
     cmdBookBuild,
     {"--merge"}},
    {"book verify",
     "does the book keep Black's win against every White reply?",
     "usage: zellmar-cli book verify [--book FILE | --source FILE] [--answer POINT] [--jobs J]\n"
     "                               [--list] [--answers FILE] [--moves M]\n"
     "                               [--sample N --seed S]\n"
     "\n"
     "Walks every line of the book below each of White's first answers in the\n"
     "book's eighth (H9 .. Of; the orientations cover the rest), Black playing\n"
     "the book's choice, and tries at each of White's turns every legal reply: it\n"
     "is answered by the book, or the strong engine's threat search finds Black's\n"
     "win after it, or it is uncovered. Prints one line per first answer, with\n"
     "the seconds its walk took,\n"
     "  <POINT> answered, White turns T, replies R: book B, threats W, uncovered U, S s\n"
     "(or \"<POINT> not answered\"), and a total. --answer POINT walks one first\n"
     "answer, --jobs J walks J first answers at a time in processes of their own,\n"
     "--list prints each uncovered position as \"uncovered: <moves>\" as soon as\n"
     "it is found, before its first answer's line. A progress line goes to\n"
     "stderr. --answers FILE walks the first answers listed in FILE (points, \"#\"\n"
     "comments), --moves M the book below the position M instead.\n"
     "--sample N --seed S checks N White turns drawn at the seed from the turns of\n"
     "the first answers (or of M) in turn, each with every legal reply, and goes\n"
     "no further. The exit status is 1 when a reply is uncovered.\n",
     {"--book", "--source", "--answer", "--jobs", "--answers", "--moves", "--sample", "--seed"},
     {"--list"},
     cmdBookVerify},
    {"book playout",
     "does the strong engine win the games the book promises it?",
     "usage: zellmar-cli book playout [--book FILE | --source FILE] [--answers FILE | --moves M]\n"
     "                                [--proved FILE] [--seed S] [--time S] [--nodes N]\n"
     "                                [--jobs J] [--orientation T] [--baseline \"<command>\"]\n"
     "\n"
     "Plays games with the strong engine as Black, by the book and then by its\n"
     "own searches, from H8 and each of White's 224 first answers: against random\n"
     "legal White replies (a generator seeded by S and the start, default S 1) and\n"
     "against the baseline engine, driven as the match runner drives an engine\n"
     "(default: pbrain-baseline beside this program or in its tests/ folder). A\n"
     "game ends at a five or at the game's limit of 100 moves, a draw. One line\n"
     "a game:\n"
     "  <start> random|baseline: won in N moves; left the book at move K with a\n"
     "      threat win; 1.2 s\n"
     "(lost, drawn, or White failed after N moves; without a threat win, or ended\n"
     "in the book). A game not won is followed by its moves; where Black left the\n"
     "book without a threat win, by the position there turned into the book's\n"
     "eighth, \"uncovered: <moves>\". Then each opponent's figures and the\n"
     "total.\n"
     "--answers FILE plays from the first answers listed in FILE (points of the\n"
     "book's eighth), --moves M from the book line M, each in all eight\n"
     "orientations; Black is held to the promise there: the exit status is 1 when\n"
     "he does not win a game. --proved FILE holds the first answers it lists to\n"
     "it in a run over all 224.\n"
     "Black's threat searches keep to their node budgets and the classic ladder\n"
     "to N proof-number nodes a move (default 200), so that a game depends on\n"
     "the seed alone; a move still searching after --time S seconds (default 30,\n"
     "also the baseline's time a move) is stopped, and the total says so.\n"
     "--jobs J plays J starts at a time in processes of their own;\n"
     "--orientation T plays only the start turned by T (1-8, 1: as given).\n",
     {"--book", "--source", "--answers", "--moves", "--proved", "--seed", "--time", "--nodes",
      "--jobs", "--orientation", "--baseline"},
     {},
     cmdBookPlayout},
};

// Appended to the general help and to the --help of each command whose value options include
// --moves, since only those commands read a move list or, through --psq, a game record.
constexpr const char* kMovesHelp =
    "\n"
    "Move lists (--moves): points separated by blanks or commas, each a column\n"
    "letter a-o (any case) and a row, decimal 1-15 or the row character 1-9, a-f\n"
    "(\"h8 i9 J10\", \"h8,ia,j7\"). Stones alternate Black, White, from Black.\n"
    "\"--moves -\" reads the list from standard input. --psq FILE takes the position\n"
    "from a game record instead (Gomocup .psq, or a move list as text).\n"
    "A finished game (a five on the board) leaves nothing to analyse or search:\n"
    "every command but board answers the one line \"game over: Black has five\"\n"
    "(or White) with exit status 0.\n";

void printHelp() {
    std::printf("usage: zellmar-cli <command> [options]\n\nZellmar, Gomoku (15x15, free style) "
                "without a window.\n\ncommands:\n");
    for (const Subcommand& s : kSubcommands) std::printf("  %-16s %s\n", s.name, s.summary);
    std::printf("\n\"zellmar-cli <command> --help\" describes one command.\n%s", kMovesHelp);
}

// Linear search by exact, case-sensitive match of the whole name. Null means no match. main turns
// that into an error for the first word, but treats it as "no verb" for the second.
const Subcommand* findSubcommand(const std::string& name) {
    for (const Subcommand& s : kSubcommands)
        if (name == s.name) return &s;
    return nullptr;
}

// Exact membership test, used on the option lists of a Subcommand entry.
bool contains(const std::vector<std::string>& list, const std::string& s) {
    for (const auto& e : list)
        if (e == s) return true;
    return false;
}

} // namespace

// Every error in the command line returns through fail before any command runs, so a bad option
// never starts a long search.
int main(int argc, char** argv) {
    if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h") ||
        !std::strcmp(argv[1], "help")) {
        printHelp();
        // A bare "zellmar-cli" prints the help but fails with kExitBadInput, while an explicit
        // --help, -h or help succeeds with 0. Only the first argument is checked here; a --help
        // after a command is handled in the option loop.
        return argc < 2 ? kExitBadInput : 0;
    }
    const Subcommand* sub = findSubcommand(argv[1]);
    // The unknown name is passed through shortQuote before it goes into the message, and fail's
    // result becomes the exit status.
    if (!sub) return fail("unknown command " + shortQuote(argv[1]) + " (see zellmar-cli --help)");
    // A command may have verbs, written as a word after it: "book compile".
    int firstOption = 2;
    // A second word that does not start with '-' is tried as a verb. If "book" plus a blank plus
    // that word names no entry, sub stays the one-word command and the word is left for the option
    // loop, where it is rejected: "book foo" fails as an unknown option for book. "book --stats"
    // never looks for a verb. firstOption marks where options start: 2 after a command, 3 after a
    // verb.
    if (argc > 2 && argv[2][0] != '-') {
        if (const Subcommand* verb = findSubcommand(std::string(argv[1]) + " " + argv[2])) {
            sub = verb;
            firstOption = 3;
        }
    }

    // Flags, values and lists are keyed by the option exactly as typed, leading dashes included,
    // so a command looks up "--moves", not "moves".
    Options opts;
    // Words are taken strictly left to right and the first bad one ends the run: "analyse --bogus
    // --help" fails on --bogus and never prints the help.
    for (int i = firstOption; i < argc; ++i) {
        const std::string a = argv[i];
        // --help may stand anywhere among the options and stops parsing at once. The command does
        // not run even when every earlier option was valid, and the exit status is 0. The
        // move-list help is added only for commands that take --moves.
        if (a == "--help" || a == "-h") {
            std::printf("%s%s", sub->usage,
                        contains(sub->valueOptions, "--moves") ? kMovesHelp : "");
            return 0;
        }
        // A flag takes no following word; its presence in opts.flags is all a command can see.
        if (contains(sub->flagOptions, a)) {
            opts.flags.insert(a);
        } else if (contains(sub->listOptions, a)) {
            // Collects every following word up to the next one beginning with "--", so "--merge
            // a.txt b.txt --source f" gives --merge two files. A word with a single dash, such as
            // "-", still counts as a value. A repeated list option adds to the words already in
            // the same map entry instead of replacing them.
            auto& words = opts.lists[a];
            while (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0)
                words.push_back(argv[++i]);
            // Fails when the option is the last word or is followed directly by another "--"
            // option.
            if (words.empty()) return fail(a + " needs at least one value");
        } else if (contains(sub->valueOptions, a) ||
                   (a == "--psq" && contains(sub->valueOptions, "--moves"))) {
            // --psq is accepted as a value option by every command whose entry lists --moves,
            // though no entry names it. Its value is stored under "--psq" for the command to find.
            if (i + 1 >= argc) return fail(a + " needs a value");
            // The next word is taken whatever it looks like, so "--moves -" passes "-" on for
            // reading standard input. A repeated value option keeps only the last value given.
            opts.values[a] = argv[++i];
        } else {
            // The message names the command so that the user can ask that command's own --help.
            return fail("unknown option " + shortQuote(a) + " for " + sub->name +
                        " (see zellmar-cli " + sub->name + " --help)");
        }
    }

    // The reporter is created only after parsing has succeeded and lives until main returns, past
    // the output check below.
    ConsoleReporter console;
    // The status is held, not returned, so that the flush check still runs after the command
    // finishes.
    const int status = sub->run(opts, console);
    // Output that never arrived (a full disk, a closed pipe) is no success.
    errno = 0;
    // errno is cleared first so that the message reports fflush's own failure and not a code left
    // by the command. If an earlier write already failed, ferror still sees it, errno may be 0,
    // and "write error" is printed instead.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "error: cannot write the output: %s\n",
                     errno ? std::strerror(errno) : "write error");
        // A command that already failed keeps its own status; only a successful command's 0 is
        // replaced by kExitOutputFailed.
        return status != 0 ? status : kExitOutputFailed;
    }
    return status;
}
