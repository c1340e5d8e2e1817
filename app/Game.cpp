#include "Game.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <thread>

#include "GameScene.h"
#include "StartUp.h"
#include "core/PlayerData.h"
#include "platform/DataDir.h"
#include "platform/DeviceServices.h"
#include "platform/Engine.h"
#include "platform/Layout.h"
#include "platform/ScriptDriver.h"
#include "platform/SystemLanguage.h"
#include "platform/sdl/MixerAudio.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/Window.h"
#include "platform/sdl/WindowLoop.h"

namespace lockstep {

namespace {
std::atomic<bool> StopRequested{false};

void RequestStop(int) {
    StopRequested = true;
}

// Installed data first (next to the program, as `make install` lays it out), then the
// source tree the program was built from.
std::filesystem::path AssetDir() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const auto installed = exe.parent_path().parent_path() / "share" / "lockstep" / "assets";
        if (std::filesystem::exists(installed / "layout.json")) return installed;
    }
    return LOCKSTEP_ASSET_DIR;
}

// The stream behind "-" or a file name; the file stays open for the whole run.
std::ostream* OpenTrace(const std::string& name, std::unique_ptr<std::ofstream>& file) {
    if (name.empty()) return nullptr;
    if (name == "-") return &std::cout;
    file = std::make_unique<std::ofstream>(name, std::ios::trunc);
    if (!*file) throw OptionsError("cannot write the trace file " + name);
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

void SetUpScene(Engine& engine, const Layout& layout, const std::filesystem::path& assets) {
    BuildGameScene(engine, layout);
    engine.GetScene().Find("Managers")->Add<StartUp>(assets / "levels" / "catalogue.json");
}
}  // namespace

ExitStatus RunGame(const Options& options) {
    std::unique_ptr<std::ofstream> traceFile;
    std::ostream* traceOut = OpenTrace(options.Trace, traceFile);
    std::unique_ptr<std::ifstream> scriptFile;
    std::istream* script = nullptr;
    if (options.Script == "-") {
        script = &std::cin;
    } else if (!options.Script.empty()) {
        scriptFile = std::make_unique<std::ifstream>(options.Script);
        if (!*scriptFile) throw OptionsError("cannot read the script file " + options.Script);
        script = scriptFile.get();
    }

    const std::filesystem::path assets = AssetDir();
    RegisterGameKinds();
    const Layout layout = Layout::Load(assets / "layout.json");
    const SpriteAssets sprites{assets, layout.Sprites()};
    Engine engine;
    engine.GetTrace().SetOutput(traceOut);
    engine.App() = {LOCKSTEP_VERSION,
                    options.Lang.empty() ? SystemLanguage(std::getenv) : options.Lang};
    const std::string& lang = engine.App().Language;
    engine.GetTrace().Emit("start", {{"version", engine.App().Version},
                                     {"lang", lang},
                                     {"chinese", lang.find("Chinese") != std::string::npos},
                                     {"backend", "embedded"}});
    const std::filesystem::path dataDir = DataDir(options.DataDir, std::getenv);
    DeviceServices device(dataDir, options.DeviceId, engine.Errors());
    engine.Device = &device;
    PlayerData::Prefs = &device.Prefs;

    std::unique_ptr<Window> window;
    std::unique_ptr<WindowLoop> loop;
    std::unique_ptr<MixerAudio> speakers;
    if (!options.Headless) {
        window = std::make_unique<Window>(engine, WindowOptions{sprites, dataDir});
        speakers = std::make_unique<MixerAudio>(SoundFiles(assets, layout), engine.Errors());
        engine.Audio().SetDevice(speakers.get());
        // A script's waits count game time, so it gets steady frames; a player's game sleeps
        // whenever nothing moves.
        loop = std::make_unique<WindowLoop>(
            engine, *window, script ? WindowLoop::Pace::Steady : WindowLoop::Pace::SleepWhenIdle);
    }
    // The engine outlives the device services and the speakers; it must not reach them after.
    struct Detach {
        Engine& engine;
        ~Detach() {
            engine.Audio().SetDevice(nullptr);
            engine.Device = nullptr;
            PlayerData::Prefs = nullptr;
        }
    } detach{engine};
    SetUpScene(engine, layout, assets);

    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    bool first = true;
    auto runFrame = [&] {
        if (loop) return loop->RunFrame() && !StopRequested;
        engine.Frame(first ? 0.0 : Clock::FixedStep);
        first = false;
        return !StopRequested;
    };
    runFrame();  // the launch frame, at game time 0
    if (script) {
        ScriptDriver driver(engine, *script, runFrame);
        driver.TakeScreenshot = [&](const std::string& file) {
            if (window)
                window->SaveScreenshot(engine.GetScene(), file);
            else
                SaveScreenshot(engine.GetScene(), sprites, file, engine.Errors());
        };
        driver.Run();
    } else {
        // Nothing drives the game: keep it going in real time until it is asked to stop. A
        // window paces its own frames.
        while (runFrame())
            if (!loop) std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    engine.GetTrace().Emit("quit");
    return ExitOk;
}

}  // namespace lockstep
