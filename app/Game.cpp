#include "Game.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

#include "GameScene.h"
#include "StopSignal.h"
#include "game/core/GameStar.h"
#include "game/core/Managers.h"
#include "game/core/PlayerData.h"
#include "platform/backend/BackendSettings.h"
#include "platform/backend/TracedBackend.h"
#include "platform/backend/embedded/CatalogueCache.h"
#include "platform/backend/embedded/EmbeddedBackend.h"
#include "platform/backend/embedded/OfflineCache.h"
#include "platform/backend/remote/RemoteBackend.h"
#include "platform/base/ErrorLog.h"
#include "platform/base/Outcome.h"
#include "platform/device/DataDir.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/SystemLanguage.h"
#include "platform/engine/Engine.h"
#include "platform/layout/Layout.h"
#include "platform/script/ScriptDriver.h"
#include "platform/sdl/HeadlessFrontend.h"
#include "platform/sdl/KeyName.h"
#include "platform/sdl/WindowFrontend.h"

namespace lockstep {

namespace {
// The installed data folder next to the program, as `make install` lays it out; none when the
// program runs from its build tree.
std::optional<std::filesystem::path> InstallDir() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::nullopt;
    auto installed = exe.parent_path().parent_path() / "share" / "lockstep";
    if (!std::filesystem::exists(installed / "assets" / "layout.json")) return std::nullopt;
    return installed;
}

// Installed data first, then the source tree the program was built from.
std::filesystem::path AssetDir() {
    if (const auto installed = InstallDir()) return *installed / "assets";
    return LOCKSTEP_ASSET_DIR;
}

// The data folder's own settings win over the installation's.
std::vector<std::filesystem::path> SettingsFolders(const std::filesystem::path& dataDir) {
    std::vector<std::filesystem::path> folders{dataDir};
    if (const auto installed = InstallDir()) folders.push_back(*installed);
    return folders;
}

// The stream behind "-" or a file name; the file stays open for the whole run.
std::ostream* OpenTrace(const std::string& name, std::unique_ptr<std::ofstream>& file) {
    if (name.empty()) return nullptr;
    if (name == "-") return &std::cout;
    file = std::make_unique<std::ofstream>(name, std::ios::trunc);
    if (!*file)
        throw std::runtime_error("cannot write the trace file " + name + ": " +
                                 std::strerror(errno));
    return file.get();
}

// How a message names the file an option gave, or the standard stream behind "-".
std::string Named(const std::string& option, const std::string& what, const char* stream) {
    return option == "-" ? what + " on " + stream : what + " file " + option;
}

// The stream behind "-" or a file name. A folder opens as a stream that reads nothing, which
// would pass for an empty script.
std::istream* OpenScript(const std::string& name, std::unique_ptr<std::ifstream>& file) {
    if (name.empty()) return nullptr;
    if (name == "-") return &std::cin;
    std::error_code error;
    if (std::filesystem::is_directory(name, error))
        throw OptionsError("cannot read the script file " + name + ": it is a folder");
    file = std::make_unique<std::ifstream>(name);
    if (!*file) throw OptionsError("cannot read the script file " + name);
    return file.get();
}

// The layout's effects by their names, and the music under the name "Music".
std::map<std::string, std::filesystem::path> SoundFiles(const std::filesystem::path& assets,
                                                        const Layout& layout) {
    std::map<std::string, std::filesystem::path> files;
    for (const auto& [name, file] : layout.Sounds()) files[name] = assets / file;
    if (!layout.Music().empty()) files["Music"] = assets / layout.Music();
    return files;
}

// The player's own levels reach the backend when the editor is left or a test play starts; a
// window closed while painting would lose the paint. The same save runs on the way out.
Task<void> SaveOwnLevels(PlayerData& player, bool& done) {
    const Outcome<> saved = co_await Attempt(player.UpdateAllLevelData());
    done = true;
    if (!saved)
        throw std::runtime_error("the own levels could not be saved on leaving: " +
                                 MessageOf(saved.Error()));
}

// Runs frames until the save is done, for a few seconds at most: a backend that does not answer
// must not keep the game from closing.
void SaveOwnLevelsBeforeLeaving(Engine& engine) {
    PlayerData& player = *Managers::Instance()->PlayerData;
    if (!player.CurrentUser || player.EditorLevelDatas.empty()) return;
    constexpr auto Longest = std::chrono::seconds(3);
    bool done = false;
    engine.Spawn(SaveOwnLevels(player, done));
    const auto deadline = std::chrono::steady_clock::now() + Longest;
    while (!done && std::chrono::steady_clock::now() < deadline) {
        if (engine.Tasks().Outside() > 0 && !engine.Tasks().HasPosted())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        engine.Frame(Clock::FixedStep);
    }
    if (!done) engine.Errors().Report("the own levels were not saved on leaving: no answer");
}

// The settings file that LoadBackendSettings took: the first folder that holds one decides.
std::filesystem::path SettingsFile(const std::filesystem::path& dataDir) {
    for (const auto& folder : SettingsFolders(dataDir))
        if (std::filesystem::exists(folder / BackendSettingsFile))
            return folder / BackendSettingsFile;
    return dataDir / BackendSettingsFile;
}

// The server the settings name, or the embedded store without them. A refused server is named
// by its settings file only: the values themselves never reach a message.
std::unique_ptr<Backend> OpenBackend(const std::optional<BackendSettings>& remote,
                                     const std::filesystem::path& dataDir,
                                     const std::filesystem::path& assets, Engine& engine) {
    if (remote) {
        try {
            return std::make_unique<RemoteBackend>(*remote, engine.Tasks());
        } catch (const RefusedServer& e) {
            throw BackendSettingsError("the backend settings " + SettingsFile(dataDir).string() +
                                       " cannot be used: " + e.what());
        }
    }
    return std::make_unique<EmbeddedBackend>(dataDir / EmbeddedBackend::FileName, engine.Tasks(),
                                             assets / "levels" / "catalogue.json", engine.Errors());
}

void SetUpScene(Engine& engine, const Layout& layout, Backend& client,
                const BackendSettings& settings, CatalogueCopy* catalogue, OfflineCopy* offline) {
    BuildGameScene(engine, layout, &client);
    engine.GetScene().Find("Managers")->Add<GameStar>(settings, catalogue, offline);
}

// Beside the catalogue copy, which a launch without the server plays from: without one there is
// nothing to play offline, and every write goes straight to the server as it always did.
std::unique_ptr<OfflineCache> OpenOffline(const CatalogueCache* catalogue,
                                          const std::filesystem::path& dataDir, Engine& engine) {
    if (!catalogue) return nullptr;
    try {
        return std::make_unique<OfflineCache>(dataDir / CatalogueCache::FileName);
    } catch (const std::exception& e) {
        engine.Errors().Report(std::string("the device cannot keep play for outages: ") + e.what());
        return nullptr;
    }
}

// Only for a server: the embedded store is on the device already. Without its copy the game
// still plays, downloading everything as on a first launch.
std::unique_ptr<CatalogueCache> OpenCatalogue(bool remote, const std::filesystem::path& dataDir,
                                              Engine& engine) {
    if (!remote) return nullptr;
    try {
        return std::make_unique<CatalogueCache>(dataDir / CatalogueCache::FileName);
    } catch (const std::exception& e) {
        engine.Errors().Report(std::string("the device's copy of the levels is not used: ") +
                               e.what());
        return nullptr;
    }
}
}  // namespace

