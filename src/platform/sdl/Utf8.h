// Code points of UTF-8 text, for font coverage and line breaking.
#pragma once

#include <string_view>
#include <vector>

namespace lockstep {

struct CodePoint {
    char32_t value;
    size_t offset;  // of its first byte
    size_t length;  // in bytes
};

// Malformed bytes come out one by one as U+FFFD, so every byte belongs to some code point.
std::vector<CodePoint> DecodeUtf8(std::string_view text);

}  // namespace lockstep
