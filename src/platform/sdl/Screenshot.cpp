/*
 * Renders a scene into memory through Renderer on an SDL software renderer, and turns the
 * resulting pixels into a PNG file. Offscreen does the drawing for both public draw functions and
 * returns tightly packed rows of four bytes per pixel, the layout SavePng expects. SavePng encodes
 * into a MemorySink first and opens the file only once the whole PNG exists. A surface, renderer,
 * encoding or file write that fails ends in a std::runtime_error.
 */
#include "platform/sdl/Screenshot.h"

#include <SDL_image.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

#include "Renderer.h"

namespace lockstep {

namespace {
// With `change` null this is one full draw. Otherwise the scene is drawn, `change` alters it, and
// DrawChanged repaints over the first picture, so the result shows what a partial redraw leaves
// behind.
Pixels Offscreen(const Scene& scene, const SpriteAssets& assets, ErrorLog& errors,
                 const std::function<void()>* change, int width, int height) {
    SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!target) throw std::runtime_error("cannot make a picture to draw on: " + SdlError());
    // Needs no video subsystem, so it works with no display at all.
    RendererPtr software(SDL_CreateSoftwareRenderer(target.get()));
    if (!software) throw std::runtime_error("cannot make a software renderer: " + SdlError());
    {
        Renderer renderer(software.get(), assets, errors);
        renderer.Draw(scene, width, height);
        if (change) {
            (*change)();
            renderer.DrawChanged(scene, width, height);
        }
        // SDL batches drawing commands and nothing is presented here, so without the flush the
        // surface could be read before they have run.
        SDL_RenderFlush(software.get());
    }
    Pixels pixels{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    const auto* rows = static_cast<const uint8_t*>(target->pixels);
    // Row by row, because the surface's pitch may exceed width * 4 while Data has no gaps between
    // rows.
    for (int y = 0; y < height; ++y)
        std::memcpy(&pixels.Data[static_cast<size_t>(y) * width * 4], rows + y * target->pitch,
                    static_cast<size_t>(width) * 4);
    return pixels;
}
}  // namespace

Pixels DrawOffscreen(const Scene& scene, const SpriteAssets& assets, ErrorLog& errors, int width,
                     int height) {
    return Offscreen(scene, assets, errors, nullptr, width, height);
}

Pixels RedrawOffscreen(const Scene& scene, const SpriteAssets& assets, ErrorLog& errors,
                       const std::function<void()>& change, int width, int height) {
    return Offscreen(scene, assets, errors, &change, width, height);
}

namespace {
// SDL_image does not look at what its writes to a file return, so a full disk would give a cut
// picture and no error: the picture is made in memory, then written by a stream that tells.
struct MemorySink {
    std::vector<char> bytes;
    // Where the next write lands; a seek may put it before or beyond the end of `bytes`.
    size_t at = 0;

    static MemorySink& Of(SDL_RWops* rw) {
        return *static_cast<MemorySink*>(rw->hidden.unknown.data1);
    }
    static Sint64 Size(SDL_RWops* rw) { return static_cast<Sint64>(Of(rw).bytes.size()); }
    // Returns the new position, or -1 for one before the start. From 10, RW_SEEK_CUR with -4 gives
    // 6. Going past the end is allowed: the next Write fills the gap with zeros.
    static Sint64 Seek(SDL_RWops* rw, Sint64 offset, int whence) {
        MemorySink& sink = Of(rw);
        const Sint64 base = whence == RW_SEEK_SET   ? 0
                            : whence == RW_SEEK_CUR ? static_cast<Sint64>(sink.at)
                                                    : Size(rw);
        if (base + offset < 0) return SDL_SetError("seek before the start");
        sink.at = static_cast<size_t>(base + offset);
        return static_cast<Sint64>(sink.at);
    }
    static size_t Read(SDL_RWops*, void*, size_t, size_t) { return 0; }
    // Overwrites what lies at the position and grows the buffer only for the rest: with 100 bytes
    // and the position at 98, writing 8 resizes to 106. The result counts items, not bytes, as SDL
    // expects.
    static size_t Write(SDL_RWops* rw, const void* data, size_t size, size_t count) {
        MemorySink& sink = Of(rw);
        const size_t length = size * count;
        if (sink.bytes.size() < sink.at + length) sink.bytes.resize(sink.at + length);
        std::memcpy(sink.bytes.data() + sink.at, data, length);
        sink.at += length;
        return count;
    }
    // Nothing to release: EncodePng owns both the sink and the SDL_RWops.
    static int Close(SDL_RWops*) { return 0; }
};

// `file` only names the picture in error messages; nothing is written to it here.
std::vector<char> EncodePng(SDL_Surface* surface, const std::string& file) {
    MemorySink sink;
    std::unique_ptr<SDL_RWops, SdlDeleter<SDL_FreeRW>> rw(SDL_AllocRW());
    if (!rw) throw std::runtime_error("cannot prepare " + file + ": " + SdlError());
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &sink;
    rw->size = MemorySink::Size;
    rw->seek = MemorySink::Seek;
    rw->read = MemorySink::Read;
    rw->write = MemorySink::Write;
    rw->close = MemorySink::Close;
    // The 0 tells SDL_image not to close the stream, which `rw` frees itself.
    if (IMG_SavePNG_RW(surface, rw.get(), 0) != 0)
        throw std::runtime_error("cannot make the picture for " + file + ": " + SdlError());
    return std::move(sink.bytes);
}
}  // namespace

void SavePng(const Pixels& pixels, const std::string& file) {
    // The surface borrows the pixels instead of copying them, so `pixels` must outlive it and hold
    // Width * Height * 4 bytes. The cast only satisfies SDL's non-const parameter.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(pixels.Data.data()), pixels.Width, pixels.Height, 32, pixels.Width * 4,
        SDL_PIXELFORMAT_RGBA32));
    if (!surface) throw std::runtime_error("cannot prepare " + file + ": " + SdlError());
    const std::vector<char> png = EncodePng(surface.get(), file);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    // Closing flushes what is still buffered, so a full disk may show only now. The one check
    // below also catches a failed open or write.
    out.close();
    if (!out) {
        // Taken first, since the filesystem calls below may overwrite errno.
        const std::string reason = std::strerror(errno);
        // A cut picture would pass for the frame it failed to show.
        std::error_code ignored;
        // Only a regular file is removed, so a device given as the path stays. Errors here are
        // dropped in favour of the write's own.
        if (std::filesystem::is_regular_file(file, ignored)) std::filesystem::remove(file, ignored);
        throw std::runtime_error("cannot write " + file + ": " + reason);
    }
}

// Drawing comes first, so if it throws, an existing file is left untouched.
void SaveScreenshot(const Scene& scene, const SpriteAssets& assets, const std::string& file,
                    ErrorLog& errors, int width, int height) {
    SavePng(DrawOffscreen(scene, assets, errors, width, height), file);
}

}  // namespace lockstep
