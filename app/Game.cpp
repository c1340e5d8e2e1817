#include "Game.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <thread>

#include "TitleScreen.h"
#include "platform/Engine.h"
#include "platform/Layout.h"
#include "platform/ScriptDriver.h"
#include "platform/SystemLanguage.h"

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

void SetUpScene(Engine& engine, const Layout& layout) {
    Scene& scene = engine.GetScene();
    layout.BuildScreens(scene.Root());
    if (Node* title = scene.Find("UITitle")) title->Add<TitleScreen>();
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
    if (!options.DataDir.empty()) std::filesystem::create_directories(options.DataDir);
    if (!options.Headless) {
        std::cerr << "lockstep: this build has no window yet; run it with --headless\n";
        return ExitFailure;
    }

    const Layout layout = Layout::Load(AssetDir() / "layout.json");
    Engine engine;
    engine.GetTrace().SetOutput(traceOut);
    const std::string lang = options.Lang.empty() ? SystemLanguage(std::getenv) : options.Lang;
    engine.GetTrace().Emit("start", {{"version", LOCKSTEP_VERSION},
                                     {"lang", lang},
                                     {"chinese", lang.find("Chinese") != std::string::npos},
                                     {"backend", "embedded"}});
    SetUpScene(engine, layout);

    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    bool first = true;
    auto runFrame = [&] {
        engine.Frame(first ? 0.0 : Clock::FixedStep);
        first = false;
        return !StopRequested;
    };
    runFrame();  // the launch frame, at game time 0
    if (script) {
        ScriptDriver driver(engine, *script, runFrame);
        driver.Run();
    } else {
        // Nothing drives the game: keep it going in real time until it is asked to stop.
        while (runFrame()) std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    engine.GetTrace().Emit("quit");
    return ExitOk;
}

}  // namespace lockstep
