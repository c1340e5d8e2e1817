// Lines of a --script file against a small live scene: every line is carried out or refused with
// the documented error. A script that would run past the frame budget is cut there, as if the
// window had been closed; how long a script may run is not the reader's to judge.
#include <nlohmann/json.hpp>
#include <sstream>

#include "FuzzSupport.h"
#include "platform/engine/Engine.h"
#include "platform/layout/Layout.h"
#include "platform/script/ScriptDriver.h"
#include "platform/widgets/RecyclingList.h"

namespace lockstep {
namespace {

// One screen with a widget for each command that needs one.
const char* const Screens = R"({
  "canvas": [750, 1334],
  "screens": [
    {"name": "Home", "stretch": true, "children": [
      {"name": "Play", "pos": [0, 400], "size": [200, 100], "widgets": [{"kind": "button"}]},
      {"name": "Volume", "pos": [0, 200], "size": [400, 40],
       "widgets": [{"kind": "slider", "min": 0, "max": 1, "value": 0.5, "fill": "Fill",
                    "handle": "Knob"}],
       "children": [{"name": "Fill"}, {"name": "Knob", "size": [40, 40]}]},
      {"name": "Name", "pos": [0, 0], "size": [400, 80],
       "widgets": [{"kind": "input", "text": "Typed", "placeholder": "Hint", "limit": 24}],
       "children": [{"name": "Typed", "widgets": [{"kind": "label"}]},
                    {"name": "Hint", "widgets": [{"kind": "label", "text": "Name"}]}]},
      {"name": "Levels", "pos": [0, -400], "size": [700, 300],
       "widgets": [{"kind": "scroll", "content": "Content"},
                   {"kind": "list", "row": "Row", "rowHeight": 80}],
       "children": [{"name": "Content"}]}
    ]}
  ],
  "templates": [
    {"name": "Row", "size": [700, 80], "children": [
      {"name": "Open", "size": [100, 60], "widgets": [{"kind": "button"}]}]}
  ]
})";

// Ten seconds of game time: enough for every command, short enough for thousands of runs.
constexpr int MaxFrames = 600;

}  // namespace
}  // namespace lockstep

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lockstep;
    static const Layout layout = Layout::Parse(nlohmann::json::parse(Screens));
    Engine engine;
    engine.Errors().Quiet = true;
    layout.BuildScreens(engine.GetScene().Root());
    engine.GetScene().Start();
    auto* list = engine.GetScene().Find("Home/Levels")->Get<RecyclingList>();
    list->Init([](Node&, int) {});
    list->Show(5);

    int frames = 0;
    std::istringstream script{std::string(fuzz::Text(data, size))};
    ScriptDriver driver(engine, script, [&] {
        if (++frames > MaxFrames) return false;
        engine.Frame(Clock::FixedStep);
        return true;
    });
    driver.TakeScreenshot = [](const std::string&) {};
    try {
        driver.Run();
    } catch (const ScriptError&) {
    }
    return 0;
}
