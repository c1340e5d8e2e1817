#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/scene/TextInput.h"
#include "platform/sdl/Window.h"

namespace lockstep {
namespace {

struct TypedText : TextInput {
    std::string text;
    void Insert(const std::string& utf8) override { text += utf8; }
    void Backspace() override {}
};

// A window on SDL's dummy display: no pixels anyone sees, but the same text input switch.
struct TextFocusFixture : ::testing::Test {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("text_focus_" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    Engine engine;
    TypedText* field = nullptr;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::filesystem::create_directories(dir);
        field = &engine.GetScene().Root().AddChild("Field").Add<TypedText>();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

// The loop sleeps in the event wait right after presenting, and that wait already turns key
// presses into events: text input must be on by then, or the first letter brings no text.
TEST_F(TextFocusFixture, TextInputIsOnBeforeTheLoopWaitsAfterTheFrameThatFocusedAField) {
    Window window(engine, {{}, dir});
    engine.Frame(0);
    window.Present(engine.GetScene());
    EXPECT_FALSE(window.TakesText());

    // What a dialog that opens does in its frame.
    engine.GetInput().SetFocus(field);
    engine.Frame(Clock::FixedStep);
    window.Present(engine.GetScene());
    EXPECT_TRUE(window.TakesText());

    engine.GetInput().SetFocus(nullptr);
    engine.Frame(Clock::FixedStep);
    window.Present(engine.GetScene());
    EXPECT_FALSE(window.TakesText());
}

}  // namespace
}  // namespace lockstep
