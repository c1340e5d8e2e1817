#include "LineBreak.h"

#include "Utf8.h"

namespace lockstep {

namespace {
constexpr size_t None = std::string_view::npos;

// Han, kana, Hangul and full-width forms: scripts written without spaces between words.
bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) ||
           (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}

// A line must not start with a closing mark or end with an opening one.
bool NoBreakBefore(char32_t c) {
    return std::u32string_view(U"，。、！？；：）」』】》〉…—～’”,.!?;:)]}%").find(c) != None;
}
bool NoBreakAfter(char32_t c) {
    return std::u32string_view(U"（「『【《〈‘“([{").find(c) != None;
}

// Byte offsets where a line may end, ascending, the paragraph's end last.
std::vector<size_t> Opportunities(const std::vector<CodePoint>& points, size_t end) {
    std::vector<size_t> breaks;
    for (size_t i = 1; i < points.size(); ++i) {
        const char32_t prev = points[i - 1].value, cur = points[i].value;
        if (IsSpace(cur)) continue;
        const bool afterSpace = IsSpace(prev);
        const bool betweenWide = !afterSpace && (IsWide(prev) || IsWide(cur)) &&
                                 !NoBreakBefore(cur) && !NoBreakAfter(prev);
        if (afterSpace || betweenWide) breaks.push_back(points[i].offset);
    }
    breaks.push_back(end);
    return breaks;
}

// Offsets into `text` past leading spaces, and before trailing ones.
size_t SkipSpaces(const std::vector<CodePoint>& points, size_t from) {
    for (const CodePoint& p : points)
        if (p.offset >= from && !IsSpace(p.value)) return p.offset;
    return points.empty() ? from : points.back().offset + points.back().length;
}
std::string Trimmed(std::string_view text, const std::vector<CodePoint>& points, size_t from,
                    size_t to) {
    for (auto p = points.rbegin(); p != points.rend(); ++p) {
        if (p->offset >= to || p->offset < from) continue;
        if (!IsSpace(p->value)) break;
        to = p->offset;
    }
    return std::string(text.substr(from, to - from));
}

// The end of the longest run of whole code points from `from` that fits, at least one.
size_t FitCodePoints(std::string_view text, const std::vector<CodePoint>& points, size_t from,
                     int maxWidth, const MeasureText& measure) {
    size_t end = None;
    for (const CodePoint& p : points) {
        if (p.offset < from) continue;
        const size_t next = p.offset + p.length;
        if (end != None && measure(std::string(text.substr(from, next - from))) > maxWidth) break;
        end = next;
    }
    return end;
}

void BreakParagraph(std::string_view text, int maxWidth, const MeasureText& measure,
                    std::vector<std::string>& lines) {
    const std::vector<CodePoint> points = DecodeUtf8(text);
    const std::vector<size_t> breaks = Opportunities(points, text.size());
    size_t start = SkipSpaces(points, 0);
    if (start >= text.size()) lines.emplace_back();  // a blank line keeps its place
    size_t k = 0;
    while (start < text.size()) {
        size_t end = None;
        for (; k < breaks.size(); ++k) {
            if (breaks[k] <= start) continue;
            if (measure(Trimmed(text, points, start, breaks[k])) > maxWidth) break;
            end = breaks[k];
        }
        if (end == None) end = FitCodePoints(text, points, start, maxWidth, measure);
        lines.push_back(Trimmed(text, points, start, end));
        start = SkipSpaces(points, end);
    }
}
}  // namespace

std::vector<std::string> BreakLines(std::string_view text, int maxWidth,
                                    const MeasureText& measure) {
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    size_t from = 0;
    while (true) {
        const size_t newline = text.find('\n', from);
        BreakParagraph(text.substr(from, newline == None ? None : newline - from), maxWidth,
                       measure, lines);
        if (newline == None) break;
        from = newline + 1;
    }
    return lines;
}

}  // namespace lockstep
