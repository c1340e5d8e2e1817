#include "Renderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <string_view>

#include "platform/scene/Scene.h"
#include "platform/scene/ScreenGroup.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Label.h"

namespace lockstep {

namespace {
constexpr float Degrees = 180.0f / 3.14159265358979f;

Uint8 Channel(float value) {
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

float Length(Vec2 v) {
    return std::hypot(v.x, v.y);
}

// Where a node's rectangle lands in pixels: centre, extent along its own axes, and the turn and
// mirroring that SDL applies (SDL turns clockwise with y down; the canvas counter-clockwise).
struct Placement {
    Vec2 center;
    Vec2 size;
    float angle = 0;
    bool mirrored = false;
    bool Turned() const { return std::abs(std::remainder(angle, 360.0f)) > 0.01f; }
};

Placement Place(const Node& node, const Letterbox& box) {
    const Affine m = node.LocalToWorld();
    const Vec2 size = node.RectSize();
    const Vec2 ex = m.ApplyVector({1, 0});
    const Vec2 ey = m.ApplyVector({0, 1});
    Placement p;
    p.center = box.ToPixels({m.tx, m.ty});
    p.size = {Length(ex) * size.x * box.Scale(), Length(ey) * size.y * box.Scale()};
    p.angle = -std::atan2(ex.y, ex.x) * Degrees;
    p.mirrored = ex.x * ey.y - ex.y * ey.x < 0;
    return p;
}

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect both{};
    if (!SDL_IntersectRect(&a, &b, &both)) return {};
    return both;
}

// An upright sprite rasterised for the pixels its edges round to, each edge on its own: sprites
// that meet in the canvas meet in pixels, with no seam and no overlap at any scale.
SDL_Rect EdgeSnapped(const Placement& p) {
    const int x0 = static_cast<int>(std::lround(p.center.x - p.size.x / 2));
    const int y0 = static_cast<int>(std::lround(p.center.y - p.size.y / 2));
    const int x1 = static_cast<int>(std::lround(p.center.x + p.size.x / 2));
    const int y1 = static_cast<int>(std::lround(p.center.y + p.size.y / 2));
    return {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
}

// A turned sprite keeps its rounded size about its centre, which is what it turns about.
SDL_Rect Centred(const Placement& p) {
    const int width = std::max(1, static_cast<int>(std::lround(p.size.x)));
    const int height = std::max(1, static_cast<int>(std::lround(p.size.y)));
    return {static_cast<int>(std::lround(p.center.x - static_cast<float>(width) / 2)),
            static_cast<int>(std::lround(p.center.y - static_cast<float>(height) / 2)), width,
            height};
}

uint64_t Mix(uint64_t hash, uint64_t value) {
    return (hash ^ value) * 0x100000001b3ull + (hash >> 29);
}

uint64_t Mix(uint64_t hash, float value) {
    return Mix(hash, static_cast<uint64_t>(std::bit_cast<uint32_t>(value)));
}

uint64_t Mix(uint64_t hash, int value) {
    return Mix(hash, static_cast<uint64_t>(static_cast<uint32_t>(value)));
}

uint64_t Mix(uint64_t hash, std::string_view text) {
    return Mix(hash, static_cast<uint64_t>(std::hash<std::string_view>{}(text)));
}

uint64_t Mix(uint64_t hash, const SDL_Rect& r) {
    return Mix(Mix(Mix(Mix(hash, r.x), r.y), r.w), r.h);
}

uint64_t Mix(uint64_t hash, Color c, float opacity) {
    return Mix(Mix(Mix(Mix(hash, c.r), c.g), c.b), opacity);
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect both{};
    SDL_UnionRect(&a, &b, &both);
    return both;
}

// What a rectangle turned by `angle` degrees about `pivot` (relative to its corner) may cover,
// whichever way the angle is meant.
SDL_Rect TurnedBounds(const SDL_Rect& r, SDL_FPoint pivot, float angle) {
    const float c = std::cos(angle / Degrees);
    const float s = std::abs(std::sin(angle / Degrees));
    const float px = static_cast<float>(r.x) + pivot.x;
    const float py = static_cast<float>(r.y) + pivot.y;
    float x0 = px, y0 = py, x1 = px, y1 = py;
    for (const float dx : {-pivot.x, static_cast<float>(r.w) - pivot.x})
        for (const float dy : {-pivot.y, static_cast<float>(r.h) - pivot.y})
            for (const float sign : {-1.0f, 1.0f}) {
                const float x = px + dx * c - dy * s * sign;
                const float y = py + dx * s * sign + dy * c;
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y),
                y1 = std::max(y1, y);
            }
    const int left = static_cast<int>(std::floor(x0)), top = static_cast<int>(std::floor(y0));
    return {left, top, static_cast<int>(std::ceil(x1)) - left + 1,
            static_cast<int>(std::ceil(y1)) - top + 1};
}

// Rectangles that overlap become their union, until none does: each is redrawn once.
std::vector<SDL_Rect> Merged(std::vector<SDL_Rect> rects) {
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j) {
            if (!SDL_HasIntersection(&rects[i], &rects[j])) continue;
            rects[i] = Union(rects[i], rects[j]);
            rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
            j = i;
        }
    return rects;
}

// The node's scale along y, which sizes its text.
float TextScale(const Node& node) {
    return Length(node.LocalToWorld().ApplyVector({0, 1}));
}
}  // namespace

