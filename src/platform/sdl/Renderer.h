// Draws a scene onto an SDL renderer: the canvas letterboxed into the output, the tree depth-first
// (a parent under its children, later siblings above), screen-group opacity multiplied down the
// tree, clipping nodes confining their children. Each frame's drawing calls are remembered by the
// pixels they can touch, so that the next frame can redraw only where a call changed.
#pragma once

#include <cstdint>
#include <vector>

#include "SpriteCache.h"
#include "TextCache.h"
#include "platform/sdl/Letterbox.h"

namespace lockstep {

class Scene;
class Node;
class Image;

class Renderer {
  public:
    // Around the canvas, a dark neutral that reads as "outside the game" on any monitor.
    static constexpr SDL_Color BarColor{0x1e, 0x1e, 0x1e, 0xff};

    Renderer(SDL_Renderer* renderer, SpriteAssets assets, ErrorLog& errors);

    // Draws the whole output of `width` x `height` pixels; presenting is the caller's.
    void Draw(const Scene& scene, int width, int height);
    // Redraws only the pixels where this frame differs from the last one drawn, for a target that
    // keeps its picture between frames; anything else (a new size, no last frame) draws in full.
    void DrawChanged(const Scene& scene, int width, int height);

  private:
    // One drawing call: the pixels it may touch and what it draws there.
    struct Call {
        SDL_Rect bounds;
        uint64_t key;
        bool operator==(const Call& other) const {
            return key == other.key && SDL_RectEquals(&bounds, &other.bounds);
        }
    };
    void Measure(const Scene& scene, int width, int height);
    void Paint(const Scene& scene, const SDL_Rect& area);
    void EndFrame();
    // Measuring: notes the call and says no. Drawing: says whether it reaches the clip at all.
    bool Reaches(SDL_Rect bounds, uint64_t key);
    void DrawTree(const Node& node, float alpha, const SDL_Rect& clip);
    void DrawImage(const Node& node, const Image& image, float alpha);
    void DrawLabel(const Node& node, const Label& label, float alpha);
    // `line`: the left edge, the width and the middle height (in y) of the label, in pixels.
    void DrawFieldText(const Label& label, const TextImage& text, SDL_Rect line, int pixelSize,
                       float opacity);
    SDL_Rect PixelRect(Vec2 center, Vec2 size) const;

    SDL_Renderer* _renderer;
    SpriteCache _sprites;
    TextCache _texts;
    Letterbox _box;
    bool _measuring = false;
    SDL_Rect _clip{};
    std::vector<Call> _calls;  // this frame's
    std::vector<Call> _shown;  // the picture's on the target
    int _shownWidth = 0;
    int _shownHeight = 0;
};

}  // namespace lockstep
