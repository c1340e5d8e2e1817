// The browser has no fontconfig: the page brings its own faces under /fonts, a Latin sans and a
// Chinese face cut to the characters the game can show.
#include "FontFinder.h"

#include "Utf8.h"

namespace lockstep {

namespace {
constexpr const char* Latin = "/fonts/DejaVuSans.ttf";
constexpr const char* LatinBold = "/fonts/DejaVuSans-Bold.ttf";
// Regular only: a bold cut would double the download for a few titles.
constexpr const char* Chinese = "/fonts/NotoSansSC-Subset.otf";

// Past the Latin face's scripts: CJK punctuation, kana, Han, full-width forms.
bool NeedsChinese(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || c >= 0x20000;
}
}  // namespace

std::optional<FontFace> FontFinder::Find(std::string_view text, bool bold) {
    return Match(text, bold);
}

std::optional<FontFace> FontFinder::Match(std::string_view text, bool bold) const {
    for (const CodePoint& point : DecodeUtf8(text))
        if (NeedsChinese(point.value)) return FontFace{Chinese, 0, bold};
    return FontFace{bold ? LatinBold : Latin, 0, false};
}

}  // namespace lockstep