ExitStatus RunGame(const Options& options) {
    std::unique_ptr<std::ofstream> traceFile;
    std::ostream* traceOut = OpenTrace(options.Trace, traceFile);
    std::unique_ptr<std::ifstream> scriptFile;
    std::istream* script = OpenScript(options.Script, scriptFile);

    const std::filesystem::path assets = AssetDir();
    RegisterGameKinds();
    const Layout layout = Layout::Load(assets / "layout.json");
    const SpriteAssets sprites{assets, layout.Sprites()};
    Engine engine;
    engine.GetTrace().SetOutput(traceOut);
    engine.App() = {LOCKSTEP_VERSION,
                    options.Lang.empty() ? SystemLanguage(std::getenv) : options.Lang};
    const std::string& lang = engine.App().Language;
    const std::filesystem::path dataDir = DataDir(options.DataDir, std::getenv);
    const std::optional<BackendSettings> remote = LoadBackendSettings(SettingsFolders(dataDir));
    engine.GetTrace().Emit("start", {{"version", engine.App().Version},
                                     {"lang", lang},
                                     {"chinese", lang.find("Chinese") != std::string::npos},
                                     {"backend", remote ? "remote" : "embedded"}});
    DeviceServices device(dataDir, options.DeviceId, engine.Errors());
    const std::unique_ptr<Backend> store = OpenBackend(remote, dataDir, assets, engine);
    TracedBackend client(*store, engine.GetTrace());
    engine.Device = &device;

    // The one place that asks whether the run is headless.
    std::unique_ptr<Frontend> frontend;
    if (options.Headless) {
        auto headless =
            std::make_unique<HeadlessFrontend>(engine, sprites, StopSignal::Requested());
        if (options.Window) headless->SetOutput(options.Window->Width, options.Window->Height);
        frontend = std::move(headless);
    } else {
        // A script's waits count game time, so it gets steady frames; a player's game sleeps
        // whenever nothing moves.
        frontend = std::make_unique<WindowFrontend>(
            engine,
            WindowOptions{sprites, dataDir,
                          options.Window ? std::optional<std::pair<int, int>>(std::pair{
                                               options.Window->Width, options.Window->Height})
                                         : std::nullopt},
            SoundFiles(assets, layout),
            script ? WindowLoop::Pace::Steady : WindowLoop::Pace::SleepWhenIdle);
    }
    engine.Audio().SetDevice(&frontend->Speakers());
    engine.SetClipboard(frontend->SystemClipboard());
    // The engine outlives the device services and the speakers; it must not reach them after.
    struct Detach {
        Engine& engine;
        ~Detach() {
            engine.Audio().SetDevice(nullptr);
            engine.SetClipboard(nullptr);
            engine.Device = nullptr;
        }
    } detach{engine};
    const std::unique_ptr<CatalogueCache> catalogue =
        OpenCatalogue(remote.has_value(), dataDir, engine);
    const std::unique_ptr<OfflineCache> offline = OpenOffline(catalogue.get(), dataDir, engine);
    SetUpScene(engine, layout, client, remote.value_or(BackendSettings{}), catalogue.get(),
               offline.get());

    // A headless run looks at the request between its frames; a window may be asleep in its wait.
    const StopSignal stop(options.Headless ? std::function<void()>([] {}) : Window::Wake);
    auto runFrame = [&] { return frontend->RunFrame() && !StopSignal::Requested(); };
    runFrame();  // the launch frame, at game time 0
    if (script) {
        ScriptDriver driver(engine, *script, runFrame);
        driver.TakeScreenshot = [&](const std::string& file) { frontend->SaveScreenshot(file); };
        driver.PressedKeyName = PressedKeyName;
        driver.Run();
    } else {
        // Nothing drives the game: keep it going in real time until it is asked to stop.
        while (runFrame()) frontend->Rest();
    }
    SaveOwnLevelsBeforeLeaving(engine);
    engine.GetTrace().Emit("quit");
    // Told only now, so that the run and its save on leaving are the same as with a good file.
    if (script && script->bad())
        throw std::runtime_error(
            "cannot read " + Named(options.Script, "the script", "standard input") + " to its end");
    if (engine.GetTrace().Failed())
        throw std::runtime_error(
            "cannot write " + Named(options.Trace, "the trace", "standard output") + " to its end");
    return ExitOk;
}

}  // namespace lockstep
