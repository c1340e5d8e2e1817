// lockstep in the browser: the page's one run of the game. The shell passes the command line
// (the browser's language, a trace on the console). The data folder is read back from the
// browser's storage before anything looks at it and written out after every frame that changed
// it; the page's server then says which server the game plays on, if any, and the browser calls
// every frame in, for as long as the tab is open.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "GameScene.h"
#include "Options.h"
#include "WebServer.h"
#include "game/core/GameStar.h"
#include "game/core/LanguageManager.h"
#include "game/core/Managers.h"
#include "game/core/UIManager.h"
#include "game/levels/UIHome.h"
#include "game/ui/UICommonTips.h"
#include "game/ui/UISplash.h"
#include "platform/backend/BackendSettings.h"
#include "platform/backend/TracedBackend.h"
#include "platform/backend/embedded/EmbeddedBackend.h"
#include "platform/backend/remote/RemoteBackend.h"
#include "platform/device/DataDir.h"
#include "platform/device/DeviceServices.h"
#include "platform/engine/Engine.h"
#include "platform/layout/Layout.h"
#include "platform/scene/ScreenGroup.h"
#include "platform/sdl/WebFrontend.h"

// web/storage.js
extern "C" {
void lockstep_mount_storage(const char* folder, void (*ready)(int kept));
void lockstep_keep_storage(const char* folder);
}

namespace lockstep {

namespace {
// Where the page's data package puts the assets, and the browser's storage the player's files.
const std::filesystem::path AssetFolder = "/assets";
const char* const DataFolder = "/data";

Options PageOptions;

std::map<std::string, std::filesystem::path> SoundFiles(const Layout& layout) {
    std::map<std::string, std::filesystem::path> files;
    for (const auto& [name, file] : layout.Sounds()) files[name] = AssetFolder / file;
    if (!layout.Music().empty()) files["Music"] = AssetFolder / layout.Music();
    return files;
}

// Told once the home screen is up, over nothing else: the progress of this visit is not kept. The
// other button reloads the page, which asks the browser for its storage again.
class StorageNotice {
  public:
    explicit StorageNotice(bool kept) : _due(!kept) {}

    void AfterFrame() {
        if (!_due) return;
        const Managers& managers = *Managers::Instance();
        const UIManager& ui = *managers.UIManager;
        if (Shown(ui.UISplash) || !Shown(ui.Home)) return;
        _due = false;
        const LanguageManager& texts = *managers.LanguageManager;
        using L = LanguageManager;
        managers.UIManager->CommonTips->Show(
            texts.GetText(L::No_Storage), texts.GetText(L::Play_Anyway), texts.GetText(L::Retry),
            false, nullptr, [] { emscripten_run_script("location.reload()"); });
    }

  private:
    static bool Shown(const UIScreen* screen) { return screen->ScreenGroup->Alpha > 0; }

    bool _due;
};

// Everything the run holds, in the order it is made; it lives as long as the page.
struct Page {
    Page(const Options& options, bool kept, const std::optional<BackendSettings>& remote)
        : notice(kept),
          layout(Layout::Load(AssetFolder / "layout.json")),
          sprites{AssetFolder, layout.Sprites()},
          dataDir(DataDir(DataFolder, std::getenv)) {
        engine.GetTrace().SetOutput(options.Trace == "-" ? &std::cout : nullptr);
        engine.App() = {LOCKSTEP_VERSION, options.Lang.empty() ? "English" : options.Lang};
        const std::string& lang = engine.App().Language;
        engine.GetTrace().Emit("start", {{"version", engine.App().Version},
                                         {"lang", lang},
                                         {"chinese", lang.find("Chinese") != std::string::npos},
                                         {"backend", remote ? "remote" : "embedded"}});
        device = std::make_unique<DeviceServices>(dataDir, options.DeviceId, engine.Errors());
        if (remote)
            store = std::make_unique<RemoteBackend>(*remote, engine.Tasks());
        else
            store = std::make_unique<EmbeddedBackend>(
                dataDir / EmbeddedBackend::FileName, engine.Tasks(),
                AssetFolder / "levels" / "catalogue.json", engine.Errors());
        client = std::make_unique<TracedBackend>(*store, engine.GetTrace());
        engine.Device = device.get();
        frontend = std::make_unique<WebFrontend>(engine, WindowOptions{sprites, dataDir},
                                                 SoundFiles(layout), [this] {
                                                     lockstep_keep_storage(DataFolder);
                                                     notice.AfterFrame();
                                                 });
        engine.Audio().SetDevice(&frontend->Speakers());
        engine.SetClipboard(frontend->SystemClipboard());
        BuildGameScene(engine, layout, client.get());
        engine.GetScene().Find("Managers")->Add<GameStar>(remote.value_or(BackendSettings{}));
    }

    StorageNotice notice;
    Layout layout;
    SpriteAssets sprites;
    std::filesystem::path dataDir;
    Engine engine;
    std::unique_ptr<DeviceServices> device;
    std::unique_ptr<Backend> store;
    std::unique_ptr<TracedBackend> client;
    std::unique_ptr<WebFrontend> frontend;
};

Page* ThePage = nullptr;

void Fail(const std::string& why) {
    std::cerr << "lockstep: " << why << '\n';
}

void StartGame(int kept) {
    AskPageServer(
        DataFolder,
        [kept](const std::optional<BackendSettings>& remote) {
            try {
                ThePage = new Page(PageOptions, kept != 0, remote);
                ThePage->frontend->Start();
            } catch (const std::exception& e) {
                Fail(e.what());
            }
        },
        Fail);
}
}  // namespace

}  // namespace lockstep

int main(int argc, char** argv) {
    using namespace lockstep;
    try {
        PageOptions = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const OptionsError& e) {
        std::cerr << "lockstep: " << e.what() << '\n';
        return 2;
    }
    RegisterGameKinds();
    // Keys go to the canvas, so the page around it keeps its own.
    setenv("SDL_EMSCRIPTEN_KEYBOARD_ELEMENT", "#canvas", 1);
    lockstep_mount_storage(DataFolder, StartGame);
    return 0;
}
