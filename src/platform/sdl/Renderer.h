// Draws a scene onto an SDL renderer: the canvas letterboxed into the output, the tree depth-first
// (a parent under its children, later siblings above), screen-group opacity multiplied down the
// tree, clipping nodes confining their children.
#pragma once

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

  private:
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
};

}  // namespace lockstep
