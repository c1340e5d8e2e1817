// The level generator's command line: repeatable output that the catalogue reader takes, levels
// that meet what was asked, the review of the shipped catalogue, and refused options.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "levelgen/LevelgenCommands.h"
#include "puzzle/CatalogueFile.h"
#include "puzzle/LevelMeasures.h"
#include "puzzle/Shipped.h"

namespace lockstep::test {
namespace {

namespace fs = std::filesystem;

// What one run leaves behind: its exit status and its two streams, kept apart so a test can tell
// which one a text went to.
struct Ran {
    int status;
    std::string out, err;
};

Ran Levelgen(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = RunLevelgen(args, out, err);
    return {status, out.str(), err.str()};
}

// A command line that works, small enough to run often. Other tests change one option of it at a
// time with With.
const std::vector<std::string> Small = {
    "generate", "--size", "3x4",     "--kinds", "wall,gap,right", "--par", "2-9",
    "--seed",   "7",      "--count", "3",       "--tries",        "1500"};

// Works on its own copy of the arguments and overwrites the one after each match of `option`. The
// loop stops one short of the end, so there is always a next argument to overwrite.
std::vector<std::string> With(std::vector<std::string> args, const std::string& option,
                              const std::string& value) {
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == option) args[i + 1] = value;
    return args;
}

fs::path Written(const std::string& text) {
    // The process id in the folder's name keeps test processes that run side by side from writing
    // over each other. Within one process the file is the same each time, so a later call replaces
    // what an earlier one wrote.
    const fs::path dir = fs::path(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") /
                         ("levelgen_test_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "generated.json";
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the file before its path is returned.
    std::ofstream(file) << text;
    return file;
}

TEST(Generate, TheSameSeedPrintsTheSameBytesAndAnotherSeedOthers) {
    const Ran first = Levelgen(Small);
    ASSERT_EQ(first.status, 0) << first.err;
    const Ran again = Levelgen(Small);
    EXPECT_EQ(again.out, first.out);
    // Standard error carries the measures of each level, so it has to repeat as exactly as the
    // levels do.
    EXPECT_EQ(again.err, first.err);
    EXPECT_NE(Levelgen(With(Small, "--seed", "8")).out, first.out);
}

// What comes out reads as a catalogue, and every level in it meets the constraints asked for,
// measured afresh.
TEST(Generate, PrintsCatalogueRecordsThatMeetTheConstraints) {
    const Ran ran = Levelgen(With(Small, "--max-solutions", "2"));
    ASSERT_EQ(ran.status, 0) << ran.err;
    const std::vector<LevelRef> levels = ReadCatalogue(Written(ran.out));
    ASSERT_FALSE(levels.empty());
    // The count asked for is an upper limit: the tries may run out before three levels are found.
    EXPECT_LE(levels.size(), 3u);
    for (const LevelRef& level : levels) {
        SCOPED_TRACE(level->LevelName);
        EXPECT_EQ(level->Row, 3);
        EXPECT_EQ(level->Col, 4);
        EXPECT_TRUE(level->Public && level->Checked && level->Runnable);
        const LevelMeasures m = MeasureLevel(*level);
        // An assertion that stops the test, because the lines below read the par through the
        // optional.
        ASSERT_TRUE(m.Par);
        EXPECT_GE(*m.Par, 2);
        EXPECT_LE(*m.Par, 9);
        EXPECT_LE(m.ShortestSolutions, 2u);
        EXPECT_EQ(m.OrderDependentSwipes, 0);
        EXPECT_TRUE(m.IdleKinds.empty());
        EXPECT_TRUE(m.StrayWalls.empty());
        // The kinds asked for were wall, gap and right, which the measures give as Wall, None and
        // RightRoad.
        for (BlockType kind : m.Kinds)
            EXPECT_TRUE(kind == BlockType::Wall || kind == BlockType::None ||
                        kind == BlockType::RightRoad);
        // Each record's measures are named on standard error.
        EXPECT_NE(ran.err.find(level->LevelName + ": par " + std::to_string(*m.Par)),
                  std::string::npos);
    }
}

TEST(Generate, NoLevelInReachIsRefused) {
    // A par of 40 to 50 is out of reach in 20 tries on this small board. The options themselves
    // are valid, so the status is 1 and not the 2 of bad usage.
    const Ran ran = Levelgen(With(With(Small, "--par", "40-50"), "--tries", "20"));
    EXPECT_EQ(ran.status, 1);
    EXPECT_TRUE(ran.out.empty());
    EXPECT_NE(ran.err.find("no level in 20 tries"), std::string::npos);
}

// Splits at newlines. A newline at the very end adds no empty line, so the last element is the
// last line printed.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(Report, ListsTheShippedLevelsWithTheirParsAndTheirCurve) {
    const Ran ran = Levelgen({"report", LOCKSTEP_ASSET_DIR "/levels/catalogue.json"});
    ASSERT_EQ(ran.status, 0) << ran.err;
    const std::vector<std::string> lines = Lines(ran.out);
    const size_t count = std::size(Solutions);
    ASSERT_GT(lines.size(), 2 * count + 3);
    size_t sum = 0;
    for (size_t i = 0; i < count; ++i) {
        const Shipped& level = Solutions[i];
        // A solution has one character for each swipe and one between neighbours, so n swipes take
        // 2n - 1 characters: a text of 5 gives (5 + 1) / 2 = 3.
        const size_t par = (std::string(level.solution).size() + 1) / 2;
        sum += par;
        SCOPED_TRACE(level.name);
        // Numbering starts at 1, and the space after the number keeps level 1 from matching the
        // line of level 10. The comma after the par below does the same for 1 and 12.
        EXPECT_EQ(lines[i].rfind(std::to_string(i + 1) + " ", 0), 0u) << lines[i];
        EXPECT_NE(lines[i].find(level.name), std::string::npos) << lines[i];
        EXPECT_NE(lines[i].find(" par " + std::to_string(par) + ","), std::string::npos)
            << lines[i];
        // The bar of the curve is as long as the par.
        const std::string& bar = lines[Catalogue().size() + 2 + i];
        // Counts from the first # to the end of the line, so nothing may follow the bar. A line
        // without any # comes to its length plus one.
        EXPECT_EQ(bar.size() - bar.find('#'), par) << bar;
    }
    // The first fifteen levels are the first chapter; its mean par to one decimal.
    std::ostringstream mean;
    // Together with std::fixed this means one digit after the point: a sum of 100 over 15 levels
    // reads 6.7.
    mean.precision(1);
    mean << std::fixed << static_cast<double>(sum) / static_cast<double>(count);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "chapter 1               " + mean.str()),
              lines.end());
}

