/*
 * Checks what the pending listing says about a level's par, its win and its likeness to a
 * published one, and how approve and reject act on that. Every test starts on a store whose one
 * published level, P, has an id that the expected texts quote. P's boards have no symmetry and
 * differ from each other, so a mirrored, turned or swapped copy can be told from a plain one.
 * Levels go in through Import, and the ids it returns pick out their lines and feed the later
 * commands.
 */
#include <gtest/gtest.h>

#include "AdminRun.h"
#include "Drawn.h"
#include "platform/backend/embedded/EmbeddedBackend.h"
#include "platform/backend/embedded/Sqlite.h"
#include "puzzle/LevelRecord.h"

namespace lockstep {
namespace {

using namespace test;

// The columns `pending` adds after the first five, tab-separated.
std::string ReviewOf(const std::string& line) {
    size_t at = 0;
    // Each round moves just past the next tab, so after five rounds `at` is where the sixth column
    // begins.
    for (int field = 0; field < 5 && at != std::string::npos; ++field) at = line.find('\t', at) + 1;
    return at == 0 ? "" : line.substr(at);
}

struct ReviewFixture : AdminFixture {
    std::string published;  // an asymmetric published level
    void SetUp() override {
        AdminFixture::SetUp();
        Expect({"init", "--empty"});
        published = Import({Drawn("P", {"S.#", "..E"}, {"S._", "..E"})}, true)[0];
    }
    // The pending listing's line of each id, in the order given.
    Lines PendingLines(const Lines& ids) {
        Expect({"pending"});
        Lines found;
        // The whole output is read again for each id, which puts the lines in the order of the ids
        // and not of the listing. An id that is not listed adds nothing, so callers compare the
        // number of lines.
        for (const auto& id : ids) {
            std::istringstream lines(out);
            for (std::string line; std::getline(lines, line);)
                if (line.starts_with(id + "\t")) found.push_back(line);
        }
        return found;
    }
};

TEST_F(ReviewFixture, PendingShowsParWonAndTheLevelItCopies) {
    // The review is three columns: the par or "unsolvable", whether the level was won, and the
    // level it copies or a dash. Mirror is P with each row read backwards, S.# becoming #.S, and
    // Swapped is P with its two boards exchanged.
    const struct {
        json level;
        std::string review;
    } cases[] = {
        {Drawn("Fresh", {"SE"}, {"SE"}), "1\twon\t-"},
        {Drawn("Untried", {"S.", ".E"}, {"S.", ".E"}, false), "2\tnot won\t-"},
        {Drawn("Stuck", {"SE"}, {"ES"}), "unsolvable\twon\t-"},
        {Drawn("Same", {"S.#", "..E"}, {"S._", "..E"}),
         "3\twon\tduplicates " + published + " (same)"},
        {Drawn("Mirror", {"#.S", "E.."}, {"_.S", "E.."}),
         "3\twon\tduplicates " + published + " (mirror)"},
        {Drawn("Swapped", {"S._", "..E"}, {"S.#", "..E"}),
         "3\twon\tduplicates " + published + " (boards swapped)"},
    };
    std::vector<json> levels;
    for (const auto& c : cases) levels.push_back(c.level);
    const Lines ids = Import(levels, false);
    const Lines lines = PendingLines(ids);
    ASSERT_EQ(lines.size(), std::size(cases));
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto listed = Parse(lines[i]).front();
        EXPECT_EQ(listed.name, cases[i].level["levelName"]);
        EXPECT_EQ(listed.damaged, "") << lines[i];
        EXPECT_EQ(ReviewOf(lines[i]), cases[i].review) << lines[i];
    }
}

TEST_F(ReviewFixture, ApproveRefusesAnUnsolvableLevelOrACopyUnlessForced) {
    // Turned is P rotated clockwise: its left column, read upwards, becomes the top row .S, and
    // its right column the bottom row E#, so 2 by 3 becomes 3 by 2.
    const struct {
        json level;
        std::string why;
    } cases[] = {
        {Drawn("Stuck", {"SE"}, {"ES"}), "is unsolvable"},
        {Drawn("Turned", {".S", "..", "E#"}, {".S", "..", "E_"}),
         "duplicates published level " + published + " (turned a quarter)"},
    };
    for (const auto& c : cases) {
        // Fresh has nothing wrong with it. It goes along to show that one refused level holds back
        // the whole command, while the message names only the level at fault.
        const Lines ids = Import({Drawn("Fresh", {"SE"}, {"SE"}), c.level}, false);
        EXPECT_EQ(Run({"approve", ids[0], ids[1]}), 1) << c.why;
        EXPECT_NE(err.find("level " + ids[1] + " " + c.why), std::string::npos) << err;
        EXPECT_EQ(err.find(ids[0]), std::string::npos) << err;
        EXPECT_EQ(Names("catalogue"), (Lines{"P"})) << c.why;

        Expect({"approve", ids[0], ids[1], "--force"});
        EXPECT_EQ(Names("catalogue"), (Lines{"P", "Fresh", c.level["levelName"]})) << c.why;
        // Withdraws both again, so that the next pass starts with P alone and its own Fresh is not
        // a copy of a published level.
        Expect({"reject", ids[0], ids[1]});
    }
}

TEST_F(ReviewFixture, RejectKeepsItsReasonWithTheRecordUntilApproved) {
    const std::string id = Import({Drawn("Fresh", {"SE"}, {"SE"})}, false)[0];
    // Opens the database anew on each call and closes it on return, so it reads what the last
    // command stored and holds nothing open while the next one runs. It uses EXPECT because
    // gtest's ASSERT cannot be used in a function that returns a value.
    const auto record = [&] {
        sqlite::Database db(data / EmbeddedBackend::FileName);
        auto row = db.Prepare("SELECT data FROM records WHERE id = ?");
        row.Bind(1, id);
        EXPECT_TRUE(row.Step());
        return ReadLevelRecord(json::parse(row.Text(0)), id);
    };
    Expect({"reject", id, "--reason", "Too close to level 3"});
    EXPECT_EQ(record()->RejectReason, "Too close to level 3");
    EXPECT_FALSE(record()->Public);

    // Sent again and rejected without a word: the old reason no longer holds.
    sqlite::Database(data / EmbeddedBackend::FileName)
        .Prepare("UPDATE records SET data = json_set(data, '$.public', json('true')) WHERE id = ?")
        .Bind(1, id)
        .Run();
    Expect({"reject", id});
    EXPECT_EQ(record()->RejectReason, "");

    // The option without its text is bad usage, status 2, and not a rejection with an empty
    // reason.
    EXPECT_EQ(Run({"reject", id, "--reason"}), 2);
    EXPECT_NE(err.find("--reason needs a text"), std::string::npos) << err;
}

}  // namespace
}  // namespace lockstep
