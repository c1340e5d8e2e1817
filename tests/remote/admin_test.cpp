// lockstep-admin against the server, run as the operator runs it: the master key comes from the
// environment only, every command works as on the embedded store, and a bad id changes nothing.
#include <sys/wait.h>

#include <fstream>

#include "platform/device/AtomicFile.h"
#include "remote/Remote.h"

namespace lockstep::test {
namespace {

using nlohmann::json;
using Lines = std::vector<std::string>;

// What one run of the tool left behind, copied out of the output files so that it outlives the
// next run. The status -1 marks a run that has no exit status of its own, and no real exit status
// equals it.
struct Tool {
    int status = -1;
    std::string out;
    std::string err;
};

// The first two fields of one line the tool printed. Fields after the name are ignored.
struct Listed {
    std::string id;
    std::string name;
};

// Splits the text into lines and each line at its tabs: "x1\tmine\t2" gives the id "x1" and the
// name "mine". A line without a tab becomes an id with an empty name, an empty line still counts
// as a level, and empty text gives none.
std::vector<Listed> Listing(const std::string& text) {
    std::vector<Listed> levels;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        Listed level;
        std::getline(fields, level.id, '\t');
        std::getline(fields, level.name, '\t');
        levels.push_back(level);
    }
    return levels;
}

struct AdminTool : ::testing::Test {
    TempFolder folder;

