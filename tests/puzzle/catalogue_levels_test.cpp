// The shipped catalogue as a whole: every level won in its recorded par without leaning on the
// order of two completions, no level a mirror, a turn or a swap of another, bilingual names, and
// pars that climb through the chapters to a hard end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numeric>
#include <sstream>

#include "Shipped.h"
#include "puzzle/LevelMeasures.h"
#include "puzzle/Symmetry.h"

namespace lockstep::test {
namespace {

// The levels players held before the chapters came; they keep their cells as they were.
constexpr size_t FirstShipped = std::size(Solutions);

const nlohmann::json& Records() {
    static const nlohmann::json records = [] {
        std::ifstream in(LOCKSTEP_ASSET_DIR "/levels/catalogue.json");
        return nlohmann::json::parse(in);
    }();
    return records;
}

// One line a level in catalogue order: its par, a tab, its name.
std::vector<std::pair<int32_t, std::string>> RecordedPars() {
    std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "fixtures" /
                     "catalogue_pars.txt");
    std::vector<std::pair<int32_t, std::string>> pars;
    for (std::string line; std::getline(in, line);) {
        const size_t tab = line.find('\t');
        pars.emplace_back(std::stoi(line.substr(0, tab)), line.substr(tab + 1));
    }
    return pars;
}

const std::vector<LevelMeasures>& Measures() {
    static const std::vector<LevelMeasures> measures = [] {
        std::vector<LevelMeasures> all;
        for (const LevelRef& level : Catalogue()) all.push_back(MeasureLevel(*level));
        return all;
    }();
    return measures;
}

TEST(Catalogue, EveryLevelIsWonInItsRecordedPar) {
    const auto recorded = RecordedPars();
    ASSERT_EQ(recorded.size(), Catalogue().size());
    for (size_t i = 0; i < Catalogue().size(); ++i) {
        SCOPED_TRACE(Catalogue()[i]->LevelName);
        EXPECT_EQ(Catalogue()[i]->LevelName, recorded[i].second);
        ASSERT_TRUE(Measures()[i].Par);
        EXPECT_EQ(*Measures()[i].Par, recorded[i].first);
    }
}

// The chapters' levels were chosen by these measures; the first fifteen predate them.
TEST(Catalogue, TheChaptersLevelsLeanOnNoOrderAndPaintNothingIdle) {
    for (size_t i = FirstShipped; i < Catalogue().size(); ++i) {
        SCOPED_TRACE(Catalogue()[i]->LevelName);
        const LevelMeasures& m = Measures()[i];
        EXPECT_EQ(m.OrderDependentSwipes, 0);
        EXPECT_TRUE(m.IdleKinds.empty());
        EXPECT_TRUE(m.StrayWalls.empty());
        EXPECT_LE(m.ShortestSolutions, 2u);
    }
}

TEST(Catalogue, NoLevelPlaysLikeAnother) {
    const auto& levels = Catalogue();
    for (size_t i = 0; i < levels.size(); ++i)
        for (size_t j = 0; j < i; ++j) {
            const auto how = LikenessOf(*levels[i], *levels[j]);
            EXPECT_FALSE(how) << levels[i]->LevelName << " is " << levels[j]->LevelName << ", "
                              << Describe(*how);
        }
}

bool IsPlainName(const std::string& name) {
    return !name.empty() && name.size() <= 24 &&
           std::all_of(name.begin(), name.end(), [](unsigned char c) {
               return std::isalnum(c) || c == ' ' || c == '-' || c == '_';
           });
}

TEST(Catalogue, EveryLevelHasANameInBothLanguagesAndAChapter) {
    int64_t chapter = 0;
    for (const auto& record : Records()) {
        const std::string name = record.at("levelName");
        SCOPED_TRACE(name);
        EXPECT_TRUE(IsPlainName(name));
        const std::string zh = record.value("levelNameZh", "");
        EXPECT_FALSE(zh.empty());
        EXPECT_LE(zh.size(), 24u);  // bytes: eight Chinese characters at most
        ASSERT_TRUE(record.contains("chapter") && record["chapter"].is_number_integer());
        EXPECT_GE(record["chapter"].get<int64_t>(), std::max<int64_t>(chapter, 1));
        chapter = record["chapter"].get<int64_t>();
    }
}

TEST(Catalogue, ParClimbsToAHardLastChapter) {
    const auto& records = Records();
    ASSERT_GE(records.size(), 15u);
    const auto par = [&](size_t i) { return *Measures()[i].Par; };
    const size_t last = records.size();
    int32_t lastFifteen = 0;
    for (size_t i = last - 15; i < last; ++i) lastFifteen += par(i);
    EXPECT_GE(lastFifteen, 25 * 15);
    int32_t hardestOfLastChapter = 0;
    for (size_t i = 0; i < last; ++i)
        if (records[i]["chapter"] == records.back()["chapter"])
            hardestOfLastChapter = std::max(hardestOfLastChapter, par(i));
    EXPECT_GE(hardestOfLastChapter, 30);
    // Each chapter's mean above the one before.
    double previous = 0;
    for (size_t begin = 0; begin < last;) {
        size_t end = begin;
        int32_t sum = 0;
        for (; end < last && records[end]["chapter"] == records[begin]["chapter"]; ++end)
            sum += par(end);
        const double mean = double(sum) / double(end - begin);
        EXPECT_GT(mean, previous) << "chapter " << records[begin]["chapter"];
        previous = mean;
        begin = end;
    }
}

}  // namespace
}  // namespace lockstep::test
