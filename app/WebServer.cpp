/*
 * Fetches the page's settings in the background, stores the answer on disk and reports what is
 * read back from there, so a fresh answer and a remembered one take the same path. AskPageServer
 * sends its folder and callbacks through the fetch as a heap object; Answered takes that object
 * back, updates the stored copy and passes on what Kept loads from it.
 */
#include "WebServer.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

namespace lockstep {

namespace {

const char* const PageSettings = "config.json";
// A page whose server says nothing within this plays on what it was told last time.
constexpr unsigned long AnswerWithinMs = 5000;

// The address resolved against the page's own, as its links are.
// clang-format off
EM_JS(int, lockstep_page_address, (const char* address, char* whole, int size), {
    var url;
    try { url = new URL(UTF8ToString(address), document.baseURI); } catch (e) { return 0; }
    if (lengthBytesUTF8(url.href) >= size) return 0;
    stringToUTF8(url.href, whole, size);
    return 1;
});
// clang-format on

struct Asking {
    std::filesystem::path dataDir;
    std::function<void(std::optional<BackendSettings>)> ready;
    std::function<void(const std::string&)> failed;
};

std::optional<BackendSettings> Kept(const Asking& asking) {
    std::optional<BackendSettings> settings;
    try {
        settings = LoadBackendSettings({asking.dataDir});
    } catch (const BackendSettingsError& e) {
        asking.failed(e.what());
        return std::nullopt;
    }
    // Having no settings is not a failure: failed stays uncalled.
    if (!settings) return std::nullopt;
    char whole[2048];
    // The script refuses an address of 2048 bytes or more, so 2047 bytes and the closing zero just
    // fit.
    if (!lockstep_page_address(settings->Server.c_str(), whole, sizeof whole)) {
        asking.failed(std::string("the backend settings ") + PageSettings +
                      " name a server that is not an address");
        return std::nullopt;
    }
    settings->Server = whole;
    return settings;
}

// Handles success and error alike, and owns the Asking from here on, freeing it after the
// callbacks have run.
void Answered(emscripten_fetch_t* fetch) {
    std::unique_ptr<Asking> asking(static_cast<Asking*>(fetch->userData));
    const std::filesystem::path copy = asking->dataDir / BackendSettingsFile;
    // A 200 replaces the copy and a 404, say, deletes it; 0 means no HTTP answer came, so the copy
    // stays.
    if (fetch->status == 200) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // Kept reads it.
        std::ofstream(copy, std::ios::binary | std::ios::trunc)
            .write(fetch->data, static_cast<std::streamsize>(fetch->numBytes));
    } else if (fetch->status != 0) {
        // The page's server names none: the page is not one of a server's (any more).
        std::error_code ignored;
        std::filesystem::remove(copy, ignored);
    }
    // Closing frees the downloaded bytes, so it must follow the write.
    emscripten_fetch_close(fetch);
    asking->ready(Kept(*asking));
}

}  // namespace

void AskPageServer(const std::filesystem::path& dataDir,
                   std::function<void(std::optional<BackendSettings>)> ready,
                   std::function<void(const std::string&)> failed) {
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
    attr.timeoutMSecs = AnswerWithinMs;
    attr.onsuccess = Answered;
    attr.onerror = Answered;
    attr.userData = new Asking{dataDir, std::move(ready), std::move(failed)};
    emscripten_fetch(&attr, PageSettings);
}

}  // namespace lockstep
