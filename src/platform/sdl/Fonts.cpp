/*
 * Resolves a text to a face through the finder, then serves an open font for that face and size
 * from a bounded cache. Each hit or open stamps the entry with a rising counter, and the lowest
 * stamp is evicted when the cache is full. A returned pointer stays owned here, so a later Get may
 * evict it.
 */
#include "Fonts.h"

#include <algorithm>

#include "platform/base/ErrorLog.h"

namespace lockstep {

namespace {
// A size animation opens a font per step; keep only the recently used ones open.
constexpr size_t MaxOpen = 24;
}  // namespace

Fonts::Fonts(ErrorLog& errors) : _errors(errors) {
    _ready = TTF_Init() == 0;  // counted by SDL_ttf, so several owners may init it
    if (!_ready) ReportOnce("cannot start the font renderer: " + SdlError());
}

Fonts::~Fonts() {
    // Members are destroyed only after this body, which would be too late: fonts must go before
    // TTF_Quit.
    _open.clear();
    if (_ready) TTF_Quit();
}

TTF_Font* Fonts::Get(std::string_view text, bool bold, int pixelSize) {
    if (!_ready || pixelSize <= 0) return nullptr;
    const std::optional<FontFace> face = _finder.Find(text, bold);
    if (!face) {
        ReportOnce("no font found: fontconfig knows no scalable sans face");
        return nullptr;
    }
    const auto key = std::tuple{*face, pixelSize};
    auto found = _open.find(key);
    if (found == _open.end()) {
        FontPtr font(TTF_OpenFontIndex(face->File.c_str(), pixelSize, face->Index));
        if (!font) {
            ReportOnce("cannot open the font " + face->File + ": " + SdlError());
            return nullptr;
        }
        if (face->SyntheticBold) TTF_SetFontStyle(font.get(), TTF_STYLE_BOLD);
        // Evicting before the insert matters: the new entry starts at stamp 0 and would itself be
        // the minimum.
        if (_open.size() >= MaxOpen) {
            _open.erase(std::min_element(_open.begin(), _open.end(), [](auto& a, auto& b) {
                return a.second.lastUsed < b.second.lastUsed;
            }));
        }
        found = _open.emplace(key, Entry{std::move(font), 0}).first;
    }
    found->second.lastUsed = ++_uses;
    return found->second.font.get();
}

void Fonts::ReportOnce(const std::string& message) {
    // insert yields true only for a message not seen before, so differing texts are each reported.
    if (_reported.insert(message).second) _errors.Report(message);
}

}  // namespace lockstep
