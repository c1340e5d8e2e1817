#include "Ellipsis.h"

#include <vector>

#include "Utf8.h"

namespace lockstep {

namespace {
constexpr std::string_view Mark = "\u2026";

std::string WithMark(std::string_view text, const std::vector<CodePoint>& points, size_t count) {
    size_t end = count == 0 ? 0 : points[count - 1].offset + points[count - 1].length;
    while (end > 0 && text[end - 1] == ' ') --end;
    return std::string(text.substr(0, end)) + std::string(Mark);
}
}  // namespace

std::string CutWithEllipsis(std::string_view text, int maxWidth, const MeasureText& measure) {
    const std::string whole(text);
    if (measure(whole) <= maxWidth) return whole;
    const std::vector<CodePoint> points = DecodeUtf8(text);
    // Wider with every code point kept, so the longest start that fits is found by halving: a
    // name of thousands of letters costs a dozen measurements, not thousands.
    size_t fits = 0;
    size_t tooWide = points.size();
    while (tooWide - fits > 1) {
        const size_t middle = fits + (tooWide - fits) / 2;
        if (measure(WithMark(text, points, middle)) <= maxWidth)
            fits = middle;
        else
            tooWide = middle;
    }
    return WithMark(text, points, fits);
}

}  // namespace lockstep
