/*
 * Splits UTF-8 text into code points with their byte offsets. DecodeOne judges the sequence at the
 * front of what remains, and DecodeUtf8 advances by the length it reports, which is at least 1
 * even for bad bytes, so the loop ends.
 */
#include "Utf8.h"

namespace lockstep {

namespace {
constexpr char32_t Replacement = 0xFFFD;

// The code point at the start of `text` and its length; {Replacement, 1} when malformed.
std::pair<char32_t, size_t> DecodeOne(std::string_view text) {
    // Needs a non-empty `text`; the loop in DecodeUtf8 sees to that.
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return {lead, 1};
    size_t length = 0;
    char32_t value = 0;
    char32_t least = 0;  // overlong forms are malformed
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, least = 0x10000;
    } else {
        return {Replacement, 1};
    }
    if (text.size() < length) return {Replacement, 1};
    for (size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) != 0x80) return {Replacement, 1};
        // Each continuation byte adds six bits: E4 BD A0 goes from 4 to 0x13D to 0x4F60.
        value = (value << 6) | (byte & 0x3F);
    }
    // Also refuses surrogates, which UTF-8 may not encode.
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return {Replacement, 1};
    return {value, length};
}
}  // namespace

std::vector<CodePoint> DecodeUtf8(std::string_view text) {
    std::vector<CodePoint> points;
    size_t offset = 0;
    while (offset < text.size()) {
        const auto [value, length] = DecodeOne(text.substr(offset));
        points.push_back({value, offset, length});
        offset += length;
    }
    return points;
}

}  // namespace lockstep