Renderer::Renderer(SDL_Renderer* renderer, SpriteAssets assets, ErrorLog& errors)
    : _renderer(renderer),
      _sprites(renderer, std::move(assets), errors),
      _texts(renderer, errors) {}

void Renderer::Draw(const Scene& scene, int width, int height) {
    Measure(scene, width, height);
    Paint(scene, {0, 0, width, height});
    EndFrame();
}

void Renderer::DrawChanged(const Scene& scene, int width, int height) {
    const Letterbox before = _box;
    const bool sameFrame = width == _shownWidth && height == _shownHeight;
    Measure(scene, width, height);
    if (!sameFrame || _box.Scale() != before.Scale() || _box.Canvas().x != before.Canvas().x ||
        _box.Canvas().y != before.Canvas().y) {
        Paint(scene, {0, 0, width, height});
        EndFrame();
        return;
    }
    // A call that differs from the one in its place last time changes at most the pixels either
    // could touch; everywhere else both frames made the same calls, so the same pixels.
    std::vector<SDL_Rect> changed;
    const size_t common = std::min(_calls.size(), _shown.size());
    for (size_t i = 0; i < common; ++i)
        if (!(_calls[i] == _shown[i])) {
            changed.push_back(_calls[i].bounds);
            changed.push_back(_shown[i].bounds);
        }
    for (size_t i = common; i < _calls.size(); ++i) changed.push_back(_calls[i].bounds);
    for (size_t i = common; i < _shown.size(); ++i) changed.push_back(_shown[i].bounds);
    for (const SDL_Rect& area : Merged(std::move(changed))) Paint(scene, area);
    EndFrame();
}

void Renderer::Measure(const Scene& scene, int width, int height) {
    _box = Letterbox::Fit(width, height, scene);
    _shownWidth = width;
    _shownHeight = height;
    _calls.clear();
    _measuring = true;
    const SDL_Rect canvas = PixelRect({0, 0}, _box.Canvas());
    DrawTree(scene.Root(), 1, canvas);
    _measuring = false;
}

// Everything the frame shows inside `area`, and nothing outside it.
void Renderer::Paint(const Scene& scene, const SDL_Rect& area) {
    SDL_RenderSetClipRect(_renderer, &area);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, BarColor.r, BarColor.g, BarColor.b, BarColor.a);
    SDL_RenderFillRect(_renderer, &area);
    const SDL_Rect canvas = Intersect(PixelRect({0, 0}, _box.Canvas()), area);
    if (canvas.w > 0 && canvas.h > 0) {
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        SDL_RenderFillRect(_renderer, &canvas);
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
        // Nothing spills over the bars, whatever sticks out of the canvas.
        SDL_RenderSetClipRect(_renderer, &canvas);
        DrawTree(scene.Root(), 1, canvas);
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
}

void Renderer::EndFrame() {
    std::swap(_shown, _calls);
    _sprites.EndFrame();
    _texts.EndFrame();
}

bool Renderer::Reaches(SDL_Rect bounds, uint64_t key) {
    // A pixel of slack around every call, for SDL's rounding of scaled and turned copies.
    bounds = Intersect({bounds.x - 2, bounds.y - 2, bounds.w + 4, bounds.h + 4}, _clip);
    const bool reaches = bounds.w > 0 && bounds.h > 0;
    if (!_measuring) return reaches;
    if (reaches) _calls.push_back({bounds, Mix(key, _clip)});
    return false;
}

