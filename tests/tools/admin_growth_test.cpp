// A grown catalogue brought in again: import adds only the levels not published yet, known by
// their name and boards, and both names travel through import and export.
#include <set>

#include "AdminRun.h"

namespace lockstep::test {
namespace {

// An empty `nameZh` leaves the key out altogether instead of storing an empty text, which lets a
// test tell a level without a second name from one that has it.
json Named(const std::string& name, const std::string& nameZh, int rows = 1, int cols = 2) {
    json level = Level(name, rows, cols);
    if (!nameZh.empty()) level["levelNameZh"] = nameZh;
    level["chapter"] = 1;
    return level;
}

TEST_F(AdminFixture, ImportingAGrownCatalogueAddsOnlyItsNewLevelsInOrder) {
    Expect({"init", "--empty"});
    const Lines old = Import({Named("One", "一"), Named("Two", "", 2, 1)}, true);
    // The same boards under another name are another level; a pending one is no published one.
    Import({Named("Waiting", "")}, false);
    // Of these five, One and Two match published levels in both name and boards, which leaves 5 -
    // 2 = 3 to add. Three has the size of One but another name, and Waiting is so far only
    // pending.
    const Lines added = Import({Named("One", "一"), Named("Two", "", 2, 1), Named("Three", "三"),
                                Named("Waiting", ""), Named("Four", "", 2, 2)},
                               true);
    EXPECT_EQ(added.size(), 3u);
    EXPECT_NE(err.find("left out 2 levels published already"), std::string::npos) << err;
    const auto catalogue = List("catalogue");
    Lines names;
    Lines ids;
    for (const auto& level : catalogue) {
        names.push_back(level.name);
        ids.push_back(level.id);
    }
    EXPECT_EQ(names, (Lines{"One", "Two", "Three", "Waiting", "Four"}));
    // The levels published before keep their ids and places, and the new ids follow in the order
    // the import reported them.
    EXPECT_EQ(Lines(ids.begin(), ids.begin() + 2), old);
    EXPECT_EQ(Lines(ids.begin() + 2, ids.end()), added);
}

TEST_F(AdminFixture, BothNamesSurviveExportAndImport) {
    Expect({"init", "--empty"});
    Import({Named("One", "一"), Named("Two", "")}, true);
    const fs::path file = dir / "exported.json";
    Expect({"export", file.string()});
    const json exported = json::parse(*ReadWholeFile(file));
    ASSERT_EQ(exported.size(), 2u);
    EXPECT_EQ(exported[0].value("levelNameZh", ""), "一");
    EXPECT_FALSE(exported[1].contains("levelNameZh"));

    // Moves the following commands to a second store, so the exported file is the only thing the
    // levels can come from.
    data = dir / "other";
    Expect({"init", "--empty"});
    Expect({"import", file.string(), "--approve"});
    Expect({"export", file.string()});
    // The whole JSON is compared, so the chapter and the absence of a second name must survive the
    // round trip as well.
    EXPECT_EQ(json::parse(*ReadWholeFile(file)), exported);
}

TEST_F(AdminFixture, AChineseNameTooLongRefusesTheWholeFile) {
    Expect({"init", "--empty"});
    std::string longName;
    // Twenty-five characters, which take 75 bytes in UTF-8.
    for (int i = 0; i < 25; ++i) longName += "字";
    const fs::path file =
        File("long.json", json::array({Named("Fine", ""), Named("Long", longName)}).dump());
    EXPECT_EQ(Run({"import", file.string(), "--approve"}), 1);
    EXPECT_NE(err.find("\"levelNameZh\""), std::string::npos) << err;
    // Fine stands first in the file and has nothing wrong with it, but must not be published when
    // a later level is refused.
    EXPECT_TRUE(List("catalogue").empty());
}

}  // namespace
}  // namespace lockstep::test
