#include "cli/options.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>

#include "core/game_files.h"
#include "core/setup.h"

namespace zellmar {

std::string Options::value(const std::string& name, const std::string& fallback) const {
    auto it = values.find(name);
    return it == values.end() ? fallback : it->second;
}

std::vector<std::string> Options::list(const std::string& name) const {
    auto it = lists.find(name);
    return it == lists.end() ? std::vector<std::string>{} : it->second;
}

int fail(const std::string& what) {
    std::fprintf(stderr, "error: %s\n", what.c_str());
    return kExitBadInput;
}

bool intOption(const Options& o, const std::string& name, int lo, int hi, int& out) {
    if (!o.values.count(name)) return true;
    const std::string text = o.value(name);
    size_t used = 0;
    long v = 0;
    try {
        v = std::stol(text, &used);
    } catch (...) {
        used = 0;
    }
    if (used == 0 || used != text.size() || v < lo || v > hi) {
        fail(name + " takes a whole number from " + std::to_string(lo) + " to " +
             std::to_string(hi) + ", not \"" + text + "\"");
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

bool readPositionMoves(const Options& o, std::vector<Point>& moves) {
    moves.clear();
    if (o.values.count("--psq")) {
        if (o.values.count("--moves")) {
            fail("give either --moves or --psq, not both");
            return false;
        }
        const std::string file = o.value("--psq");
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            fail("cannot read \"" + file + "\"");
            return false;
        }
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        GameFileError error;
        if (!readGameRecord(text, moves, error)) {
            fail(file + ":" + std::to_string(error.line) + ": " + error.what);
            return false;
        }
    } else {
        std::string text = o.value("--moves");
        if (text == "-") text.assign(std::istreambuf_iterator<char>(std::cin), {});
        std::string error;
        if (!parseMoveList(text, moves, error)) {
            fail(error);
            return false;
        }
    }
    return true;
}

bool loadPosition(const Options& o) {
    std::vector<Point> moves;
    if (!readPositionMoves(o, moves)) return false;
    setUpPosition(moves);
    return true;
}

} // namespace zellmar
