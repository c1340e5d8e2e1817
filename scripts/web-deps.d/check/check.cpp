// Touches every library of the prefix once: SDL's core, an SVG rasterised by SDL2_image, text
// shaped and rendered by SDL2_ttf (freetype and harfbuzz), SDL2_mixer's decoders, an in-memory
// SQLite. In a browser it also opens a window, a renderer and the audio device.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <emscripten.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Prints the step that failed and the library's own reason, then returns 1, so a check can report
// and leave in one return statement. Every check returns 0 for success, and main ends with status
// 1 on the first nonzero result.
int fail(const char* what, const char* why) {
    std::printf("web-deps check: %s failed: %s\n", what, why);
    return 1;
}

const char svg[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'>"
    "<rect width='8' height='8' fill='#ff0000'/></svg>";

int checkSvg() {
    // sizeof also counts the array's terminating NUL, which is not part of the SVG text.
    SDL_RWops* stream = SDL_RWFromConstMem(svg, sizeof svg - 1);
    // The drawing is 8 x 8, so a width of 16 shows that the rasteriser scaled it to the size asked
    // for.
    SDL_Surface* image = IMG_LoadSizedSVG_RW(stream, 16, 16);
    // The loader leaves the stream open. Closing it before the result is examined releases it on
    // failure too.
    SDL_RWclose(stream);
    if (!image || image->w != 16) return fail("svg", IMG_GetError());
    SDL_FreeSurface(image);
    return 0;
}

int checkText() {
    TTF_Font* font = TTF_OpenFont("/font.ttf", 24);
    if (!font) return fail("font", TTF_GetError());
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Lockstep", SDL_Color{255, 255, 255, 255});
    if (!text || text->w < 24) return fail("text", TTF_GetError());
    SDL_FreeSurface(text);
    TTF_CloseFont(font);
    return 0;
}

int checkSqlite() {
    sqlite3* db = nullptr;
    int answer = 0;
    const char* sql = "create table t(x); insert into t values (42); select x from t;";
    // Runs once per result row, which here means once for the select. Values arrive as text, hence
    // atoi, and a nonzero return would abort sqlite3_exec.
    auto row = [](void* out, int, char** values, char**) {
        *static_cast<int*>(out) = std::atoi(values[0]);
        return 0;
    };
    if (sqlite3_open(":memory:", &db) != SQLITE_OK ||
        sqlite3_exec(db, sql, row, &answer, nullptr) != SQLITE_OK)
        return fail("sqlite", sqlite3_errmsg(db));
    sqlite3_close(db);
    return answer == 42 ? 0 : fail("sqlite", "wrong answer");
}

int checkBrowser() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0)
        return fail("video and audio", SDL_GetError());
    SDL_Window* window = SDL_CreateWindow("check", 0, 0, 64, 64, 0);
    // A failed window leaves the renderer null as well, so one test covers both.
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer) return fail("renderer", SDL_GetError());
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    if (Mix_OpenAudio(48000, AUDIO_S16SYS, 2, 1024) != 0) return fail("audio", Mix_GetError());
    Mix_CloseAudio();
    return 0;
}

}  // namespace

int main() {
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return fail("SDL", SDL_GetError());
    if (TTF_Init() != 0) return fail("ttf", TTF_GetError());
    // Mix_Init returns a mask of the decoders that are ready, so the OGG bit itself is tested.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) return fail("ogg", Mix_GetError());
    if (checkSvg() || checkText() || checkSqlite()) return 1;
    // Under Node there is no document, so the window and audio checks are skipped and the run can
    // still pass.
    const bool browser = emscripten_run_script_int("typeof document !== 'undefined'") != 0;
    if (browser && checkBrowser()) return 1;
    std::printf("web-deps check: ok (SDL %d.%d.%d, SQLite %s%s)\n", SDL_MAJOR_VERSION,
                SDL_MINOR_VERSION, SDL_PATCHLEVEL, sqlite3_libversion(),
                browser ? ", video and audio" : "");
    return 0;
}
