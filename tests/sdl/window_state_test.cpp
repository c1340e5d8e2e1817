// The remembered window size: written whole, read back, and a damaged file ignored with a report.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/sdl/WindowState.h"

namespace lockstep {
namespace {

// Saves and loads the window state through real files in a temporary folder. FreshDir gives the
// running test an emptied folder named after it, so it must be called from inside a test. Each
// Load is judged by whether it gives a state and by the messages left in the engine's error log.
// Tests that expect reports set Quiet and count the messages, so a planted file should give Load
// just one thing to report.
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
    // With no file yet, Load gives nothing and, as the last check of this test shows, reports
    // nothing.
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
    for (const char* text :
         {"{\"width\": 400", "[]", "{\"width\": -5, \"height\": 700}",
          "{\"width\": \"wide\", \"height\": 700}", "{\"width\": 750, \"height\": false}",
          "{\"width\": 0, \"height\": 700}"}) {
        std::ofstream(file) << text;
        // Private, as the game writes it, so that the only report is about the contents.
        std::filesystem::permissions(
            file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        EXPECT_FALSE(WindowState::Load(file, engine.Errors())) << text;
    }
    // One engine serves the whole loop, so its messages add up: six texts with one report each. A
    // text added to the list changes this number.
    EXPECT_EQ(engine.Errors().Messages().size(), 6u);
}

// The mask drops the file type and keeps the permission, setuid, setgid and sticky bits, so a
// comparison with 0600 also demands that the special bits are clear.
mode_t ModeOf(const std::filesystem::path& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

TEST(WindowState, AnythingButASmallFileIsReportedByNameAndIgnored) {
    namespace fs = std::filesystem;
    const struct {
        const char* what;
        std::function<void(const fs::path&)> plant;
        const char* says;
    } cases[] = {
        // The window opens at start: a pipe read there would hang the game before its first
        // frame. Without a writer, the fixed reader never waits on it.
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "is not a regular file"},
        {"a link to a device", [](const fs::path& p) { fs::create_symlink("/dev/null", p); },
         "is not a regular file"},
        {"a file over 1 MB",
         [](const fs::path& p) {
             // 1048576 + 1 bytes, the smallest size over the limit. The private mode set next
             // keeps a report about permissions from joining the one about size.
             std::ofstream(p) << std::string((1 << 20) + 1, ' ');
             fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write);
         },
         "is larger than 1 MB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        engine.Errors().Quiet = true;
        // Emptied again for each case: mkfifo and create_symlink both fail if the path already
        // exists.
        const auto file = FreshDir() / WindowState::FileName;
        c.plant(file);
        // A pipe that is waited on anyway ends the test here, failed, instead of hanging it.
        ::alarm(30);
        EXPECT_FALSE(WindowState::Load(file, engine.Errors()));
        ::alarm(0);
        ASSERT_EQ(engine.Errors().Messages().size(), 1u);
        EXPECT_NE(engine.Errors().Messages()[0].find(file.string()), std::string::npos);
        EXPECT_NE(engine.Errors().Messages()[0].find(c.says), std::string::npos)
            << engine.Errors().Messages()[0];
    }
}

TEST(WindowState, TheFileIsTheUsersAloneAndTemporariesOfAKilledSaveGo) {
    namespace fs = std::filesystem;
    Engine engine;
    engine.Errors().Quiet = true;
    const auto dir = FreshDir();
    const auto file = dir / WindowState::FileName;
    // Under this mask a file created in the ordinary way comes out as 0644, so 0600 must be the
    // work of Save itself. The mask belongs to the whole process and is put back right after.
    const mode_t umask = ::umask(022);
    WindowState{420, 747, false}.Save(file, engine.Errors());
    ::umask(umask);
    EXPECT_EQ(ModeOf(file), 0600u);

    fs::permissions(file, static_cast<fs::perms>(0644));
    const auto leftover = dir / (std::string(WindowState::FileName) + ".tmp-4242-0");
    std::ofstream(leftover) << "{\"width\": 4";
    // Dated an hour back to stand for a save that died long ago; the test says nothing about a
    // temporary written just now.
    fs::last_write_time(leftover, fs::file_time_type::clock::now() - std::chrono::hours(1));
    ASSERT_TRUE(WindowState::Load(file, engine.Errors()));
    EXPECT_EQ(ModeOf(file), 0600u);
    EXPECT_FALSE(fs::exists(leftover));
    // Only the loosened mode is reported; the leftover goes without a message.
    ASSERT_EQ(engine.Errors().Messages().size(), 1u);
    EXPECT_NE(engine.Errors().Messages()[0].find("private"), std::string::npos);
}

}  // namespace
}  // namespace lockstep
