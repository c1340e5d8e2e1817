/*
 * Runs the admin commands on an embedded store in a test folder and checks the exit status, the
 * error text and the listings that follow. A test that needs a store runs init first, and Import
 * hands back the new ids, which approve and reject then take. The fixture's `data` names the
 * folder in use, so assigning it moves all later commands to another store. Where the listings
 * cannot show enough, a test opens the database itself or starts the game's backend on it.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>

#include "AdminRun.h"
#include "platform/backend/embedded/EmbeddedBackend.h"
#include "platform/backend/embedded/Sqlite.h"
#include "platform/device/AtomicFile.h"
#include "platform/engine/Engine.h"

namespace lockstep {
namespace {

using namespace test;

TEST_F(AdminFixture, ImportedLevelsAreListedInFileOrder) {
    for (const bool approve : {true, false}) {
        // Each pass needs a folder of its own, because init --empty is refused where a store
        // exists already.
        data = dir / (approve ? "approved" : "pending");
        Expect({"init", "--empty"});
        const Lines ids = Import({Level("Zeta"), Level("Alpha", 2, 1), Level("Mid")}, approve);
        const auto listed = List(approve ? "catalogue" : "pending");
        ASSERT_EQ(listed.size(), 3u) << approve;
        // Zeta before Alpha is deliberate: a listing sorted by name would fail here.
        const Lines names = {"Zeta", "Alpha", "Mid"};
        for (size_t i = 0; i < listed.size(); ++i) {
            EXPECT_EQ(listed[i].id, ids[i]);
            EXPECT_EQ(listed[i].id.size(), 10u);
            EXPECT_EQ(listed[i].name, names[i]);
            // Sizes read rows by columns. Only Alpha, at index 1, was made with 2 rows and 1
            // column; the other two have the default board of 1 by 2.
            EXPECT_EQ(listed[i].size, i == 1 ? "2x1" : "1x2");
            EXPECT_FALSE(listed[i].created.empty());
        }
        EXPECT_TRUE(List(approve ? "pending" : "catalogue").empty()) << approve;
    }
}

TEST_F(AdminFixture, ApprovedLevelJoinsTheEndOfTheCatalogue) {
    Expect({"init", "--empty"});
    Import({Level("A"), Level("B")}, true);
    const Lines pending = Import({Level("C"), Level("D")}, false);
    Expect({"approve", pending[0], "--force"});  // a copy of A: the order is what counts here
    EXPECT_EQ(Names("catalogue"), (Lines{"A", "B", "C"}));
    EXPECT_EQ(Names("pending"), (Lines{"D"}));
}

TEST_F(AdminFixture, AnyBadIdRefusesTheWholeChange) {
    Expect({"init", "--empty"});
    const std::string published = Import({Level("A")}, true)[0];
    const Lines pending = Import({Level("B"), Level("C")}, false);
    // The last id contains quotes that would change the meaning of a query it was pasted into. It
    // has to be taken as plain text that matches no level.
    const struct {
        std::string command;
        std::string bad;
    } cases[] = {
        {"approve", "NoSuchId00"},
        {"approve", published},  // published already, so not pending
        {"reject", "NoSuchId00"},
        {"reject", "x' OR '1'='1"},
    };
    for (const auto& c : cases) {
        // The bad id stands between two good ones, so a command that worked through its ids one by
        // one would have changed B before it failed.
        EXPECT_EQ(Run({c.command, pending[0], c.bad, pending[1]}), 1) << c.command << " " << c.bad;
        EXPECT_NE(err.find(c.bad), std::string::npos) << err;
        EXPECT_EQ(Names("pending"), (Lines{"B", "C"})) << c.command << " " << c.bad;
        EXPECT_EQ(Names("catalogue"), (Lines{"A"})) << c.command << " " << c.bad;
    }
}

TEST_F(AdminFixture, RejectedLevelLeavesItsListButIsKept) {
    const struct {
        std::string reject;
        Lines catalogue;
        Lines pending;
    } cases[] = {
        {"B", {"A"}, {"C"}},    // sent for approval
        {"A", {}, {"B", "C"}},  // published: withdrawn
    };
    for (const auto& c : cases) {
        data = dir / c.reject;
        Expect({"init", "--empty"});
        const std::string a = Import({Level("A")}, true)[0];
        const Lines bc = Import({Level("B"), Level("C")}, false);
        // The rejected level's name also names the store's folder and picks the id: A is the
        // published level, B the first of the two pending ones.
        const std::string id = c.reject == "A" ? a : bc[0];
        Expect({"reject", id});
        EXPECT_EQ(Names("catalogue"), c.catalogue) << c.reject;
        EXPECT_EQ(Names("pending"), c.pending) << c.reject;

        // A rejected level is in neither listing, so the record is looked up in the database file
        // directly.
        sqlite::Database db(data / EmbeddedBackend::FileName);
        auto row = db.Prepare(
            "SELECT json_extract(data, '$.levelName'), json_type(data, '$.public') FROM records "
            "WHERE id = ?");
        row.Bind(1, id);
        ASSERT_TRUE(row.Step()) << c.reject;
        EXPECT_EQ(row.Text(0), c.reject);
        // SQLite's json_type names the type as text. A JSON false gives "false", while a 0 would
        // give "integer" and a missing key would give NULL, so this pins down how the flag is
        // stored.
        EXPECT_EQ(row.Text(1), "false");
    }
}

TEST_F(AdminFixture, MalformedFileImportsNothing) {
    json noRow = Level("B");
    noRow.erase("row");
    json offBoard = Level("C");
    // Columns count from 0, so on a board of two columns the index 2 is the first one past the
    // edge.
    offBoard["map2"][1]["ColIndex"] = 2;
    // `contents` without a value means that no file is written. Levels are counted from 0 in the
    // messages, so the faulty second level is reported as "level 1". In both of those cases the
    // first level is good and must still not be imported.
    const struct {
        const char* what;
        std::optional<std::string> contents;
        Lines named;
    } cases[] = {
        {"second level without a row",
         json::array({Level("A"), noRow}).dump(),
         {"level 1", "\"row\""}},
        {"a cell off the board",
         json::array({Level("A"), offBoard}).dump(),
         {"level 1", "\"map2[1]\""}},
        {"not JSON", "[{", {"is not valid JSON"}},
        {"no such file", std::nullopt, {"cannot be opened"}},
    };
    Expect({"init", "--empty"});
    for (const auto& c : cases) {
        const fs::path file = dir / "bad.json";
        // The cases share one file name. Without this the case of a missing file would find the
        // text of the case before it.
        fs::remove(file);
        if (c.contents) File("bad.json", *c.contents);
        EXPECT_EQ(Run({"import", file.string(), "--approve"}), 1) << c.what;
        for (const auto& part : c.named) EXPECT_NE(err.find(part), std::string::npos) << err;
        EXPECT_NE(err.find(file.string()), std::string::npos) << err;
        EXPECT_TRUE(List("catalogue").empty()) << c.what;
        EXPECT_TRUE(List("pending").empty()) << c.what;
    }
}

TEST_F(AdminFixture, ExportThenImportGivesTheSameCatalogue) {
    Expect({"init", "--empty"});
    Import({Level("Zeta"), Level("Alpha", 2, 1), Level("Mid", 2, 2)}, true);
    Import({Level("Waiting")}, false);
    const fs::path file = dir / "exported.json";
    Expect({"export", file.string()});

    const json exported = json::parse(*ReadWholeFile(file));
    // Three and not four: the pending level Waiting is not part of an export.
    ASSERT_EQ(exported.size(), 3u);
    const std::set<std::string> levelKeys = {"levelName", "row",    "col",     "map1",
                                             "map2",      "public", "checked", "runnable"};
    for (const auto& level : exported) {
        std::set<std::string> keys;
        for (const auto& [key, value] : level.items()) keys.insert(key);
        // The sets must be equal, so a key that belongs to the store, such as an id, would fail as
        // surely as a missing one.
        EXPECT_EQ(keys, levelKeys);
    }

    const auto before = List("catalogue");
    data = dir / "other";
    Expect({"init", "--empty"});
    Expect({"import", file.string(), "--approve"});
    const auto after = List("catalogue");
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].name, before[i].name);
        EXPECT_EQ(after[i].size, before[i].size);
        // An import gives each level a new id, so the two catalogues agree in names, sizes and
        // order but not in ids.
        EXPECT_NE(after[i].id, before[i].id);
    }
}

TEST_F(AdminFixture, InitEmptyIsRefusedOnAStoreMadeBefore) {
    for (const std::string first : {"init --empty", "init"}) {
        data = dir / (first == "init" ? "seeded" : "empty");
        Expect(first == "init" ? Lines{"init"} : Lines{"init", "--empty"});
        // Gives the empty store something to lose, so that the refused init below can be seen to
        // leave it alone.
        if (first == "init --empty") Import({Level("A")}, true);
        const auto before = List("catalogue");
        EXPECT_EQ(Run({"init", "--empty"}), 1) << first;
        EXPECT_NE(err.find((data / EmbeddedBackend::FileName).string()), std::string::npos) << err;
        const auto after = List("catalogue");
        ASSERT_EQ(after.size(), before.size()) << first;
        // Ids are compared because a store made afresh could show the same names, but under new
        // ids.
        for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].id, before[i].id);
    }
}

TEST_F(AdminFixture, InitSeedsTheShippedCatalogueAsTheGameDoes) {
    Lines shipped;
    // The expected names come from the shipped file itself, in its order, so the test needs no
    // change when levels are added to it.
    for (const auto& level : json::parse(*ReadWholeFile(ShippedCatalogue)))
        shipped.push_back(level["levelName"]);
    ASSERT_FALSE(shipped.empty());
    Expect({"init"});
    EXPECT_EQ(Names("catalogue"), shipped);
    Expect({"init"});  // as a later start of the game: nothing twice
    EXPECT_EQ(Names("catalogue"), shipped);
    EXPECT_TRUE(List("pending").empty());
}

TEST_F(AdminFixture, AnEmptyStoreNeverTakesTheShippedLevels) {
    Expect({"init", "--empty"});
    {
        Engine engine;
        engine.Errors().Quiet = true;
        // Built after the engine because it uses the engine's tasks and errors, and so destroyed
        // before it. The inner block ends both before the admin commands open the store again.
        const EmbeddedBackend game(data / EmbeddedBackend::FileName, engine.Tasks(),
                                   ShippedCatalogue, engine.Errors());
        EXPECT_TRUE(game.Problems().empty());
    }
    EXPECT_TRUE(List("catalogue").empty());
    // A plain init would mean seeding, which a store made empty refuses for good; the message has
    // to name --empty as the reason.
    EXPECT_EQ(Run({"init"}), 1);
    EXPECT_NE(err.find("--empty"), std::string::npos) << err;
    EXPECT_TRUE(List("catalogue").empty());
}

TEST_F(AdminFixture, CommandsOtherThanInitNeedAStore) {
    const std::string file = (dir / "levels.json").string();
    // The file to import is real, so the missing store is the only reason left for the import to
    // fail.
    File("levels.json", json::array({Level("A")}).dump());
    for (const Lines& args : {Lines{"catalogue"}, Lines{"pending"}, Lines{"approve", "Id0000000A"},
                              Lines{"reject", "Id0000000A"}, Lines{"import", file},
                              Lines{"export", (dir / "out.json").string()}}) {
        EXPECT_EQ(Run(args), 1) << args[0];
        EXPECT_NE(err.find("no store at"), std::string::npos) << err;
    }
    // A refused command must not leave a database behind, as merely opening one could, or the next
    // command would take it for a store.
    EXPECT_FALSE(fs::exists(data / EmbeddedBackend::FileName));
    EXPECT_FALSE(fs::exists(dir / "out.json"));
}

TEST_F(AdminFixture, BadUsageShowsTheUsageAndExitsTwo) {
    for (const Lines& args : {Lines{}, Lines{"frobnicate"}, Lines{"approve"}, Lines{"import"},
                              Lines{"export", "a.json", "b.json"}, Lines{"catalogue", "extra"},
                              Lines{"init", "--approve"}, Lines{"--verbose", "catalogue"}}) {
        // RunAdmin is called directly with streams of its own, which shows that the usage goes to
        // the error stream and nothing to the output.
        std::ostringstream o;
        std::ostringstream e;
        EXPECT_EQ(RunAdmin(args, o, e), 2) << testing::PrintToString(args);
        EXPECT_NE(e.str().find("usage: lockstep-admin"), std::string::npos) << e.str();
        EXPECT_TRUE(o.str().empty());
    }
    std::ostringstream o;
    std::ostringstream e;
    EXPECT_EQ(RunAdmin({"--data-dir"}, o, e), 2);
    EXPECT_EQ(RunAdmin({"--help"}, o, e), 0);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the output begins with the usage.
    EXPECT_EQ(o.str().rfind("usage: lockstep-admin", 0), 0u) << o.str();
}

}  // namespace
}  // namespace lockstep
