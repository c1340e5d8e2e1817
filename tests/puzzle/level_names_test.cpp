// A level's name in Chinese beside its name: read where a record carries it, passed over where it
// does not, and the one a player of each language reads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "TextLevel.h"
#include "puzzle/CatalogueFile.h"
#include "puzzle/LevelRecord.h"

namespace lockstep::test {
namespace {

using nlohmann::json;

// Makes a complete record of one row and three columns that lacks only the names, then lays the
// extra keys over it. A case therefore lists just what it is about, and whatever the reader makes
// of it comes from those keys.
json Record(json extra) {
    const LevelRef level = MakeLevel({"S.E"}, {"S.E"});
    json record = {{"row", level->Row},
                   {"col", level->Col},
                   {"map1", EncodeGrid(*level, MapType::Black)},
                   {"map2", EncodeGrid(*level, MapType::White)},
                   {"public", true},
                   {"checked", true},
                   {"runnable", true}};
    // Keys that the record already has would be replaced by those in extra, and new ones are
    // added.
    record.update(extra);
    return record;
}

TEST(LevelNames, TheReaderTakesBothNamesAndPassesOverWhatItDoesNotKnow) {
    struct Case {
        const char* what;
        json extra;
        std::string name;
        std::string nameZh;
    };
    // A missing name in either language reads as an empty string. A Chinese name of the wrong
    // type, the number 7, counts as missing and does not cause the record to be refused, and an
    // unknown key such as the chapter changes nothing.
    const Case cases[] = {
        {"both names", {{"levelName", "Steps"}, {"levelNameZh", "台阶"}}, "Steps", "台阶"},
        {"no Chinese name", {{"levelName", "Steps"}}, "Steps", ""},
        {"a Chinese name only", {{"levelNameZh", "台阶"}}, "", "台阶"},
        {"a Chinese name that is no text",
         {{"levelName", "Steps"}, {"levelNameZh", 7}},
         "Steps",
         ""},
        {"a chapter beside them",
         {{"levelName", "Steps"}, {"levelNameZh", "台阶"}, {"chapter", 3}},
         "Steps",
         "台阶"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LevelRef level = ReadLevelRecord(Record(c.extra), "record");
        EXPECT_EQ(level->LevelName, c.name);
        EXPECT_EQ(level->LevelNameZh, c.nameZh);
        // The size is checked too, so an extra key must not disturb the rest of the record.
        EXPECT_EQ(level->Row, 1);
    }
}

// NameIn gives the Chinese name only when Chinese is asked for and that name is not empty; the
// three other combinations fall back to LevelName.
TEST(LevelNames, ChineseReadsTheChineseNameWhereThereIsOne) {
    struct Case {
        std::string nameZh;
        bool chinese;
        std::string shown;
    };
    for (const Case& c : {Case{"台阶", true, "台阶"}, Case{"台阶", false, "Steps"},
                          Case{"", true, "Steps"}, Case{"", false, "Steps"}}) {
        SCOPED_TRACE(c.nameZh + (c.chinese ? " in Chinese" : " in English"));
        LevelData level;
        level.LevelName = "Steps";
        level.LevelNameZh = c.nameZh;
        EXPECT_EQ(level.NameIn(c.chinese), c.shown);
    }
}

TEST(LevelNames, ACatalogueWithChaptersAndChineseNamesIsReadInOrder) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("lockstep-names-" + std::to_string(::getpid()) + ".json");
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read.
    std::ofstream(file) << json::array(
                               {Record({{"levelName", "A"}, {"levelNameZh", "甲"}, {"chapter", 1}}),
                                Record({{"levelName", "B"}, {"chapter", 2}})})
                               .dump();
    const auto levels = ReadCatalogue(file);
    // Removed before the checks, because a failed ASSERT leaves the test at once and would leave
    // the file behind.
    std::filesystem::remove(file);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0]->NameIn(true), "甲");
    // The second record has no Chinese name, so asking for Chinese gives its ordinary one.
    EXPECT_EQ(levels[1]->NameIn(true), "B");
}

}  // namespace
}  // namespace lockstep::test
