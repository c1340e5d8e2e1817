#include "FontFinder.h"

#include <fontconfig/fontconfig.h>

#include <memory>

#include "Utf8.h"

namespace lockstep {

namespace {
// Texts come and go (scores, names); bound the memory of matches made for them.
constexpr size_t MaxRemembered = 512;

template <auto Release>
struct FcDeleter {
    template <class T>
    void operator()(T* object) const {
        Release(object);
    }
};
using PatternPtr = std::unique_ptr<FcPattern, FcDeleter<FcPatternDestroy>>;
using CharSetPtr = std::unique_ptr<FcCharSet, FcDeleter<FcCharSetDestroy>>;

bool IsHan(char32_t c) {
    return (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}
}  // namespace

std::optional<FontFace> FontFinder::Find(std::string_view text, bool bold) {
    std::pair<bool, std::string> key{bold, std::string(text)};
    if (auto found = _found.find(key); found != _found.end()) return found->second;
    if (_found.size() >= MaxRemembered) _found.clear();
    return _found.emplace(std::move(key), Match(text, bold)).first->second;
}

std::optional<FontFace> FontFinder::Match(std::string_view text, bool bold) const {
    PatternPtr pattern(FcPatternCreate());
    CharSetPtr chars(FcCharSetCreate());
    if (!pattern || !chars) return std::nullopt;
    bool han = false;
    for (const CodePoint& point : DecodeUtf8(text)) {
        if (point.value < 0x20) continue;
        FcCharSetAddChar(chars.get(), point.value);
        han = han || IsHan(point.value);
    }
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    // Coverage outranks the family in fontconfig's scoring, so an English face is passed over
    // for one that has the text's Chinese characters.
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, chars.get());
    // The game speaks Simplified Chinese: prefer its glyph forms in a pan-CJK collection.
    if (han) FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());

    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* file = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch)
        return std::nullopt;
    FontFace face;
    face.File = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &face.Index);
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &weight);
    face.SyntheticBold = bold && weight < FC_WEIGHT_DEMIBOLD;
    return face;
}

}  // namespace lockstep
