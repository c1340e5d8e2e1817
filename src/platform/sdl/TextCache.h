// Label textures of one renderer, white on transparent so that colour and fading are applied when
// drawing; made again only when the text, its pixel size, weight, wrapping, cutting or alignment
// changes.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Fonts.h"
#include "SdlHandles.h"
#include "platform/widgets/Label.h"

namespace lockstep {

class ErrorLog;

struct TextImage {
    SDL_Texture* Texture = nullptr;
    int Width = 0;
    int Height = 0;
};

class TextCache {
  public:
    TextCache(SDL_Renderer* renderer, ErrorLog& errors);

    // The label's text at `pixelSize` pixels per em, its lines no wider than `width` pixels when
    // the label wraps or cuts with an ellipsis; nothing to draw for an empty text or a missing
    // font.
    TextImage Get(const Label& label, int pixelSize, int width);
    void EndFrame();

  private:
    struct Entry {
        std::string text;
        int size = 0;
        int wrap = 0;
        int cut = 0;
        bool bold = false;
        TextAlign align = TextAlign::Center;
        bool made = false;  // even when there was nothing to draw
        TexturePtr texture;
        TextImage image;
        uint64_t lastUsed = 0;
    };
    void Render(Entry& entry);

    SDL_Renderer* _renderer;
    ErrorLog& _errors;
    Fonts _fonts;
    std::map<const Label*, Entry> _entries;
    uint64_t _frame = 0;
};

}  // namespace lockstep
