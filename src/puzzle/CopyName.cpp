#include "puzzle/CopyName.h"

#include <algorithm>

#include "puzzle/LevelRecord.h"

namespace lockstep {

namespace {

bool IsContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The first `characters` characters of UTF-8 text.
std::string FirstCharacters(const std::string& text, size_t characters) {
    size_t end = 0;
    for (size_t seen = 0; end < text.size(); ++end) {
        if (IsContinuation(text[end])) continue;
        if (seen++ == characters) break;
    }
    return text.substr(0, end);
}

}  // namespace

std::string CopyName(const std::string& name, const std::vector<std::string>& taken) {
    for (int number = 2;; ++number) {
        const std::string suffix = " " + std::to_string(number);
        // The space stays even where the name is cut, so the number reads as one.
        const std::string stem = FirstCharacters(name, MaxLevelNameLength - suffix.size());
        std::string copy = stem + suffix;
        if (std::ranges::find(taken, copy) == taken.end()) return copy;
    }
}

}  // namespace lockstep
