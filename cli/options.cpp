#include "cli/options.h"

#include <cstdio>
#include <iostream>
#include <iterator>

#include "core/setup.h"

namespace zellmar {

std::string Options::value(const std::string& name, const std::string& fallback) const {
    auto it = values.find(name);
    return it == values.end() ? fallback : it->second;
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

bool loadPosition(const Options& o) {
    std::string text = o.value("--moves");
    if (text == "-") text.assign(std::istreambuf_iterator<char>(std::cin), {});
    std::vector<Point> moves;
    std::string error;
    if (!parseMoveList(text, moves, error)) {
        fail(error);
        return false;
    }
    setUpPosition(moves);
    return true;
}

} // namespace zellmar
