// Plays a script of input commands against the running game, one line at a time:
//   wait S | frames N | swipe up|down|left|right | drag X1 Y1 X2 Y2 | click PATH
//   click-row LIST INDEX PATH | slide PATH VALUE | key [MOD+]NAME | wheel PATH NOTCHES | type TEXT
//   | clipboard TEXT | screenshot FILE | quit
// Coordinates are canvas units. Blank lines and lines starting with '#' are skipped.
#pragma once

#include <functional>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/scene/Math.h"

namespace lockstep {

class Engine;
class Node;

// A command that cannot be carried out; the message names the line.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ScriptDriver {
  public:
    // Runs one frame of the game (and draws it where there is a window); false once the game
    // should stop (its window was closed).
    using RunFrame = std::function<bool()>;
    // Draws the current frame to a PNG file; throws on failure.
    using Screenshot = std::function<void(const std::string& file)>;
    // The name a press of the key called `name` gives the game ("Up" for "up"), empty when no
    // key has that name.
    using KeyName = std::function<std::string(const std::string& name)>;

    ScriptDriver(Engine& engine, std::istream& script, RunFrame runFrame);

    Screenshot TakeScreenshot;
    KeyName PressedKeyName;

    // Carries out the script to its end or to `quit`. Returns false if the game stopped first.
    // Throws ScriptError for a command that cannot be carried out, std::runtime_error for a
    // screenshot that cannot be written.
    bool Run();

  private:
    using Args = std::vector<std::string>;
    struct Command {
        const char* name;
        const char* usage;
        size_t minArgs;
        size_t maxArgs;  // the last argument takes the rest of the line when more would follow
        bool (ScriptDriver::*run)(const Args&);
    };
    static const std::vector<Command> Commands;

    bool Frames(int count);
    bool Wait(const Args& args);
    bool FramesCommand(const Args& args);
    bool Swipe(const Args& args);
    bool DragCommand(const Args& args);
    bool Drag(Vec2 from, Vec2 to);
    bool Click(const Args& args);
    bool ClickRow(const Args& args);
    bool ClickNode(Node& node, const std::string& path);
    // The centre of the node, where a pointer reaches it; fails the line when hidden or covered.
    Vec2 PointerSpot(const Node& node, const std::string& path) const;
    bool Wheel(const Args& args);
    bool Slide(const Args& args);
    bool Key(const Args& args);
    bool Type(const Args& args);
    bool ClipboardCommand(const Args& args);
    bool ScreenshotCommand(const Args& args);
    bool Quit(const Args& args);

    Node& Resolve(const std::string& path) const;
    [[noreturn]] void Fail(const std::string& message) const;
    double Number(const std::string& text, const char* what, double min, double max) const;
    int WholeNumber(const std::string& text, const char* what, int max) const;

    Engine& _engine;
    std::istream& _script;
    RunFrame _runFrame;
    int _line = 0;
    bool _quit = false;
};

}  // namespace lockstep
