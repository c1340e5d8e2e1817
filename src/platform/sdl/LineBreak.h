// Greedy line breaking that works for Chinese as well as English: lines may break after spaces
// and between wide (CJK) characters, never before closing or after opening punctuation.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lockstep {

// The width of a piece of text, in pixels.
using MeasureText = std::function<int(const std::string&)>;

// Lines no wider than `maxWidth`, except where a single character is wider. '\n' always breaks;
// spaces at a break are dropped.
std::vector<std::string> BreakLines(std::string_view text, int maxWidth,
                                    const MeasureText& measure);

}  // namespace lockstep