TEST(Report, ChaptersGroupTheMeanPar) {
    const Ran made = Levelgen(With(Small, "--count", "2"));
    ASSERT_EQ(made.status, 0);
    auto records = nlohmann::json::parse(made.out);
    ASSERT_EQ(records.size(), 2u);
    // A chapter may be a text or a number, and the report has to print both kinds. One level goes
    // in each chapter, so the last two lines are the two chapters in file order.
    records[0]["chapter"] = "Walls";
    records[1]["chapter"] = 2;
    const Ran ran = Levelgen({"report", Written(records.dump()).string()});
    ASSERT_EQ(ran.status, 0) << ran.err;
    const std::vector<std::string> lines = Lines(ran.out);
    EXPECT_EQ(lines[lines.size() - 2].rfind("chapter Walls ", 0), 0u);
    EXPECT_EQ(lines.back().rfind("chapter 2 ", 0), 0u);
}

TEST(CommandLine, RefusesBadUsageWithTheReasonAndTheUsage) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    // The cases built on Small spoil a single option of a command line that otherwise works, so
    // the message can only be about that option.
    const Case cases[] = {
        {{}, 2, "no command"},
        {{"grow"}, 2, "unknown command grow"},
        {With(Small, "--size", "8x3"), 2, "--size must be 1 to 7"},
        {With(Small, "--size", "1x1"), 2, "room for a Start and an End"},
        {With(Small, "--size", "3by3"), 2, "--size needs two numbers joined by 'x'"},
        {With(Small, "--kinds", "wall,lava"), 2, "not \"lava\""},
        {With(Small, "--par", "9-2"), 2, "MIN no larger than MAX"},
        {With(Small, "--seed", "-1"), 2, "--seed needs a whole number of at least 0"},
        {With(Small, "--count", "0"), 2, "--count needs a whole number of at least 1"},
        {{"generate", "--size", "3x3"}, 2, "generate needs --kinds"},
        {{"generate", "--size"}, 2, "--size needs a value"},
        {{"generate", "--size", "3x3", "--size", "3x3"}, 2, "--size is given twice"},
        {{"generate", "--colour", "red"}, 2, "unknown option --colour of generate"},
        {{"report"}, 2, "report needs one catalogue file"},
        {{"--help", "report"}, 2, "--help takes nothing after it"},
        {{"report", "/nonexistent/catalogue.json"}, 1, "cannot be opened"},
    };
    for (const Case& c : cases) {
        const Ran ran = Levelgen(c.args);
        SCOPED_TRACE(ran.err);
        EXPECT_EQ(ran.status, c.status);
        EXPECT_NE(ran.err.find(c.says), std::string::npos);
        // The usage appears exactly when the status is 2. A catalogue that cannot be opened is no
        // mistake in usage, so there the reason stands alone.
        EXPECT_EQ(ran.err.find("usage:") != std::string::npos, c.status == 2);
        EXPECT_TRUE(ran.out.empty());
    }
}

TEST(CommandLine, HelpAndVersionGoToStandardOutput) {
    const Ran help = Levelgen({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: lockstep-levelgen", 0), 0u);
    const Ran version = Levelgen({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("lockstep-levelgen ", 0), 0u);
    EXPECT_TRUE(help.err.empty() && version.err.empty());
}

}  // namespace
}  // namespace lockstep::test
