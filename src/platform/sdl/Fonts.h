// Open SDL_ttf fonts by face and pixel size. A face that cannot be opened is reported once and
// its texts are drawn as nothing.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "FontFinder.h"
#include "SdlHandles.h"

namespace lockstep {

class ErrorLog;

class Fonts {
  public:
    explicit Fonts(ErrorLog& errors);
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // A font for the text at `pixelSize` pixels per em, or null.
    TTF_Font* Get(std::string_view text, bool bold, int pixelSize);

  private:
    struct Entry {
        FontPtr font;
        uint64_t lastUsed = 0;
    };
    void ReportOnce(const std::string& message);

    ErrorLog& _errors;
    bool _ready = false;
    FontFinder _finder;
    std::map<std::tuple<FontFace, int>, Entry> _open;
    std::set<std::string> _reported;
    uint64_t _uses = 0;
};

}  // namespace lockstep
