// What lockstep-admin checks: levels the game cannot build never come in or go out to players,
// damaged rows are shown rather than stopping the command, and the store file stays private and
// of a version this tool reads.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "AdminRun.h"
#include "platform/backend/embedded/EmbeddedBackend.h"
#include "platform/backend/embedded/Sqlite.h"

namespace lockstep {
namespace {

using namespace test;

// Drives the admin commands against a real store and checks exit codes, messages and what the
// listings show afterwards. Good records enter through Import, while Plant and Sql write to the
// database directly to make states that the commands refuse to create. Both need a store that init
// has already made. Good and DamagedIds then split a listing into sound and damaged rows, so a
// test can show that bad data is reported without hiding or changing the good.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

struct AdminChecks : AdminFixture {
    // Worked out from data at each call, so it follows a test that switches folders.
    fs::path Store() const { return data / EmbeddedBackend::FileName; }
    void Sql(const std::string& sql) {
        sqlite::Database db(Store());
        db.Execute(sql.c_str());
    }
    // A level record planted by hand, its data taken as it is.
    void Plant(const std::string& id, const std::string& record) {
        // The new seq is one above the highest in the table, or 1 when the table is empty, so a
        // planted row comes after those already there.
        sqlite::Database db(Store());
        db.Prepare(
              "INSERT INTO records (class, id, data, created, updated, seq) VALUES "
              "('LevelData', ?, ?, '2000-01-01T00:00:00.000Z', '2000-01-01T00:00:00.000Z', "
              "(SELECT COALESCE(MAX(seq), 0) + 1 FROM records))")
            .Bind(1, id)
            .Bind(2, record)
            .Run();
    }
    // The names of the levels listed that are not damaged.
    Lines Good(const std::string& command) {
        Lines names;
        for (const auto& level : List(command))
            if (level.damaged.empty()) names.push_back(level.name);
        return names;
    }
    // Sets both flags on its own copy. A readable record with both is listed by catalogue and not
    // by pending, as NoLevel000 shows below.
    static json Published(json level) {
        level["public"] = true;
        level["checked"] = true;
        return level;
    }
};

TEST_F(AdminChecks, ImportRefusesALevelTheGameCannotBuildNamingIt) {
    json longName = Level("A name of twenty-five ch.");
    const struct {
        const char* what;
        json level;
        const char* named;
    } cases[] = {
        {"8 x 8", Level("Big", 8, 8), "\"row\""},
        {"100 x 100", Level("Huge", 100, 100), "\"row\""},
        {"a name longer than 24 characters", longName, "\"levelName\""},
    };
    Expect({"init", "--empty"});
    for (const auto& c : cases) {
        // The sound level comes first and the bad one second, at index 1, which is the "level 1"
        // looked for in the message.
        const fs::path file = File("bad.json", json::array({Level("Fine"), c.level}).dump());
        EXPECT_EQ(Run({"import", file.string(), "--approve"}), 1) << c.what;
        EXPECT_TRUE(Contains(err, file.string() + ": level 1")) << err;
        EXPECT_TRUE(Contains(err, c.named)) << err;
        // The catalogue stays empty although "Fine" was sound: one bad level refuses the whole
        // file. This check comes last because List replaces err.
        EXPECT_TRUE(List("catalogue").empty()) << c.what;
    }
    // Twenty-four characters, some of more than one byte, is a name.
    Import({Level("Chinese 二十四个字符的名字正好可以了啊啊"), Level("", 7, 7)}, true);
    // "Chinese " is 8 characters and the rest 16, which makes 24, though in UTF-8 they take 8 + 48
    // = 56 bytes. The second level shows that an empty name and a 7 x 7 board are also accepted.
    EXPECT_EQ(List("catalogue").size(), 2u);
}

TEST_F(AdminChecks, ApproveRefusesAPendingRecordThatIsNoLevelAndApprovesNothing) {
    Expect({"init", "--empty"});
    // Imported without approval, so it waits as pending and its id can be given to approve.
    const std::string fine = Import({Level("Fine")}, false)[0];
    json big = Level("Big");
    big["row"] = 8;
    big["public"] = true;
    Plant("TooBig0000", big.dump());
    Plant("NotJson000", "not json");
    for (const std::string bad : {"TooBig0000", "NotJson000"}) {
        // The good id stands before the bad one, so approving one by one until the first failure
        // would leave "Fine" in the catalogue.
        EXPECT_EQ(Run({"approve", fine, bad}), 1) << bad;
        EXPECT_TRUE(Contains(err, "level " + bad)) << err;
        EXPECT_TRUE(Contains(err, "nothing was approved")) << err;
        EXPECT_TRUE(Good("catalogue").empty()) << bad;
    }
    // The same id passes on its own, so the two refusals left it pending and unharmed.
    Expect({"approve", fine});
    EXPECT_EQ(Good("catalogue"), (Lines{"Fine"}));
}

// Rows the game never writes: data that is no JSON, bytes that are no UTF-8, and JSON that is no
// level; each among good levels.
struct DamagedRows : AdminChecks {
    void SetUp() override {
        // The base comes first: it makes the folder in which init then puts the store.
        AdminChecks::SetUp();
        Expect({"init", "--empty"});
        Import({Level("Before")}, true);
        Plant("NotJson000", "not json");
        // The byte 0xFF occurs nowhere in valid UTF-8, so this record has the shape of JSON and
        // fails on its bytes alone.
        Plant("BadUtf8000", "{\"public\": true, \"checked\": true, \"levelName\": \"a\xff\"}");
        Plant("NoLevel000", Published(json{{"row", 8}}).dump());
        // Added after the damaged rows, so a listing that stopped at the first of them would lose
        // this level.
        Import({Level("After")}, true);
    }
    Lines DamagedIds(const std::string& command) {
        Lines ids;
        for (const auto& level : List(command))
            if (level.damaged == "damaged") ids.push_back(level.id);
        // Sorted so that the expected lists can be written in alphabetical order, whatever order
        // the listing uses.
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

TEST_F(DamagedRows, ListingsShowThemAsDamagedAndGoOn) {
    const struct {
        const char* command;
        Lines damaged;
    } cases[] = {
        {"catalogue", {"BadUtf8000", "NoLevel000", "NotJson000"}},
        {"pending", {"BadUtf8000", "NotJson000"}},  // their list cannot be told
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DamagedIds(c.command), c.damaged) << c.command;
        for (const auto& id : c.damaged) EXPECT_TRUE(Contains(err, "level " + id)) << err;
    }
    EXPECT_EQ(Good("catalogue"), (Lines{"Before", "After"}));
}

TEST_F(DamagedRows, ExportLeavesThemOutSayingSoAndItsFileImportsAgain) {
    const fs::path file = dir / "exported.json";
    Expect({"export", file.string()});
    for (const std::string id : {"NotJson000", "BadUtf8000", "NoLevel000"})
        EXPECT_TRUE(Contains(err, "left out level " + id)) << err;
    EXPECT_TRUE(Contains(out, "wrote 2 levels")) << out;
    EXPECT_TRUE(Contains(out, "left out 3 damaged levels")) << out;

    // From here the commands work on a second, empty store, so the levels can only come from the
    // exported file.
    data = dir / "other";
    Expect({"init", "--empty"});
    Expect({"import", file.string(), "--approve"});
    EXPECT_EQ(Names("catalogue"), (Lines{"Before", "After"}));
}

TEST_F(AdminChecks, TheStoreIsMadePrivateAndAnOpenOneIsRepairedSayingSo) {
    // A loose mask and a folder open to others, so that the private mode of the store cannot come
    // from its surroundings.
    const mode_t umask = ::umask(022);
    fs::create_directories(data);
    fs::permissions(data, fs::perms(0755));
    Expect({"init"});
    ::umask(umask);
    struct stat status {};
    ASSERT_EQ(::stat(Store().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    ASSERT_EQ(::chmod(Store().c_str(), 0644), 0);
    // A command that only lists is enough to repair the mode. Its err is still there for the last
    // check, as no other command runs in between.
    Expect({"catalogue"});
    ASSERT_EQ(::stat(Store().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_TRUE(Contains(err, "store.sqlite was open to other users")) << err;
}

TEST_F(AdminChecks, AStoreOfANewerGameIsRefusedNamingTheFile) {
    Expect({"init", "--empty"});
    // Only the version number changes; the store is otherwise the one init just made.
    Sql("PRAGMA user_version = 2");
    // init is tried as well, with and without --empty, since it must not take over a store it
    // cannot read.
    for (const Lines& args : {Lines{"catalogue"}, Lines{"init"}, Lines{"init", "--empty"}}) {
        EXPECT_EQ(Run(args), 1) << args[0];
        EXPECT_TRUE(Contains(err, Store().string() + " was made by a newer version")) << err;
    }
}

}  // namespace
}  // namespace lockstep
