// The remembered window size: written whole, read back, and a damaged file ignored with a report.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/Engine.h"
#include "platform/sdl/WindowState.h"

namespace lockstep {
namespace {

std::filesystem::path FreshDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const auto dir = std::filesystem::temp_directory_path() / "lockstep-sdl-tests" / info->name();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(WindowState, RoundTripsThroughTheFile) {
    Engine engine;
    const auto file = FreshDir() / WindowState::FileName;
    EXPECT_FALSE(WindowState::Load(file, engine.Errors()));
    WindowState{420, 747, true}.Save(file, engine.Errors());
    const auto loaded = WindowState::Load(file, engine.Errors());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Width, 420);
    EXPECT_EQ(loaded->Height, 747);
    EXPECT_TRUE(loaded->Fullscreen);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
    EXPECT_TRUE(engine.Errors().Messages().empty());
}

TEST(WindowState, DamagedFilesAreReportedAndIgnored) {
    Engine engine;
    engine.Errors().Quiet = true;
    const auto file = FreshDir() / WindowState::FileName;
    for (const char* text : {"{\"width\": 400", "[]", "{\"width\": -5, \"height\": 700}",
                             "{\"width\": \"wide\", \"height\": 700}"}) {
        std::ofstream(file) << text;
        EXPECT_FALSE(WindowState::Load(file, engine.Errors())) << text;
    }
    EXPECT_EQ(engine.Errors().Messages().size(), 4u);
}

}  // namespace
}  // namespace lockstep
