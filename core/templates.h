#pragma once

#include <cstdint>

// Cell templates of the line analysis, packed two bits a cell with the first
// (farthest backward) cell lowest: value = sum of cell_i * 4^i. These are
// Black's values; White's are exactly twice as large.
namespace zellmar {

constexpr int kTemplateCount = 27;

constexpr uint16_t kBlackTemplates[kTemplateCount] = {
    84,   336, 324, 276,                              // 0-3   live three  (6 cells)
    1365,                                             // 4     overline    (6 cells)
    340,  337, 325, 277, 85,                          // 5-9   four        (5 cells)
    341,                                              // 10    five        (5 cells)
    21,   84,  336, 324, 321, 81,  276, 261, 69, 273, // 11-20 sleeping three (5 cells)
    20,   80,  320, 68,  272, 260,                    // 21-26 live two    (6 cells)
};

constexpr int kOverline = 4;
constexpr int kFive = 10;

enum class TemplateGroup { LiveThree, Four, SleepingThree, LiveTwo };

constexpr int groupFirst(TemplateGroup g) {
    return g == TemplateGroup::LiveThree       ? 0
           : g == TemplateGroup::Four          ? 5
           : g == TemplateGroup::SleepingThree ? 11
                                               : 21;
}
constexpr int groupLast(TemplateGroup g) {
    return g == TemplateGroup::LiveThree       ? 3
           : g == TemplateGroup::Four          ? 9
           : g == TemplateGroup::SleepingThree ? 20
                                               : 26;
}

constexpr uint32_t templateValue(int k, int c) {
    return kBlackTemplates[k] * static_cast<uint32_t>(c);
}

} // namespace zellmar
