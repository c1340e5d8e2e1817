/*
 * Drives the embedded store through its public calls and checks what comes back, what lands in the
 * SQLite file and what is still there after a reopening. The tests take a fresh store from
 * EmbeddedFixture and run frames until a call completes. Where the store's own answers would prove
 * too little, they read the file directly through a second connection. The crash test forks a
 * child that writes to the same file, after the parent has closed its store.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "EmbeddedRun.h"
#include "platform/device/AtomicFile.h"

namespace lockstep {
namespace {

using namespace test;

// Three ways into one account: the object id stays the same, while the session token is new after
// a log-in and kept when a session is resumed.
TEST_F(EmbeddedFixture, SignUpLogInAndBecomeGiveTheSameUser) {
    const auto started = std::chrono::steady_clock::now();
    const CloudObject user = Wait(backend->SignUp("ann", "correct horse"));
    const auto took = std::chrono::steady_clock::now() - started;
    // Goes into the test report without being asserted, since the time depends on the machine.
    RecordProperty("sign_up_ms", static_cast<int>(took / std::chrono::milliseconds(1)));
    EXPECT_EQ(user.ClassName(), CloudObject::UserClass);
    EXPECT_EQ(user.ObjectId().size(), 10u);
    EXPECT_EQ(user.UserName(), "ann");
    EXPECT_EQ(user.SessionToken().size(), 64u);
    EXPECT_TRUE(user.IsDataAvailable());
    EXPECT_FALSE(user.CreatedAt().empty());

    const CloudObject again = Wait(backend->LogIn("ann", "correct horse"));
    EXPECT_EQ(again.ObjectId(), user.ObjectId());
    EXPECT_NE(again.SessionToken(), user.SessionToken());
    // The token from the sign-up still works after a later log-in has issued another.
    const CloudObject resumed = Wait(backend->Become(user.SessionToken()));
    EXPECT_EQ(resumed.ObjectId(), user.ObjectId());
    EXPECT_EQ(resumed.UserName(), "ann");
    EXPECT_EQ(resumed.SessionToken(), user.SessionToken());
}

// A wrong password gives the same code as an unknown name, so a failed log-in does not tell which
// of the two was wrong.
TEST_F(EmbeddedFixture, SignInFailuresHaveTheirCodes) {
    Wait(backend->SignUp("ann", "correct horse"));
    // The calls are closures, so each is made inside CodeOf, where its error is caught.
    const struct {
        const char* what;
        std::function<Task<CloudObject>()> call;
        int code;
    } cases[] = {
        {"taken name", [&] { return backend->SignUp("ann", "other"); }, BackendCode::UsernameTaken},
        {"unknown name", [&] { return backend->LogIn("bob", "x"); }, BackendCode::NoSuchUser},
        {"wrong password", [&] { return backend->LogIn("ann", "wrong"); }, BackendCode::NoSuchUser},
        {"unknown token", [&] { return backend->Become(std::string(64, 'a')); },
         BackendCode::NoSuchUser},
        {"empty password", [&] { return backend->SignUp("cy", ""); }, BackendCode::InvalidValue},
    };
    for (const auto& c : cases) EXPECT_EQ(CodeOf([&] { Wait(c.call()); }), c.code) << c.what;
}

// Looks for the password in two places: the columns of the user's row and the raw bytes of the
// files in the folder.
TEST_F(EmbeddedFixture, PasswordIsNeverStoredInTheClear) {
    const std::string password = "Zebra-Quartz-7781";
    Wait(backend->SignUp("ann", password));
    backend.reset();  // checkpoints the log into the main file

    sqlite::Database db(file);
    auto row = db.Prepare("SELECT name, salt, hash, iterations, data FROM users");
    ASSERT_TRUE(row.Step());
    EXPECT_EQ(row.Blob(1).size(), 16u);
    EXPECT_EQ(row.Blob(2).size(), 32u);
    // A lower bound, so raising the iteration count does not break the test.
    EXPECT_GE(row.Int(3), 100000);
    for (int column = 0; column < 5; ++column)
        EXPECT_EQ(row.Text(column).find(password), std::string::npos) << column;
    // The raw scan also covers free pages and any log beside the database, which a query would not
    // show.
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(ReadWholeFile(entry.path())->find(password), std::string::npos) << entry.path();
}

TEST_F(EmbeddedFixture, SavingAReferenceSavesTheUnsavedRecordAndIncludeBringsItsData) {
    CloudObject user = Wait(backend->SignUp("ann", "pw"));
    CloudObject level = CloudObject::New("LevelData");
    level.Set("levelName", "Mine");
    // The same unsaved record hangs on the user twice, in a field and in an array, and is not
    // saved by a call of its own.
    user.Set("lastLevel", level);
    user.AddToArray("levels", level);
    Wait(backend->Save(user));
    // Saving `user` alone reaches this handle as well: the nested record now has its id and
    // creation time.
    ASSERT_FALSE(level.IsNew());
    EXPECT_FALSE(level.CreatedAt().empty());

    CloudObject plain = CloudObject::Reference(CloudObject::UserClass, user.ObjectId());
    Wait(backend->Fetch(plain));
    ASSERT_TRUE(plain.GetObject("lastLevel"));
    // Without an include, the reference comes back as an id with no data behind it.
    EXPECT_FALSE(plain.GetObject("lastLevel")->IsDataAvailable());
    EXPECT_EQ(plain.UserName(), "ann");

    CloudObject full = CloudObject::Reference(CloudObject::UserClass, user.ObjectId());
    // Naming both keys brings the data of the records they refer to.
    Wait(backend->Fetch(full, {"lastLevel", "levels"}));
    const auto last = full.GetObject("lastLevel");
    ASSERT_TRUE(last);
    EXPECT_EQ(last->ObjectId(), level.ObjectId());
    EXPECT_TRUE(last->IsDataAvailable());
    EXPECT_EQ(last->Get("levelName"), "Mine");
    ASSERT_EQ(full.GetObjects("levels").size(), 1u);
    EXPECT_EQ(full.GetObjects("levels")[0].Get("levelName"), "Mine");
}

TEST_F(EmbeddedFixture, AddToArrayAppendsToTheStoredArray) {
    CloudObject owner = CloudObject::New("Owner");
    CloudObject first = CloudObject::New("LevelData");
    first.Set("levelName", "one");
    owner.AddToArray("levels", first);
    Wait(backend->Save(owner));

    // Another holder of the record, which knows nothing of the array, appends.
    CloudObject elsewhere = CloudObject::Reference("Owner", owner.ObjectId());
    CloudObject second = CloudObject::New("LevelData");
    second.Set("levelName", "two");
    elsewhere.AddToArray("levels", second);
    // The save must send the append itself. Written as a whole array, the one element this holder
    // knows of would replace "one".
    Wait(backend->Save(elsewhere));

    // A third handle, so the result comes from the store and not from what either writer still
    // holds.
    CloudObject read = CloudObject::Reference("Owner", owner.ObjectId());
    Wait(backend->Fetch(read, {"levels"}));
    const auto levels = read.GetObjects("levels");
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].Get("levelName"), "one");
    EXPECT_EQ(levels[1].Get("levelName"), "two");
    EXPECT_EQ(levels[1].ObjectId(), second.ObjectId());
}

TEST_F(EmbeddedFixture, UpdateChangesOnlyTheKeysSet) {
    CloudObject record = CloudObject::New("LevelData");
    record.Set("levelName", "a");
    record.Set("row", 3);
    Wait(backend->Save(record));
    // This handle knows the id and nothing else, so a save that replaced the whole record would
    // lose `levelName`.
    CloudObject partial = CloudObject::Reference("LevelData", record.ObjectId());
    partial.Set("row", 4);
    Wait(backend->Save(partial));
    CloudObject read = CloudObject::Reference("LevelData", record.ObjectId());
    Wait(backend->Fetch(read));
    EXPECT_EQ(read.Get("levelName"), "a");
    EXPECT_EQ(read.Get("row"), 4);
    EXPECT_EQ(read.CreatedAt(), record.CreatedAt());
}

TEST_F(EmbeddedFixture, EqualToQueriesOrderSkipAndLimit) {
    // One record more than the limit of 100 used below. Rank falls as n rises, from 200 at n = 0
    // to 100 at n = 100, so ordering by rank reverses the order of creation.
    for (int i = 0; i < 101; ++i) {
        CloudObject score = CloudObject::New("Score");
        score.Set("group", i % 3);
        score.Set("rank", 200 - i);
        score.Set("n", i);
        Wait(backend->Save(score));
    }
    const auto byDefault = Wait(backend->Find(Query("Score", {}, "", 0, 100)));
    ASSERT_EQ(byDefault.size(), 100u);
    EXPECT_EQ(byDefault.front().Get("n"), 0);  // creation order
    // A query left at its defaults also stops at 100 records.
    CloudQuery defaults;
    defaults.ClassName = "Score";
    EXPECT_EQ(Wait(backend->Find(defaults)).size(), 100u);
    EXPECT_EQ(Wait(backend->Find(Query("Score", {}, "", 100, 100))).size(), 1u);

    const auto page = Wait(backend->Find(Query("Score", {{"group", 1}}, "rank", 2, 5)));
    // Group 1 holds n = 1, 4, ..., 100; by rank ascending that is n = 100, 97, ...
    std::vector<int> ns;
    for (const auto& score : page) ns.push_back(score.Get("n").get<int>());
    // Skipping 2 passes over 100 and 97; the next five are 94 down to 82 in steps of three, with
    // ranks 106 to 118.
    EXPECT_EQ(ns, (std::vector<int>{94, 91, 88, 85, 82}));
    EXPECT_TRUE(Wait(backend->Find(Query("Score", {{"group", "1"}}))).empty());  // a text is not 1
}

// Texts with quotes, SQL and wildcards are plain data when they are values to compare with, and
// are refused with InvalidQuery as class names or keys.
TEST_F(EmbeddedFixture, HostileQueryTextsMatchNothingAndHarmNothing) {
    const std::vector<std::string> hostile = {"x' OR '1'='1", "\"; DROP TABLE records; --",
                                              "') OR 1=1 --", "%", "*"};
    for (int i = 0; i < 3; ++i) {
        CloudObject level = CloudObject::New("LevelData");
        level.Set("levelName", "level " + std::to_string(i));
        Wait(backend->Save(level));
    }
    // One record really bears the second text as its name. The query for it must find exactly that
    // record, which shows that the text is compared literally and not just turned away.
    CloudObject literal = CloudObject::New("LevelData");
    literal.Set("levelName", hostile[1]);
    Wait(backend->Save(literal));

    for (const auto& text : hostile) {
        const auto found = Wait(backend->Find(Query("LevelData", {{"levelName", text}})));
        EXPECT_EQ(found.size(), text == hostile[1] ? 1u : 0u) << text;
        EXPECT_EQ(CodeOf([&] { Wait(backend->Find(Query(text))); }), BackendCode::InvalidQuery)
            << text;
    }
    // Besides the SQL fragments, a key with a dot, an empty key and "_id" are refused.
    for (const std::string key : {"a') OR 1=1 --", "a\"", "a.b", "", "_id", "levelName' --"}) {
        EXPECT_EQ(CodeOf([&] {
                      Wait(backend->Find(Query("LevelData", {{key, 1}})));
                  }),
                  BackendCode::InvalidQuery)
            << key;
        if (!key.empty()) {  // no key to order by is the store's own order
            EXPECT_EQ(CodeOf([&] { Wait(backend->Find(Query("LevelData", {}, key))); }),
                      BackendCode::InvalidQuery)
                << key;
        }
    }
    // This is the number of tables in the whole file, so a table added to the schema changes it.
    // The four records are the three numbered levels and the literal one.
    EXPECT_EQ(Scalar(file, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"), "5");
    EXPECT_EQ(Scalar(file, "SELECT COUNT(*) FROM records"), "4");
}

TEST_F(EmbeddedFixture, UnknownObjectIdIsObjectNotFound) {
    CloudObject ghost = CloudObject::Reference("LevelData", "NoSuchId00");
    ghost.Set("row", 1);
    // Saving to an id the store does not hold must fail instead of creating the record; the count
    // of zero below confirms it.
    EXPECT_EQ(CodeOf([&] { Wait(backend->Save(ghost)); }), BackendCode::ObjectNotFound);
    EXPECT_EQ(CodeOf([&] { Wait(backend->Fetch(ghost)); }), BackendCode::ObjectNotFound);
    EXPECT_EQ(Scalar(file, "SELECT COUNT(*) FROM records"), "0");
}

TEST_F(EmbeddedFixture, CallsCompleteOnALaterFrame) {
    bool resumed = false;
    int failedWith = 0;
    CloudObject record = CloudObject::New("LevelData");
    // Without captures, as in Await. The two flags are references, which hold because the frames
    // that resume the coroutine run inside this test.
    engine.Spawn([](EmbeddedBackend& b, CloudObject r, bool& done, int& code) -> Task<void> {
        co_await b.Save(r);
        done = true;
        try {
            co_await b.LogIn("nobody", "x");
        } catch (const BackendError& e) {
            code = e.Code;
        }
    }(*backend, record, resumed, failedWith));
    // No frame has run since Spawn, so the caller must not have been resumed yet, however quickly
    // the save itself could finish.
    EXPECT_FALSE(resumed);
    EXPECT_EQ(engine.Tasks().Running(), 1u);
    // `failedWith` is set last, after both calls, so it alone can end the loop; ten frames are the
    // limit.
    for (int frame = 0; frame < 10 && failedWith == 0; ++frame) engine.Frame(1.0 / 60);
    EXPECT_TRUE(resumed);
    EXPECT_EQ(failedWith, BackendCode::NoSuchUser);
}

// The names in the order given. A level whose `levelName` is not a text makes `get` throw, which
// fails the test.
std::vector<std::string> Names(const std::vector<CloudObject>& levels) {
    std::vector<std::string> names;
    for (const auto& level : levels) names.push_back(level.Get("levelName").get<std::string>());
    return names;
}

TEST_F(EmbeddedFixture, OrderingByTheTimesUsesTheStoresOwnColumns) {
    for (const char* name : {"a", "b", "c"}) {
        CloudObject level = CloudObject::New("LevelData");
        level.Set("levelName", name);
        Wait(backend->Save(level));
    }
    // Neither time order is the saving order, and each has a tie that the saving order breaks.
    const struct {
        const char* name;
        const char* created;
        const char* updated;
    } times[] = {
        {"a", "2024-01-02T00:00:00.000Z", "2024-03-01T00:00:00.000Z"},
        {"b", "2024-01-01T00:00:00.000Z", "2024-03-01T00:00:00.000Z"},
        {"c", "2024-01-02T00:00:00.000Z", "2024-02-01T00:00:00.000Z"},
    };
    // A second connection sets the times behind the open store, so they are fixed values and not
    // the moments of the saves.
    sqlite::Database db(file);
    for (const auto& t : times)
        db.Prepare(
              "UPDATE records SET created = ?, updated = ? "
              "WHERE json_extract(data, '$.levelName') = ?")
            .Bind(1, t.created)
            .Bind(2, t.updated)
            .Bind(3, t.name)
            .Run();
    // By creation b is earliest, and a and c tie, with a saved first. By update c is earliest, and
    // a and b tie, again with a first. The two results differ, so mixing up the columns would
    // show.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"createdAt", {"b", "a", "c"}},
        {"updatedAt", {"c", "a", "b"}},
    };
    for (const auto& [key, expected] : cases)
        EXPECT_EQ(Names(Wait(backend->Find(Query("LevelData", {}, key)))), expected) << key;
}

TEST_F(EmbeddedFixture, SeedsTheShippedCatalogueOnceAndLaterAdditionsOnly) {
    const json shipped = json::parse(*ReadWholeFile(ShippedCatalogue));
    std::vector<std::string> expected;
    for (const auto& level : shipped) expected.push_back(level["levelName"]);

    // SetUp opened the store without a catalogue; this reopening is the first to seed it.
    Open(ShippedCatalogue);
    EXPECT_TRUE(backend->Problems().empty());
    auto levels = All("LevelData");
    EXPECT_EQ(Names(levels), expected);
    for (const auto& level : levels) {
        EXPECT_EQ(level.Get("public"), true);
        EXPECT_EQ(level.Get("checked"), true);
    }
    // The player's change to a shipped level must outlive every later start.
    CloudObject edited = CloudObject::Reference("LevelData", levels[0].ObjectId());
    edited.Set("public", false);
    Wait(backend->Save(edited));

    // A second start with the same catalogue adds no duplicates and keeps the order.
    Open(ShippedCatalogue);
    EXPECT_EQ(Names(All("LevelData")), expected);

    json longer = shipped;
    // A copy of the first level under a new name must count as a new level, although its other
    // content is the same apart from `public`.
    json extra = shipped[0];
    extra["levelName"] = "Brand New";
    extra["public"] = false;
    longer.push_back(extra);
    const fs::path next = dir / "catalogue-v2.json";
    WriteFileAtomically(next, longer.dump());
    Open(next);
    levels = All("LevelData");
    expected.push_back("Brand New");
    EXPECT_EQ(Names(levels), expected);
    // The entry said `public: false`, yet a seeded level comes out public. The first level keeps
    // the player's `false`, because it is already in the store and is not seeded again.
    EXPECT_EQ(levels.back().Get("public"), true);
    EXPECT_EQ(levels[0].Get("public"), false);
    EXPECT_EQ(levels[0].ObjectId(), edited.ObjectId());
}

TEST_F(EmbeddedFixture, ABadCatalogueSeedsNothingAndIsReported) {
    // The last case begins with a good entry and must still leave the store empty: one bad entry
    // rejects the whole catalogue.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"missing", std::nullopt},
        {"not json", "[{"},
        {"not an array", "{}"},
        {"no name", R"([{"levelName": "ok"}, {"row": 3}])"},
    };
    for (const auto& [what, contents] : cases) {
        const fs::path catalogue = dir / "bad.json";
        // Clears what the previous case wrote, so a case without contents finds no file at all.
        fs::remove(catalogue);
        if (contents) WriteFileAtomically(catalogue, *contents);
        Open(catalogue);
        // Open builds a new store each time, so the problems do not add up from case to case.
        EXPECT_EQ(backend->Problems().size(), 1u) << what;
        EXPECT_TRUE(All("LevelData").empty()) << what;
    }
}

// A child saves records without end and reports each id through a pipe once its save has
// completed. The parent kills it after enough reports, reopens the file and looks for the reported
// ids.
TEST_F(EmbeddedFixture, CommittedSavesSurviveAKillMidWrite) {
    // Closed before the fork, because an SQLite connection must not be carried into a child
    // process.
    backend.reset();
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeEnds[0]);
        Engine childEngine;
        childEngine.Errors().Quiet = true;
        EmbeddedBackend store(file, childEngine.Tasks(), {}, childEngine.Errors());
        for (int i = 0;; ++i) {
            CloudObject record = CloudObject::New("Crash");
            record.Set("n", i);
            record.Set("padding", std::string(2000, 'x'));
            try {
                Await(childEngine, store.Save(record));
            } catch (...) {
                // `_exit` skips the exit handlers and destructors that the child inherited as a
                // copy of the test program.
                _exit(1);
            }
            // Sent after the save has come back, so an id in the pipe stands for a committed
            // record.
            const std::string line = record.ObjectId() + "\n";
            if (write(pipeEnds[1], line.data(), line.size()) != static_cast<ssize_t>(line.size()))
                _exit(1);
        }
    }
    // While the parent held a write end of its own, its reads would never see the end of the pipe,
    // even after the child's death.
    close(pipeEnds[1]);
    std::string reported;
    char buffer[4096];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::count(reported.begin(), reported.end(), '\n') < 300 &&
           std::chrono::steady_clock::now() < deadline) {
        const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got <= 0) break;
        reported.append(buffer, static_cast<size_t>(got));
    }
    // SIGKILL cannot be caught, so the child gets no chance to finish a write or close its store.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // An ordinary exit would mean that a save or a write to the pipe had failed before the kill.
    EXPECT_TRUE(WIFSIGNALED(status));
    // Ids sent before the kill may still wait in the pipe. With no writer left, read returns 0
    // after the last of them.
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        reported.append(buffer, static_cast<size_t>(got));
    close(pipeEnds[0]);

    std::set<std::string> committed;
    // Keeps whole lines and drops an id cut short at the end. Without any line break, rfind gives
    // npos, and npos + 1 wraps to 0, which leaves an empty text.
    std::istringstream lines(reported.substr(0, reported.rfind('\n') + 1));
    for (std::string id; std::getline(lines, id);) committed.insert(id);
    ASSERT_GE(committed.size(), 300u);

    // The first opening after the kill, when SQLite has to cope with whatever the child left
    // unfinished.
    Open();
    std::set<std::string> stored;
    for (const auto& record : All("Crash")) stored.insert(record.ObjectId());
    // The check goes one way. The store may also hold a record whose id was not reported, since
    // the kill can fall between the commit and the write to the pipe.
    for (const auto& id : committed) EXPECT_TRUE(stored.contains(id)) << id;
    EXPECT_EQ(Scalar(file, "PRAGMA integrity_check"), "ok");
}

}  // namespace
}  // namespace lockstep
