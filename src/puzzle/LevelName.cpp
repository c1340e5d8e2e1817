/*
 * Decides whether a code point may stand in a level name and turns UTF-8 bytes into the code
 * points to be asked about. The lookup is a binary search over a fixed table of ranges, whose
 * order is checked at compile time. Decoding is strict and all or nothing: one malformed sequence
 * yields no text at all, and it does not consult the table itself.
 */
#include "puzzle/LevelName.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

namespace lockstep {

namespace {
using Range = std::pair<char32_t, char32_t>;

// Letters, combining marks and decimal digits of the scripts people write names in, in
// ascending order. Each script's punctuation, currency and other symbols are left out, and so
// are the symbol, arrow, dingbat and emoji blocks. The server keeps the same table.
constexpr std::array Allowed = {
    Range{0x20, 0x20},     Range{0x2D, 0x2D},       Range{0x30, 0x39},     Range{0x41, 0x5A},
    Range{0x5F, 0x5F},     Range{0x61, 0x7A},       Range{0xAA, 0xAA},     Range{0xB5, 0xB5},
    Range{0xBA, 0xBA},     Range{0xC0, 0xD6},       Range{0xD8, 0xF6},     Range{0xF8, 0x2C1},
    Range{0x2C6, 0x2D1},   Range{0x2E0, 0x2E4},     Range{0x2EC, 0x2EC},   Range{0x2EE, 0x2EE},
    Range{0x300, 0x374},   Range{0x376, 0x377},     Range{0x37B, 0x37D},   Range{0x37F, 0x37F},
    Range{0x386, 0x386},   Range{0x388, 0x3F5},     Range{0x3F7, 0x481},   Range{0x483, 0x52F},
    Range{0x531, 0x556},   Range{0x560, 0x588},     Range{0x591, 0x5BD},   Range{0x5BF, 0x5BF},
    Range{0x5C1, 0x5C2},   Range{0x5C4, 0x5C5},     Range{0x5C7, 0x5C7},   Range{0x5D0, 0x5EA},
    Range{0x5EF, 0x5F2},   Range{0x610, 0x61A},     Range{0x620, 0x669},   Range{0x66E, 0x6D3},
    Range{0x6D5, 0x6DC},   Range{0x6DF, 0x6E8},     Range{0x6EA, 0x6FC},   Range{0x6FF, 0x6FF},
    Range{0x900, 0x963},   Range{0x966, 0x96F},     Range{0x971, 0x9F1},   Range{0x9FC, 0x9FC},
    Range{0xA01, 0xAEF},   Range{0xAF9, 0xB6F},     Range{0xB71, 0xBEF},   Range{0xC00, 0xC77},
    Range{0xC80, 0xCEF},   Range{0xD00, 0xD4E},     Range{0xD54, 0xD6F},   Range{0xD7A, 0xDF3},
    Range{0xE01, 0xE3A},   Range{0xE40, 0xE4E},     Range{0xE50, 0xE59},   Range{0xE81, 0xEDF},
    Range{0xF40, 0xFBC},   Range{0x1000, 0x1049},   Range{0x1050, 0x109D}, Range{0x10A0, 0x10FA},
    Range{0x10FC, 0x135A}, Range{0x1780, 0x17D3},   Range{0x17E0, 0x17E9}, Range{0x1E00, 0x1FBC},
    Range{0x1FBE, 0x1FBE}, Range{0x1FC2, 0x1FCC},   Range{0x1FD0, 0x1FDB}, Range{0x1FE0, 0x1FEC},
    Range{0x1FF2, 0x1FFC}, Range{0x2C00, 0x2CE4},   Range{0x2D00, 0x2D2D}, Range{0x3005, 0x3007},
    Range{0x3041, 0x3096}, Range{0x3099, 0x309A},   Range{0x309D, 0x309F}, Range{0x30A1, 0x30FA},
    Range{0x30FC, 0x30FF}, Range{0x3105, 0x312F},   Range{0x3131, 0x318E}, Range{0x31F0, 0x31FF},
    Range{0x3400, 0x4DBF}, Range{0x4E00, 0x9FFF},   Range{0xA000, 0xA48C}, Range{0xA640, 0xA66F},
    Range{0xA67F, 0xA69F}, Range{0xA722, 0xA788},   Range{0xA78B, 0xA7FF}, Range{0xAC00, 0xD7A3},
    Range{0xF900, 0xFAFF}, Range{0xFB00, 0xFB06},   Range{0xFB1D, 0xFB28}, Range{0xFB2A, 0xFB4F},
    Range{0xFE70, 0xFEFC}, Range{0xFF10, 0xFF19},   Range{0xFF21, 0xFF3A}, Range{0xFF41, 0xFF5A},
    Range{0xFF66, 0xFFDC}, Range{0x20000, 0x323AF},
};

// The binary search in IsLevelNameCharacter looks at a single range per character, which is right
// only while the ranges ascend without overlap. A range put in the wrong place stops the build
// here.
static_assert(std::ranges::adjacent_find(Allowed,
                                         [](const Range& a, const Range& b) {
                                             return a.first > a.second || a.second >= b.first;
                                         }) == Allowed.end(),
              "the ranges must be ordered and apart");
}  // namespace

// Finds the first range that starts beyond the point; the one before it is the only range that can
// hold it. For 0x42 that is 0x41 to 0x5A, which does; 0x5B lands on the same range but lies past
// its end. A point below 0x20 has no range before it.
bool IsLevelNameCharacter(char32_t point) {
    const auto* after = std::ranges::upper_bound(Allowed, point, {}, &Range::first);
    return after != Allowed.begin() && point <= std::prev(after)->second;
}

// Empty text decodes to an empty string, which is different from the nothing returned for
// malformed bytes.
std::optional<std::u32string> DecodeName(std::string_view utf8) {
    // The shortest form's smallest value for each length: an overlong form is malformed.
    constexpr std::array<char32_t, 5> Least = {0, 0, 0x80, 0x800, 0x10000};
    std::u32string points;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The high bits of the lead byte tell the sequence's length. A continuation byte (binary
        // 10xxxxxx) matches no case and gets 0, as do leads from 0xF8 up.
        const size_t length = lead < 0x80         ? 1
                              : lead >> 5 == 0x6  ? 2
                              : lead >> 4 == 0xE  ? 3
                              : lead >> 3 == 0x1E ? 4
                                                  : 0;
        // Checked before the inner loop, which then reads its length - 1 further bytes without a
        // bounds test.
        if (length == 0 || i + length > utf8.size()) return std::nullopt;
        // The shift leaves just the payload bits of the lead: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four.
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            // Each continuation adds six bits: for C3 A9 the lead gives 3, and 3 << 6 | 0x29 is
            // 0xE9.
            point = point << 6 | (next & 0x3F);
        }
        // Tested on the finished value, as the bytes alone can look well formed: C0 AF decodes to
        // 0x2F, below the 0x80 a two-byte form must reach. Four bytes can also encode values past
        // 0x10FFFF, the end of Unicode.
        if (point < Least[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return std::nullopt;
        points += point;
        i += length;
    }
    return points;
}

}  // namespace lockstep
