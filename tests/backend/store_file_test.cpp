// The store file itself: who may read it, which version of the game made it, what a player is told
// when it cannot be used, and rows in it that are not the game's.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "EmbeddedRun.h"
#include "platform/backend/embedded/StoreSchema.h"

namespace lockstep {
namespace {

using namespace test;

mode_t ModeOf(const fs::path& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) return 0;
    return status.st_mode & 0777;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The message of the call's failure, or "done".
template <class T>
std::string FailureOf(Engine& engine, Task<T> task) {
    try {
        Await(engine, std::move(task));
    } catch (const std::exception& e) {
        return e.what();
    }
    return "done";
}

struct StoreFile : EmbeddedFixture {
    std::string Errors() {
        std::string all;
        for (const auto& message : engine.Errors().Messages()) all += message + "\n";
        return all;
    }
    void Sql(const std::string& sql) {
        sqlite::Database db(file);
        db.Execute(sql.c_str());
    }
    // A record planted by hand, its data taken as it is.
    void Plant(const std::string& className, const std::string& id, const std::string& data,
               const std::string& created = "2000-01-01T00:00:00.000Z") {
        sqlite::Database db(file);
        store::InsertRecord(db, className, id, data, created);
    }
    CloudObject Saved(const std::string& className,
                      std::vector<std::pair<std::string, json>> keys) {
        CloudObject record = CloudObject::New(className);
        for (const auto& [key, value] : keys) record.Set(key, value);
        Wait(backend->Save(record));
        return record;
    }
};

TEST_F(StoreFile, TheStoreAndItsCompanionsAreTheUsersAloneInAnOpenFolder) {
    backend.reset();
    fs::remove(file);
    const mode_t umask = ::umask(022);
    fs::permissions(dir, fs::perms(0755));
    Open();
    Saved("Note", {{"n", 1}});
    ::umask(umask);
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const fs::path companion = file.string() + suffix;
        ASSERT_TRUE(fs::exists(companion)) << companion;
        EXPECT_EQ(ModeOf(companion), 0600u) << companion;
    }
    EXPECT_EQ(Errors(), "");
}

TEST_F(StoreFile, AStoreOpenToOthersIsMadePrivateAndSaidSo) {
    Saved("Note", {{"n", 1}});
    backend.reset();
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const fs::path companion = file.string() + suffix;
        std::ofstream(companion, std::ios::app).flush();
        ASSERT_EQ(::chmod(companion.c_str(), 0644), 0);
    }
    Open();
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        EXPECT_EQ(ModeOf(file.string() + suffix), 0600u) << suffix;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        EXPECT_TRUE(
            Contains(Errors(), "store.db" + std::string(suffix) + " was open to other users"))
            << Errors();
    EXPECT_EQ(All("Note").size(), 1u);
}

TEST_F(StoreFile, AStoreCarriesItsVersionAndOneWithoutItIsStampedKeepingItsRecords) {
    EXPECT_EQ(Scalar(file, "PRAGMA user_version"), "1");
    const CloudObject kept = Saved("Note", {{"n", 7}});
    backend.reset();
    // As the game made it before stores carried a version.
    Sql("PRAGMA user_version = 0");
    Open();
    EXPECT_EQ(Scalar(file, "PRAGMA user_version"), "1");
    const auto notes = All("Note");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].ObjectId(), kept.ObjectId());
    EXPECT_EQ(notes[0].Get("n"), 7);
}

TEST_F(StoreFile, AStoreOfANewerGameIsRefusedNamingTheFileAndLeftAsItIs) {
    backend.reset();
    fs::remove(file);
    Sql("CREATE TABLE future (x); PRAGMA user_version = 2");
    Open();
    const std::string failure = FailureOf(engine, backend->LogIn("ann", "pw"));
    EXPECT_TRUE(Contains(failure, file.string())) << failure;
    EXPECT_TRUE(Contains(failure, "made by a newer version of the game")) << failure;
    backend.reset();
    EXPECT_EQ(Scalar(file, "PRAGMA user_version"), "2");
    EXPECT_EQ(Scalar(file, "SELECT count(*) FROM sqlite_master WHERE name = 'records'"), "0");
    EXPECT_EQ(Scalar(file, "PRAGMA journal_mode"), "delete");
}

TEST_F(StoreFile, AStoreThatCannotBeUsedIsNamedWithWhatToDo) {
    const struct {
        const char* what;
        std::function<void()> spoil;
        const char* advice;
    } cases[] = {
        {"not a database", [&] { std::ofstream(file, std::ios::trunc) << std::string(4096, 'x'); },
         "move it aside"},
        {"its folder is missing", [&] { fs::remove_all(dir); }, "check that its folder exists"},
    };
    for (const auto& c : cases) {
        backend.reset();
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.spoil();
        Open();
        const std::string failure = FailureOf(engine, backend->LogIn("ann", "pw"));
        EXPECT_TRUE(Contains(failure, file.string())) << c.what << ": " << failure;
        EXPECT_TRUE(Contains(failure, c.advice)) << c.what << ": " << failure;
    }
}