void Renderer::DrawTree(const Node& node, float alpha, const SDL_Rect& clip) {
    if (!node.ActiveSelf()) return;
    // The same factor the scene reports for the node (Scene::GroupAlpha), gathered on the way down.
    if (const auto* group = node.Get<ScreenGroup>()) alpha *= group->Alpha;
    if (alpha <= 0) return;
    _clip = clip;
    for (const auto& component : node.Components()) {
        if (!component->Enabled()) continue;
        if (const auto* image = dynamic_cast<const Image*>(component.get()))
            DrawImage(node, *image, alpha);
        else if (const auto* label = dynamic_cast<const Label*>(component.get()))
            DrawLabel(node, *label, alpha);
    }
    SDL_Rect inner = clip;
    if (node.Clip) {
        const Rect rect = node.WorldRect();
        inner = Intersect(clip, PixelRect(rect.center, rect.size));
        // An empty clip rectangle would switch SDL's clipping off rather than hide everything.
        if (inner.w <= 0 || inner.h <= 0) return;
        if (!_measuring) SDL_RenderSetClipRect(_renderer, &inner);
    }
    for (const auto& child : node.Children()) DrawTree(*child, alpha, inner);
    if (node.Clip && !_measuring) SDL_RenderSetClipRect(_renderer, &clip);
}

void Renderer::DrawImage(const Node& node, const Image& image, float alpha) {
    const Color tint = image.Tint;
    const float opacity = tint.a * alpha;
    if (opacity <= 0) return;
    const Placement p = Place(node, _box);
    if (p.size.x <= 0 || p.size.y <= 0) return;

    if (image.Sprite.empty()) {
        SDL_SetRenderDrawColor(_renderer, Channel(tint.r), Channel(tint.g), Channel(tint.b),
                               Channel(opacity));
        const uint64_t key = Mix(Mix(1, tint, opacity), p.angle);
        if (!p.Turned()) {
            const SDL_Rect rect = PixelRect(node.WorldRect().center, node.WorldRect().size);
            if (Reaches(rect, Mix(key, rect))) SDL_RenderFillRect(_renderer, &rect);
            return;
        }
        const Affine m = node.LocalToWorld();
        const Vec2 half = node.RectSize() * 0.5f;
        const SDL_Color color{Channel(tint.r), Channel(tint.g), Channel(tint.b), Channel(opacity)};
        SDL_Vertex corners[4];
        const Vec2 local[4] = {
            {-half.x, half.y}, {half.x, half.y}, {half.x, -half.y}, {-half.x, -half.y}};
        for (int i = 0; i < 4; ++i) {
            const Vec2 at = _box.ToPixels(m.Apply(local[i]));
            corners[i] = {{at.x, at.y}, color, {0, 0}};
        }
        float x0 = corners[0].position.x, x1 = x0, y0 = corners[0].position.y, y1 = y0;
        uint64_t turned = key;
        for (const SDL_Vertex& corner : corners) {
            x0 = std::min(x0, corner.position.x), x1 = std::max(x1, corner.position.x);
            y0 = std::min(y0, corner.position.y), y1 = std::max(y1, corner.position.y);
            turned = Mix(Mix(turned, corner.position.x), corner.position.y);
        }
        const int left = static_cast<int>(std::floor(x0)), top = static_cast<int>(std::floor(y0));
        const SDL_Rect bounds{left, top, static_cast<int>(std::ceil(x1)) - left + 1,
                              static_cast<int>(std::ceil(y1)) - top + 1};
        if (!Reaches(bounds, turned)) return;
        const int order[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(_renderer, nullptr, corners, 4, order, 6);
        return;
    }

    const bool upright = !p.Turned() && !p.mirrored;
    const SDL_Rect to = upright ? EdgeSnapped(p) : Centred(p);
    const SDL_Rect reach =
        upright ? to
                : TurnedBounds(to, {static_cast<float>(to.w) / 2, static_cast<float>(to.h) / 2},
                               p.angle);
    const uint64_t key =
        Mix(Mix(Mix(Mix(Mix(2, image.Sprite), to), tint, opacity), p.angle), p.mirrored ? 1 : 0);
    // Asked for while measuring too, so that sprites outside the redrawn parts stay cached.
    SDL_Texture* texture = _sprites.Get(image.Sprite, to.w, to.h);
    if (!texture || !Reaches(reach, key)) return;
    SDL_SetTextureColorMod(texture, Channel(tint.r), Channel(tint.g), Channel(tint.b));
    SDL_SetTextureAlphaMod(texture, Channel(opacity));
    if (upright) {
        SDL_RenderCopy(_renderer, texture, nullptr, &to);
        return;
    }
    SDL_RenderCopyEx(_renderer, texture, nullptr, &to, p.angle, nullptr,
                     p.mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
}

void Renderer::DrawLabel(const Node& node, const Label& label, float alpha) {
    const Color tint = label.Tint;
    const float opacity = tint.a * alpha;
    if (opacity <= 0 || (label.GetText().empty() && !label.Caret)) return;
    const Placement p = Place(node, _box);
    const int pixelSize =
        static_cast<int>(std::lround(label.FontSize * TextScale(node) * _box.Scale()));
    const int wrapWidth = static_cast<int>(std::lround(p.size.x));
    const TextImage text = _texts.Get(label, pixelSize, wrapWidth);
    const uint64_t key =
        Mix(Mix(Mix(Mix(Mix(Mix(Mix(3, label.GetText()), pixelSize), wrapWidth), tint, opacity),
                    static_cast<int>(label.Align)),
                (label.Wrap ? 1 : 0) | (label.Ellipsis ? 2 : 0) | (label.Bold ? 4 : 0) |
                    (label.KeepEnd ? 8 : 0) | (label.Caret ? 16 : 0)),
            p.angle);
    if (label.KeepEnd && !p.Turned()) {
        const SDL_Rect box{static_cast<int>(std::lround(p.center.x - p.size.x / 2)),
                           static_cast<int>(std::lround(p.center.y)),
                           static_cast<int>(std::lround(p.size.x)), 0};
        // The caret and the text stay on the line, as tall as the larger of them.
        const int half = std::max(text.Height, pixelSize) / 2 + 1;
        if (!Reaches({box.x, box.y - half, box.w, 2 * half}, Mix(key, box))) return;
        DrawFieldText(label, text, box, pixelSize, opacity);
        return;
    }
    if (!text.Texture) return;
    SDL_SetTextureColorMod(text.Texture, Channel(tint.r), Channel(tint.g), Channel(tint.b));
    SDL_SetTextureAlphaMod(text.Texture, Channel(opacity));

    float left = p.center.x - static_cast<float>(text.Width) / 2;
    if (label.Align == TextAlign::Left) left = p.center.x - p.size.x / 2;
    if (label.Align == TextAlign::Right)
        left = p.center.x + p.size.x / 2 - static_cast<float>(text.Width);
    const float top = p.center.y - static_cast<float>(text.Height) / 2;
    // Whole pixels: glyphs were rasterised for the pixel grid, and any resampling blurs them.
    const SDL_Rect to{static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)),
                      text.Width, text.Height};
    if (!p.Turned()) {
        if (Reaches(to, Mix(key, to))) SDL_RenderCopy(_renderer, text.Texture, nullptr, &to);
        return;
    }
    const SDL_Point pivot{static_cast<int>(std::lround(p.center.x)) - to.x,
                          static_cast<int>(std::lround(p.center.y)) - to.y};
    const SDL_Rect reach =
        TurnedBounds(to, {static_cast<float>(pivot.x), static_cast<float>(pivot.y)}, p.angle);
    if (!Reaches(reach, Mix(Mix(Mix(key, to), pivot.x), pivot.y))) return;
    SDL_RenderCopyEx(_renderer, text.Texture, nullptr, &to, p.angle, &pivot, SDL_FLIP_NONE);
}

