// Scripts and files a careless operator might hand the driver: numbers no replay needs, keys that
// do not exist, a folder for a file, places that cannot be written.
#include <gtest/gtest.h>
#include <unistd.h>

#include "Run.h"

namespace lockstep::e2e {
namespace {

// The script is the whole text handed to the driver, and the message is a part of standard error,
// not all of it, so other words may stand around it.
struct Case {
    const char* script;
    const char* message;
};

// Every script gets a run of its own, because the first bad line ends the run and would hide any
// fault after it.
TEST(DriverFaults, BadNumbersAndUnknownKeysExitWith3NamingTheLine) {
    // The values sit on different sides of two checks. 1e300 still fits a double and is refused by
    // the limit, while 1e400 does not fit and is refused as no number at all. 10000001 is one past
    // the largest frame count. Cases with good lines before the bad one show that the line number
    // is counted and not fixed at 1.
    const Case cases[] = {
        {"frames 1e10\n", "script line 1: the frame count must be at most 10000000"},
        {"frames 10000001\n", "script line 1: the frame count must be at most 10000000"},
        {"frames -3\n", "script line 1: the frame count must not be negative"},
        {"wait 1e300\n", "script line 1: the time must be at most 100000"},
        {"wait 1e400\n", "script line 1: the time must be a number, not \"1e400\""},
        {"wait nan\n", "script line 1: the time must be a number, not \"nan\""},
        {"frames 1\nwait inf\n", "script line 2: the time must be a number, not \"inf\""},
        {"drag 0 0 1e300 0\n", "script line 1: a coordinate must be at most 1000000"},
        {"drag -1e39 0 0 0\n", "script line 1: a coordinate must be at least -1000000"},
        {"drag 0 0x10 0 0\n", "script line 1: a coordinate must be a number, not \"0x10\""},
        {"click-row UIHome/LevelScroll 1e10 EnterButton\n",
         "script line 1: the row index must be at most 10000000"},
        {"wait 2.2\nclick UIHome/SettingButton\nwait 0.5\nslide UISetting/MusicSlider 1e39\n",
         "script line 4: the value must be at most 1000000"},
        {"key Nope\n", "script line 1: no key is called \"Nope\""},
        {"frames 1\nkey Ctrl+Nope\n", "script line 2: no key is called \"Nope\""},
    };
    for (const auto& c : cases) {
        const Outcome run = RunGame(c.script);
        EXPECT_EQ(run.status, 3) << c.script;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << c.script << run.errors;
        // A run stopped by a bad line must not look like a finished one, so its trace holds no
        // quit event.
        EXPECT_TRUE(run.Events("quit").empty()) << c.script;
    }
}

// The game hears a key by the name a real press gives it.
TEST(DriverFaults, AKeyNamedInAnotherCaseIsPressedAsSdlSpellsIt) {
    // The wait has to outlast the splash: at 0.5 s its background still covers the settings button
    // and the click would fail with status 3.
    const std::string open = "wait 2.2\nclick UIHome/SettingButton\nwait 0.5\n";
    // True as soon as one screen event reports UISetting as hidden, whenever in the run it came.
    auto settingsClosed = [](const Outcome& run) {
        for (const auto& screen : run.Events("screen"))
            if (screen["name"] == "UISetting" && screen["shown"] == false) return true;
        return false;
    };
    const Outcome asSpelled = RunGame(open + "key Escape\nwait 0.5\n");
    ASSERT_EQ(asSpelled.status, 0) << asSpelled.errors;
    // Without this check the comparison below would also pass if neither spelling did anything.
    ASSERT_TRUE(settingsClosed(asSpelled));
    const Outcome lowerCase = RunGame(open + "key escape\nwait 0.5\n");
    ASSERT_EQ(lowerCase.status, 0) << lowerCase.errors;
    // Whole traces are compared, game times and frame numbers included, so this relies on two runs
    // of one script giving the same trace.
    EXPECT_EQ(lowerCase.trace, asSpelled.trace);
}

// Runs the program on the test's data folder with these arguments; its status and standard error.
std::pair<int, std::string> RunWith(const std::string& arguments, const std::string& out) {
    // The shell truncates this file at each run, so what is read back belongs to the latest run
    // alone. TestDir(false) must leave the folder as it is, since the caller's scripts lie in it.
    const auto errors = TestDir(false) / "errors.txt";
    // Standard output goes to a place the caller picks, which lets a case fail the trace written
    // there. The quotes keep paths with spaces whole.
    const std::string command = std::string("'") + LOCKSTEP_PROGRAM + "' --headless --data-dir '" +
                                (TestDir(false) / "data").string() + "' " + arguments + " >" + out +
                                " 2>'" + errors.string() + "'";
    // std::system gives a wait status, not an exit code: on Linux an exit with 2 arrives as 512
    // and has to be unpacked. Anything but a normal exit becomes -1, which no case expects.
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(errors)};
}

// The folders and scripts are made first, since the table below is built from their paths. A
// script that cannot be opened gives status 2; a failure while reading it, or in writing a trace
// or screenshot, gives 1.
TEST(DriverFaults, FilesThatCannotBeReadOrWrittenAreNamedAndFailTheRun) {
    const auto dir = TestDir();
    int scripts = 0;
    // Each call writes a new file, script1.txt, script2.txt and so on, so the cases never
    // overwrite one another. The stream is a temporary, closed at the end of its statement, so the
    // text is on disk before the game opens it.
    auto script = [&](const std::string& text) {
        const auto file = dir / ("script" + std::to_string(++scripts) + ".txt");
        std::ofstream(file) << text;
        return file.string();
    };
    auto shoot = [&](const std::string& file) {
        return script("frames 1\nscreenshot " + file + "\nframes 1\n");
    };
    // Nothing in this script can fail, so an error in a case that uses it comes from where the
    // trace goes.
    const std::string plain = script("frames 2\n");
    const std::string folder = (dir / "folder").string();
    std::filesystem::create_directories(folder);
    // The parent folder is never created, so the path can be neither read nor written.
    const std::string missing = (dir / "missing" / "out").string();
    const std::string readOnly = (dir / "read-only" / "out").string();
    std::filesystem::create_directories(dir / "read-only");
    // Read and execute rights let the folder be listed and entered, but no file can be made in it.
    std::filesystem::permissions(
        dir / "read-only", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // A read-only folder stops only a user without root's rights.
    const bool limited = geteuid() != 0;

    // These are owning strings, unlike the literals in Case, because the paths are put together at
    // run time.
    struct FileCase {
        std::string script;  // the --script value
        std::string trace;   // the --trace value, if any
        std::string out;     // where standard output goes
        int status;
        std::string message;
    };
    // A vector, because the cases added further down depend on the user's rights and on which
    // device files the system has.
    std::vector<FileCase> cases = {
        {folder, "", "/dev/null", 2, "cannot read the script file " + folder + ": it is a folder"},
        {missing, "", "/dev/null", 2, "cannot read the script file " + missing},
        {plain, folder, "/dev/null", 1, "cannot write the trace file " + folder},
        {plain, missing, "/dev/null", 1, "cannot write the trace file " + missing},
        {shoot(folder), "", "/dev/null", 1, "script line 2: cannot write " + folder},
        {shoot(missing), "", "/dev/null", 1, "script line 2: cannot write " + missing},
    };
    if (limited) {
        cases.push_back(
            {plain, readOnly, "/dev/null", 1, "cannot write the trace file " + readOnly});
        cases.push_back(
            {shoot(readOnly), "", "/dev/null", 1, "script line 2: cannot write " + readOnly});
    }
    // Opens, then fails to read: the first page of a process's memory is never mapped.
    if (std::filesystem::exists("/proc/self/mem"))
        cases.push_back({"/proc/self/mem", "", "/dev/null", 1,
                         "cannot read the script file /proc/self/mem to its end"});
    // A full disk: opening works, the writes do not.
    if (std::filesystem::exists("/dev/full")) {
        cases.push_back({plain, "/dev/full", "/dev/null", 1,
                         "cannot write the trace file /dev/full to its end"});
        // A trace named "-" goes to standard output, so here it is the redirection that has to
        // lead to the full device.
        cases.push_back(
            {plain, "-", "/dev/full", 1, "cannot write the trace on standard output to its end"});
        cases.push_back(
            {shoot("/dev/full"), "", "/dev/null", 1, "script line 2: cannot write /dev/full"});
    }
    for (const auto& c : cases) {
        // An empty trace adds no option at all, which differs from passing an empty path.
        std::string arguments = "--script '" + c.script + "'";
        if (!c.trace.empty()) arguments += " --trace '" + c.trace + "'";
        const auto [status, errors] = RunWith(arguments, c.out);
        EXPECT_EQ(status, c.status) << arguments << " >" << c.out << '\n' << errors;
        EXPECT_NE(errors.find(c.message), std::string::npos) << arguments << '\n' << errors;
    }
}

}  // namespace
}  // namespace lockstep::e2e