    // Runs the tool with `environment` ("NAME=value ..." or "-u NAME") in front of it.
    Tool Run(const std::string& arguments, const std::string& environment = "") {
        // Both names are the same for every run of a test, so each run overwrites the output of
        // the one before. The two streams are kept apart because the tests check them separately.
        const fs::path out = folder.path / "out.txt";
        const fs::path err = folder.path / "err.txt";
        // The shell splits this line, so `environment` and `arguments` may hold several words, and
        // callers must quote paths and ids themselves. With an empty `environment` the tool
        // inherits this process's variables unchanged, the master key among them.
        const std::string command = "env " + environment + " '" + LOCKSTEP_ADMIN + "' " +
                                    arguments + " >'" + out.string() + "' 2>'" + err.string() + "'";
        const int raw = std::system(command.c_str());
        Tool tool;
        // `std::system` gives a wait status, not the exit code: on Linux a tool that exits with 2
        // arrives here as 512. The macros turn it back into the 2 that the tests compare with.
        tool.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        std::ifstream o(out), e(err);
        tool.out.assign(std::istreambuf_iterator<char>(o), {});
        tool.err.assign(std::istreambuf_iterator<char>(e), {});
        return tool;
    }
    // On the test server, with the key the environment holds.
    Tool OnServer(const std::string& arguments) {
        // The address and the app id go in as options, while the key reaches the tool only through
        // the inherited environment.
        Tool tool = Run("--server '" + Env("LOCKSTEP_TEST_SERVER") + "' --app-id '" +
                        Env("LOCKSTEP_TEST_APP_ID") + "' " + arguments);
        // Every run made through this method is also a check that the key is not printed. The
        // variable must be set: an empty key would be found at position 0 and both checks would
        // fail.
        EXPECT_EQ(tool.out.find(Env("LOCKSTEP_MASTER_KEY")), std::string::npos);
        EXPECT_EQ(tool.err.find(Env("LOCKSTEP_MASTER_KEY")), std::string::npos);
        return tool;
    }
    // The names of the listed levels that start with `tag`, in the listing's order.
    Lines Ours(const std::string& command, const std::string& tag) {
        // The server is shared with other tests, so their levels are filtered out by the tag. The
        // tag is then cut off: with the tag "a12-" the level "a12-B" is given as "B".
        const Tool tool = OnServer(command);
        EXPECT_EQ(tool.status, 0) << tool.err;
        Lines names;
        for (const auto& level : Listing(tool.out))
            if (level.name.rfind(tag, 0) == 0) names.push_back(level.name.substr(tag.size()));
        return names;
    }
};

// No row needs the test server, so this test does not skip without it. In the table, status 2 goes
// with a command line that is wrong in itself, and status 1 with a run that was refused or got no
// answer.
TEST_F(AdminTool, TheServerIsReachedOnlyWithTheMasterKeyFromTheEnvironment) {
    const std::string key = "key-" + Unique("never-shown");
    const struct {
        const char* what;
        std::string environment;
        std::string arguments;
        int status;
        std::string named;
    } cases[] = {
        {"no master key", "-u LOCKSTEP_MASTER_KEY",
         "--server http://127.0.0.1:9/parse --app-id a catalogue", 1, "LOCKSTEP_MASTER_KEY"},
        {"an empty master key", "LOCKSTEP_MASTER_KEY=",
         "--server http://127.0.0.1:9/parse --app-id a catalogue", 1, "LOCKSTEP_MASTER_KEY"},
        {"plain http elsewhere", "LOCKSTEP_MASTER_KEY=" + key,
         "--server http://example.org/parse --app-id a catalogue", 1, "https://"},
        {"a server that is down", "LOCKSTEP_MASTER_KEY=" + key,
         "--server http://127.0.0.1:9/parse --app-id a pending", 1, "no answer"},
        {"a key given as an option", "LOCKSTEP_MASTER_KEY=" + key,
         "--server http://127.0.0.1:9/parse --app-id a --master-key " + key + " catalogue", 2,
         "unknown option --master-key"},
        {"a server without an app id", "LOCKSTEP_MASTER_KEY=" + key,
         "--server http://127.0.0.1:9/parse catalogue", 2, "--app-id"},
        {"a server and a data folder", "LOCKSTEP_MASTER_KEY=" + key,
         "--server http://127.0.0.1:9/parse --app-id a --data-dir /tmp catalogue", 2, "--data-dir"},
        {"init on a server", "LOCKSTEP_MASTER_KEY=" + key,
         "--server http://127.0.0.1:9/parse --app-id a init", 2, "init"},
    };
    for (const auto& c : cases) {
        const Tool tool = Run(c.arguments, c.environment);
        EXPECT_EQ(tool.status, c.status) << c.what << ": " << tool.err;
        EXPECT_NE(tool.err.find(c.named), std::string::npos) << c.what << ": " << tool.err;
        // Only the rows with status 1 are held to an empty standard output. For the rows with
        // status 2 the test makes no demand on it.
        if (c.status == 1) {
            EXPECT_TRUE(tool.out.empty()) << c.what;
        }
        // The refused key option is named, its value is not.
        EXPECT_EQ(tool.err.find(key), std::string::npos) << c.what << ": " << tool.err;
        EXPECT_EQ(tool.out.find(key), std::string::npos) << c.what;
    }
}

// Run is used directly because OnServer has no way to replace the key. The assignment in front of
// the command overrides the real key for this one run, and the made-up key is what must not
// appear.
TEST_F(AdminTool, AWrongMasterKeyIsRefusedByTheServerWithoutBeingShown) {
    REQUIRE_SERVER();
    const std::string key = "wrong-" + Unique("key");
    const Tool tool = Run("--server '" + Env("LOCKSTEP_TEST_SERVER") + "' --app-id '" +
                              Env("LOCKSTEP_TEST_APP_ID") + "' pending",
                          "LOCKSTEP_MASTER_KEY=" + key);
    EXPECT_EQ(tool.status, 1);
    EXPECT_TRUE(tool.out.empty());
    EXPECT_EQ(tool.err.find(key), std::string::npos) << tool.err;
}

// The steps build on each other and cannot be reordered. A is published, B, C and D wait, B is
// approved, the refused commands change nothing, then A and C are rejected. That leaves B in the
// catalogue and D pending.
TEST_F(AdminTool, EveryCommandWorksOnTheServerAsOnTheEmbeddedStore) {
    REQUIRE_SERVER();
    // Short enough for a level name made by import (24 characters), unique to this run.
    const std::string tag =
        "a" + std::to_string(std::hash<std::string>{}(Unique("admin")) % 1000000000000) + "-";
    // The levels are written as neither public nor checked, so a level that turns up in the
    // catalogue got there through the command and not through its file.
    const auto file = [&](const std::string& name, const Lines& levels) {
        json array = json::array();
        for (const auto& level : levels) array.push_back(TinyLevel(tag + level, false, false));
        const fs::path path = folder.path / name;
        WriteFileAtomically(path, array.dump());
        return path.string();
    };
    // Declared before the guard below, because locals are destroyed in reverse order and the guard
    // still reads this list. The guard holds a reference, so ids added later are covered, and it
    // also runs when an ASSERT leaves the test early.
    std::vector<std::string> made;
    struct Unpublish {
        std::vector<std::string>& ids;
        ~Unpublish() {
            for (const auto& id : ids)
                AsOperator("PUT", "/classes/LevelData/" + id, json{{"public", false}});
        }
    } unpublish{made};

    const Tool approved = OnServer("import '" + file("approved.json", {"A"}) + "' --approve");
    ASSERT_EQ(approved.status, 0) << approved.err;
    ASSERT_EQ(Listing(approved.out).size(), 1u);
    const std::string a = Listing(approved.out)[0].id;
    made.push_back(a);
    EXPECT_EQ(Ours("catalogue", tag), Lines{"A"});

    const Tool imported = OnServer("import '" + file("pending.json", {"B", "C", "D"}) + "'");
    ASSERT_EQ(imported.status, 0) << imported.err;
    // Import prints the new ids in the order of the file, so 0 is B, 1 is C and 2 is D. The
    // commands below rely on these positions.
    const auto pending = Listing(imported.out);
    ASSERT_EQ(pending.size(), 3u);
    for (const auto& level : pending) made.push_back(level.id);
    EXPECT_EQ(Ours("pending", tag), (Lines{"B", "C", "D"}));
    EXPECT_EQ(Ours("catalogue", tag), Lines{"A"});

    // Copies of A, as every tiny level is: the lists are what counts here.
    EXPECT_EQ(OnServer("approve " + pending[0].id + " --force").status, 0);
    EXPECT_EQ(Ours("catalogue", tag), (Lines{"A", "B"}));
    EXPECT_EQ(Ours("pending", tag), (Lines{"C", "D"}));

    // Any id that cannot be changed refuses the whole command, and names the id.
    const struct {
        std::string command;
        std::string bad;
    } refused[] = {
        {"approve", "NoSuchId00"},
        {"approve", a},  // published already, so not pending
        {"reject", "NoSuchId00"},
        {"reject", "../../users"},
    };
    // The bad id stands between C and D, which could both be changed. A tool that worked through
    // the ids one at a time would already have changed C when it met the bad one, and the lists
    // would show it.
    for (const auto& c : refused) {
        const Tool tool =
            OnServer(c.command + " " + pending[1].id + " '" + c.bad + "' " + pending[2].id);
        EXPECT_EQ(tool.status, 1) << c.command << " " << c.bad;
        EXPECT_NE(tool.err.find(c.bad), std::string::npos) << tool.err;
        EXPECT_NE(tool.err.find("nothing was changed"), std::string::npos) << tool.err;
        EXPECT_EQ(Ours("pending", tag), (Lines{"C", "D"})) << c.command << " " << c.bad;
        EXPECT_EQ(Ours("catalogue", tag), (Lines{"A", "B"})) << c.command << " " << c.bad;
    }

    // Rejected: out of its list, the record kept.
    EXPECT_EQ(OnServer("reject " + a + " " + pending[1].id).status, 0);
    EXPECT_EQ(Ours("catalogue", tag), Lines{"B"});
    EXPECT_EQ(Ours("pending", tag), Lines{"D"});
    EXPECT_EQ(AsOperator("GET", "/classes/LevelData/" + a)["public"], false);

    const fs::path exported = folder.path / "exported.json";
    EXPECT_EQ(OnServer("export '" + exported.string() + "'").status, 0);
    // The export holds the whole catalogue, other tests' levels included, so B is picked out by
    // name. If it is absent, the null value makes the comparison below fail.
    const json levels = json::parse(*ReadWholeFile(exported));
    const json ours = [&] {
        for (const auto& level : levels)
            if (level["levelName"] == tag + "B") return level;
        return json();
    }();
    // B was imported with both flags false, so the two true values come from its approval. The
    // comparison is of the whole object: an extra key in the export, such as the record's id,
    // would fail it.
    EXPECT_EQ(ours, TinyLevel(tag + "B", true, true));
}

}  // namespace
}  // namespace lockstep::test