// A text field's line, from the node's left edge: only as much of its end as fits beside the
// caret, so the letters being typed stay in view and nothing runs past the box.
void Renderer::DrawFieldText(const Label& label, const TextImage& text, SDL_Rect line,
                             int pixelSize, float opacity) {
    const Color tint = label.Tint;
    const int caretWidth = label.Caret ? std::max(2, pixelSize / 16) : 0;
    const int gap = label.Caret ? caretWidth : 0;
    const int shown = std::min(text.Width, std::max(0, line.w - caretWidth - gap));
    if (text.Texture && shown > 0) {
        SDL_SetTextureColorMod(text.Texture, Channel(tint.r), Channel(tint.g), Channel(tint.b));
        SDL_SetTextureAlphaMod(text.Texture, Channel(opacity));
        const SDL_Rect from{text.Width - shown, 0, shown, text.Height};
        const SDL_Rect to{line.x, line.y - text.Height / 2, shown, text.Height};
        SDL_RenderCopy(_renderer, text.Texture, &from, &to);
    }
    if (!label.Caret) return;
    SDL_SetRenderDrawColor(_renderer, Channel(tint.r), Channel(tint.g), Channel(tint.b),
                           Channel(opacity));
    const SDL_Rect caret{line.x + shown + gap, line.y - pixelSize / 2, caretWidth, pixelSize};
    SDL_RenderFillRect(_renderer, &caret);
}

// Edges rounded one by one, so rectangles that share an edge in the canvas share it in pixels.
SDL_Rect Renderer::PixelRect(Vec2 center, Vec2 size) const {
    const Vec2 topLeft = _box.ToPixels({center.x - size.x / 2, center.y + size.y / 2});
    const Vec2 bottomRight = _box.ToPixels({center.x + size.x / 2, center.y - size.y / 2});
    const int x0 = static_cast<int>(std::lround(topLeft.x));
    const int y0 = static_cast<int>(std::lround(topLeft.y));
    return {x0, y0, static_cast<int>(std::lround(bottomRight.x)) - x0,
            static_cast<int>(std::lround(bottomRight.y)) - y0};
}

}  // namespace lockstep
