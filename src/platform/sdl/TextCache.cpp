/*
 * Lays out a label's text as one texture and keeps it under the label's address. Get compares the
 * stored inputs with the label's current ones and calls Render only on a difference; Render breaks
 * or cuts the text into lines, draws each on its own surface, then copies them onto one page that
 * becomes the texture. EndFrame advances the frame counter that Get stamps on entries and drops
 * those left unused, so it belongs once in every frame.
 */
#include "TextCache.h"

#include <algorithm>
#include <vector>

#include "Ellipsis.h"
#include "LineBreak.h"
#include "platform/base/ErrorLog.h"

namespace lockstep {

namespace {
// A label hidden for a few seconds keeps its texture; one gone for longer makes it again.
constexpr uint64_t KeepFrames = 240;

// Keeps empty lines: "a\n\nb" gives "a", "" and "b". The result has at least one line, even for an
// empty text.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
        lines.push_back(text.substr(from, at - from));
    lines.push_back(text.substr(from));
    return lines;
}
}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, ErrorLog& errors)
    : _renderer(renderer), _errors(errors), _fonts(errors) {}

TextImage TextCache::Get(const Label& label, int pixelSize, int width) {
    // Zero means the feature is off, so a width of zero or less is raised to 1 to keep it on.
    // Wrapping wins when a label asks for both.
    const int wrap = label.Wrap ? std::max(width, 1) : 0;
    const int cut = label.Ellipsis && !label.Wrap ? std::max(width, 1) : 0;
    Entry& entry = _entries[&label];
    entry.lastUsed = _frame;
    if (entry.made && entry.text == label.GetText() && entry.size == pixelSize &&
        entry.wrap == wrap && entry.cut == cut && entry.bold == label.Bold &&
        entry.align == label.Align)
        return entry.image;
    entry.text = label.GetText();
    entry.size = pixelSize;
    entry.wrap = wrap;
    entry.cut = cut;
    entry.bold = label.Bold;
    entry.align = label.Align;
    // Set before rendering so that a failure is remembered too: a missing font is not tried again
    // on each frame, only when one of the inputs changes.
    entry.made = true;
    Render(entry);
    return entry.image;
}

void TextCache::EndFrame() {
    ++_frame;
    std::erase_if(_entries,
                  [&](const auto& item) { return item.second.lastUsed + KeepFrames < _frame; });
}

void TextCache::Render(Entry& entry) {
    // The image holds a bare pointer to this texture, so both are cleared together and each early
    // return below leaves nothing to draw.
    entry.texture.reset();
    entry.image = {};
    if (entry.text.empty()) return;
    TTF_Font* font = _fonts.Get(entry.text, entry.bold, entry.size);
    if (!font) return;

    auto measure = [font](const std::string& piece) {
        int width = 0;
        TTF_SizeUTF8(font, piece.c_str(), &width, nullptr);
        return width;
    };
    std::vector<std::string> lines =
        entry.wrap > 0 ? BreakLines(entry.text, entry.wrap, measure) : SplitLines(entry.text);
    if (entry.cut > 0)
        for (std::string& line : lines) line = CutWithEllipsis(line, entry.cut, measure);
    std::vector<SurfacePtr> rendered;
    int width = 0;
    for (const std::string& line : lines) {
        // A blank line gets a null surface instead of being skipped, so that indices still match
        // rows and the gap shows.
        rendered.emplace_back(line.empty() ? nullptr
                                           : TTF_RenderUTF8_Blended(font, line.c_str(),
                                                                    SDL_Color{255, 255, 255, 255}));
        if (rendered.back()) width = std::max(width, rendered.back()->w);
    }
    if (width == 0) return;  // only blank lines, or glyphs the font could not draw
    const int skip = TTF_FontLineSkip(font);
    // The last line needs its full height, not the skip: 3 lines with a skip of 20 and a height of
    // 18 make 58. A width above zero means there is a line, so the subtraction cannot wrap round.
    const int height = skip * static_cast<int>(lines.size() - 1) + TTF_FontHeight(font);

    SurfacePtr page(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!page) {
        _errors.Report("cannot lay out a text: " + SdlError());
        return;
    }
    SDL_FillRect(page.get(), nullptr, 0);
    for (size_t i = 0; i < rendered.size(); ++i) {
        SDL_Surface* line = rendered[i].get();
        if (!line) continue;
        int x = 0;
        // Lines are placed within the widest one, not the label's own width: a 60 pixel line on a
        // 100 pixel page starts at 20 when centred, at 40 when right-aligned.
        if (entry.align == TextAlign::Center) x = (width - line->w) / 2;
        if (entry.align == TextAlign::Right) x = width - line->w;
        SDL_Rect at{x, static_cast<int>(i) * skip, line->w, line->h};
        // Copy, not blend: lines do not overlap, and blending onto transparency would darken the
        // antialiased edges.
        SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(line, nullptr, page.get(), &at);
    }
    entry.texture.reset(SDL_CreateTextureFromSurface(_renderer, page.get()));
    if (!entry.texture) {
        _errors.Report("cannot make a text texture: " + SdlError());
        return;
    }
    SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
    entry.image = {entry.texture.get(), width, height};
}

}  // namespace lockstep
