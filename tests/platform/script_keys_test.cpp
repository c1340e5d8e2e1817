// The driver's `key` command: the names the game hears, with and without held modifiers.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/script/ScriptDriver.h"

namespace lockstep {
namespace {

// The game's side of one line: the key names it heard, or the driver's refusal.
struct Heard {
    std::vector<std::string> keys;
    std::string refusal;
};

// Plays one line on a fresh engine, so no key or held modifier carries over from another case. A
// refusal is returned as text beside whatever was heard before it.
Heard RunLine(const std::string& line) {
    Engine engine;
    engine.GetScene().Start();
    Heard heard;
    // Must stay in scope until the driver has run: a subscription that goes takes its listener
    // with it.
    const Subscription listening =
        engine.GetInput().AddKeyListener([&](const std::string& k) { heard.keys.push_back(k); });
    std::istringstream script(line + "\n");
    ScriptDriver driver(engine, script, [&] {
        engine.Frame(Clock::FixedStep);
        return true;
    });
    // SDL's spellings of the few keys these lines use.
    driver.PressedKeyName = [](const std::string& name) {
        // The lookup is exact, so "z" and "Z" need an entry each to give the same name.
        static const std::map<std::string, std::string> known{
            {"z", "Z"}, {"Z", "Z"}, {"Return", "Return"}, {"up", "Up"}, {"+", "+"}};
        const auto it = known.find(name);
        // An empty string tells the driver that there is no such key.
        return it == known.end() ? std::string{} : it->second;
    };
    try {
        driver.Run();
    } catch (const ScriptError& e) {
        heard.refusal = e.what();
    }
    return heard;
}

// Modifiers may come in any order or case, but Shift is named before Ctrl. Shift on its own leaves
// the name bare, so "Shift+up" is heard as "Up". In "Ctrl++" the second plus is the key itself.
TEST(ScriptKeys, ModifiersAreHeldInOneOrderOverAKeyAsSdlSpellsIt) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"key up", "Up"},
        {"key Ctrl+Z", "Ctrl+Z"},
        {"key ctrl+shift+z", "Shift+Ctrl+Z"},
        {"key Shift+Ctrl+Z", "Shift+Ctrl+Z"},
        {"key Alt+Return", "Alt+Return"},
        {"key Shift+up", "Up"},
        {"key Ctrl++", "Ctrl++"},
    };
    for (const auto& [line, name] : cases) {
        const Heard heard = RunLine(line);
        EXPECT_EQ(heard.refusal, "") << line;
        EXPECT_EQ(heard.keys, std::vector<std::string>{name}) << line;
    }
}

// Modifiers are split off before the lookup, so "Ctrl+Nope" blames only "Nope". With nothing after
// the plus, "Ctrl+" is taken whole as the key's name and fails.
TEST(ScriptKeys, AKeyNoKeyboardHasFailsItsLine) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"key Nope", "no key is called \"Nope\""},
        {"key Ctrl+Nope", "no key is called \"Nope\""},
        {"key Ctrl+", "no key is called \"Ctrl+\""},
        {"key Ctrl+Ctrl+Z", "Ctrl is held twice"},
    };
    for (const auto& [line, refusal] : cases) {
        const Heard heard = RunLine(line);
        // The number is 1 because each case is a script of its own.
        EXPECT_NE(heard.refusal.find("script line 1: " + refusal), std::string::npos)
            << line << ": " << heard.refusal;
        // A refused line must not have let a key through first.
        EXPECT_TRUE(heard.keys.empty()) << line;
    }
}

}  // namespace
}  // namespace lockstep
