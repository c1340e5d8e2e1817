/*
 * Turns a sprite name and a pixel size into a texture in two stages. The first reads the file once
 * per name and keeps the document or decoded picture; the second makes textures from it, which are
 * dropped once they go unused. A failure in either stage leaves an empty source under the name, so
 * later requests get null without another report. Get stamps each texture with the frame counter
 * that EndFrame advances, so ageing works only if EndFrame is called once a frame.
 */
#include "SpriteCache.h"

#include <SDL_image.h>

#include <fstream>
#include <sstream>

#include "SvgSize.h"
#include "platform/base/ErrorLog.h"

namespace lockstep {

namespace {
// Long enough that an animation does not rasterise its sprite again every time it runs.
constexpr uint64_t KeepFrames = 240;

bool EndsWith(const std::string& text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}
}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer, SpriteAssets assets, ErrorLog& errors)
    : _renderer(renderer), _assets(std::move(assets)), _errors(errors) {}

SDL_Texture* SpriteCache::Get(const std::string& name, int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    const Source* source = Load(name);
    if (!source) return nullptr;
    // An SVG asked for at 32 x 32 and then at 64 x 64 gets two textures; a bitmap serves both
    // sizes with one.
    Key key{name, source->bitmap ? 0 : width, source->bitmap ? 0 : height};
    auto found = _textures.find(key);
    if (found == _textures.end()) {
        // When Make fails it has already emptied the entry `source` points into, so `source` must
        // not be read after this call.
        TexturePtr texture = Make(name, *source, width, height);
        if (!texture) return nullptr;
        found = _textures.emplace(std::move(key), Entry{std::move(texture), _frame}).first;
    }
    found->second.lastUsed = _frame;
    return found->second.texture.get();
}

void SpriteCache::EndFrame() {
    ++_frame;
    // A texture last used in frame 10 survives while the counter is at most 250 and goes at 251.
    // Pointers handed out by Get may dangle after this.
    std::erase_if(_textures,
                  [&](const auto& item) { return item.second.lastUsed + KeepFrames < _frame; });
}

const SpriteCache::Source* SpriteCache::Load(const std::string& name) {
    auto found = _sources.find(name);
    // A failed read is stored as well, so the disk is tried once per name. Map nodes stay put when
    // others are added, which keeps the returned pointer good.
    if (found == _sources.end()) found = _sources.emplace(name, Read(name)).first;
    return found->second ? &*found->second : nullptr;
}

std::optional<SpriteCache::Source> SpriteCache::Read(const std::string& name) {
    std::filesystem::path file;
    if (auto listed = _assets.Files.find(name); listed != _assets.Files.end()) {
        file = _assets.Dir / listed->second;
    } else {
        file = _assets.Dir / "sprites" / (name + ".svg");
        if (!std::filesystem::exists(file)) file.replace_extension(".png");
    }
    if (!std::filesystem::exists(file)) {
        _errors.Report("sprite \"" + name + "\" not found: no " + file.string() +
                       (_assets.Files.count(name) ? "" : " nor its .svg"));
        return std::nullopt;
    }
    Source source;
    if (EndsWith(file.string(), ".svg")) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        source.svg = text.str();
        // A file that could not be opened leaves `in` failed; an empty one is caught by the
        // missing tag.
        if (!in || source.svg.find("<svg") == std::string::npos) {
            _errors.Report("sprite \"" + name + "\": " + file.string() + " is not an SVG document");
            return std::nullopt;
        }
    } else {
        source.bitmap.reset(IMG_Load(file.string().c_str()));
        if (!source.bitmap) {
            _errors.Report("sprite \"" + name + "\": cannot read " + file.string() + ": " +
                           SdlError());
            return std::nullopt;
        }
    }
    return source;
}

TexturePtr SpriteCache::Make(const std::string& name, const Source& source, int width, int height) {
    // Owns the pixels only in the SVG case, and is declared out here so that they outlive the
    // texture's creation below.
    SurfacePtr rasterised;
    const SDL_Surface* surface = source.bitmap.get();
    if (!surface) {
        const std::string sized = SizeSvg(source.svg, width, height);
        // The stream reads straight from `sized` without copying, so the string has to live until
        // the stream is closed.
        SDL_RWops* stream = SDL_RWFromConstMem(sized.data(), static_cast<int>(sized.size()));
        rasterised.reset(stream ? IMG_LoadSizedSVG_RW(stream, width, height) : nullptr);
        if (stream) SDL_RWclose(stream);
        if (!rasterised) {
            Fail(name, "cannot rasterise its SVG: " + SdlError());
            return nullptr;
        }
        surface = rasterised.get();
    }
    TexturePtr texture(SDL_CreateTextureFromSurface(_renderer, const_cast<SDL_Surface*>(surface)));
    if (!texture) {
        Fail(name, "cannot make a texture: " + SdlError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    // Smooth when a bitmap is scaled or any sprite turned; exact when drawn at its own size.
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    return texture;
}

void SpriteCache::Fail(const std::string& name, const std::string& message) {
    _errors.Report("sprite \"" + name + "\": " + message);
    // Turns the sprite off at every size, not just the one that failed, and destroys the Source
    // that Make's caller still refers to.
    _sources[name].reset();
}

}  // namespace lockstep
