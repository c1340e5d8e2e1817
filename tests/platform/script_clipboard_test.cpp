// The driver's `clipboard` command: what a copy in another program leaves for the game to paste.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/script/ScriptDriver.h"

namespace lockstep {
namespace {

struct Pasted {
    std::string text;
    int64_t frames = 0;  // run by the lines
    std::string refusal;
};

// Plays the lines on a fresh engine. A ScriptError ends the run but is turned into the refusal, so
// the text and the frame count are filled in either way.
Pasted RunLines(const std::string& lines) {
    Engine engine;
    engine.GetScene().Start();
    std::istringstream script(lines);
    ScriptDriver driver(engine, script, [&] {
        engine.Frame(Clock::FixedStep);
        return true;
    });
    Pasted pasted;
    // Only the difference is meaningful: the clock numbers its first frame 0, so its value is not
    // a count of frames run.
    const int64_t before = engine.GetClock().Frame();
    try {
        driver.Run();
    } catch (const ScriptError& e) {
        pasted.refusal = e.what();
    }
    pasted.text = engine.GetClipboard().GetText();
    pasted.frames = engine.GetClock().Frame() - before;
    return pasted;
}

TEST(ScriptClipboard, TakesTheRestOfTheLineAndTheLastCopyWins) {
    // Blanks around the text are dropped while those inside it are kept, as the double space in
    // the second case shows.
    const struct {
        const char* lines;
        const char* text;
    } cases[] = {
        {"clipboard LS1-77000\n", "LS1-77000"},
        {"clipboard  two  words apart \n", "two  words apart"},
        {"clipboard first\nclipboard second\n", "second"},
    };
    for (const auto& c : cases) {
        const Pasted pasted = RunLines(c.lines);
        EXPECT_EQ(pasted.refusal, "") << c.lines;
        EXPECT_EQ(pasted.text, c.text) << c.lines;
        // A copy elsewhere takes no game time.
        EXPECT_EQ(pasted.frames, 0) << c.lines;
    }
}

TEST(ScriptClipboard, ALineWithoutTextIsRefused) {
    // Searches within the message, so whatever else the refusal says does not matter here.
    EXPECT_NE(RunLines("clipboard\n").refusal.find("usage: clipboard TEXT"), std::string::npos);
}

TEST(ScriptClipboard, TheSystemsClipboardTakesOverAndHandsBack) {
    Engine engine;
    MemoryClipboard system;
    // The engine gets a plain pointer to a local, so it does not own this clipboard.
    engine.SetClipboard(&system);
    engine.GetClipboard().SetText("shared");
    EXPECT_EQ(system.GetText(), "shared");
    engine.SetClipboard(nullptr);
    // Passing nullptr brings back the engine's own clipboard. It is empty because "shared" went to
    // the system's one alone.
    EXPECT_EQ(engine.GetClipboard().GetText(), "");
}

}  // namespace
}  // namespace lockstep