TEST_F(StoreFile, AStoreThatCouldNotBeOpenedOpensAtTheNextCallOnceMended) {
    backend.reset();
    fs::remove_all(dir);
    Open();
    EXPECT_NE(FailureOf(engine, backend->SignUp("ann", "pw")), "done");
    fs::create_directories(dir);
    EXPECT_EQ(FailureOf(engine, backend->SignUp("ann", "pw")), "done");
    EXPECT_EQ(FailureOf(engine, backend->LogIn("ann", "pw")), "done");
}

TEST_F(StoreFile, AStoreHeldByAnotherProgramSaysToCloseIt) {
    sqlite::Database other(file);
    other.Execute("BEGIN EXCLUSIVE");
    const std::string failure = FailureOf(engine, backend->SignUp("ann", "pw"));
    other.Execute("ROLLBACK");
    EXPECT_TRUE(Contains(failure, file.string())) << failure;
    EXPECT_TRUE(Contains(failure, "another program holds it")) << failure;
}

// Rows the game never writes: a level's data that is no JSON, that holds bytes that are no UTF-8,
// and JSON that is no level (which the game's reader refuses by itself).
struct PlantedLevels : StoreFile {
    std::string good;
    void SetUp() override {
        StoreFile::SetUp();
        good = Saved("LevelData", {{"public", true}, {"checked", true}, {"levelName", "Good"}})
                   .ObjectId();
        backend.reset();
        Plant("LevelData", "NotJson000", "not json");
        Plant("LevelData", "BadUtf8000",
              "{\"public\": true, \"checked\": true, \"levelName\": \"a\xff\"}");
        Plant("LevelData", "NoLevel000", "{\"public\": true, \"checked\": true, \"row\": 8}");
        Open();
    }
    std::vector<std::string> Published() {
        std::vector<std::string> ids;
        for (const auto& record : Wait(backend->Find(
                 Query("LevelData", {{"public", true}, {"checked", true}}, "createdAt"))))
            ids.push_back(record.ObjectId() + (record.Has("public") ? "" : " without keys"));
        return ids;
    }
};

TEST_F(PlantedLevels, AQueryGoesOnPastADamagedRowAndNamesItOnce) {
    EXPECT_EQ(Published(),
              (std::vector<std::string>{"BadUtf8000 without keys", "NoLevel000", good}));
    EXPECT_EQ(Published().size(), 3u);
    const auto& messages = engine.Errors().Messages();
    for (const std::string id : {"NotJson000", "BadUtf8000"}) {
        EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                                [&](const std::string& m) {
                                    return Contains(m, "LevelData record " + id + " is damaged") &&
                                           Contains(m, file.string());
                                }),
                  1)
            << Errors();
    }
    EXPECT_FALSE(Contains(Errors(), "NoLevel000"));
}

TEST_F(PlantedLevels, EveryQueryShapeTakesADamagedRow) {
    const struct {
        const char* what;
        CloudQuery query;
    } cases[] = {
        {"no keys", Query("LevelData")},
        {"a text key", Query("LevelData", {{"levelName", "Good"}})},
        {"a null key", Query("LevelData", {{"owner", nullptr}})},
        {"ordered by a key", Query("LevelData", {}, "levelName")},
    };
    for (const auto& c : cases) {
        std::vector<CloudObject> found;
        EXPECT_NO_THROW(found = Wait(backend->Find(c.query))) << c.what;
        EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](const CloudObject& r) {
            return r.ObjectId() == good;
        })) << c.what;
    }
}

TEST_F(PlantedLevels, ADamagedRowIsNotOverwrittenAndAReferenceToItComesWithoutKeys) {
    const char* stored = "SELECT hex(data) FROM records WHERE id = 'BadUtf8000'";
    const std::string before = Scalar(file, stored);
    CloudObject damaged = CloudObject::Reference("LevelData", "BadUtf8000");
    damaged.Set("levelName", "Mended");
    const std::string failure = FailureOf(engine, backend->Save(damaged));
    EXPECT_TRUE(Contains(failure, "BadUtf8000 is damaged")) << failure;
    EXPECT_EQ(Scalar(file, stored), before);

    CloudObject holder = Saved("Holder", {});
    holder.AddToArray("levels", CloudObject::Reference("LevelData", "BadUtf8000"));
    holder.AddToArray("levels", CloudObject::Reference("LevelData", good));
    Wait(backend->Save(holder));
    CloudObject read = CloudObject::Reference("Holder", holder.ObjectId());
    Wait(backend->Fetch(read, {"levels"}));
    const auto levels = read.GetObjects("levels");
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_FALSE(levels[0].Has("levelName"));
    EXPECT_EQ(levels[1].Get("levelName"), "Good");
}

}  // namespace
}  // namespace lockstep
