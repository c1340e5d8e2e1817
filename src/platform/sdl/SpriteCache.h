// Sprite textures of one renderer: each SVG rasterised at the pixel size it is drawn at (so it
// stays sharp at any window size), bitmaps scaled when drawn. A sprite that cannot be had is
// reported once and then drawn as nothing.
#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "SdlHandles.h"
#include "platform/sdl/SpriteAssets.h"

namespace lockstep {

class ErrorLog;

class SpriteCache {
  public:
    SpriteCache(SDL_Renderer* renderer, SpriteAssets assets, ErrorLog& errors);

    // The texture to draw in a `width` x `height` pixel rectangle, or null.
    SDL_Texture* Get(const std::string& name, int width, int height);
    // Lets go of textures unused for a while: the in-between sizes of a finished animation, the
    // sprites of a screen that has closed.
    void EndFrame();

  private:
    struct Source {
        std::string svg;    // the document, or
        SurfacePtr bitmap;  // the decoded picture
    };
    struct Key {
        std::string name;
        int width = 0;  // both 0 for a bitmap, which has one texture at its own size
        int height = 0;
        auto operator<=>(const Key&) const = default;
    };
    struct Entry {
        TexturePtr texture;
        uint64_t lastUsed = 0;
    };

    const Source* Load(const std::string& name);
    std::optional<Source> Read(const std::string& name);
    TexturePtr Make(const std::string& name, const Source& source, int width, int height);
    void Fail(const std::string& name, const std::string& message);

    SDL_Renderer* _renderer;
    SpriteAssets _assets;
    ErrorLog& _errors;
    std::map<std::string, std::optional<Source>> _sources;  // nothing: it failed, and was reported
    std::map<Key, Entry> _textures;
    uint64_t _frame = 0;
};

}  // namespace lockstep
