// The embedded store on a real SQLite file in a folder of the test's own, driven through frames as
// the game drives it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>

#include "platform/backend/embedded/EmbeddedBackend.h"
#include "platform/backend/embedded/Sqlite.h"
#include "platform/base/Outcome.h"
#include "platform/engine/Engine.h"

namespace lockstep::test {

namespace fs = std::filesystem;
using nlohmann::json;

inline const fs::path ShippedCatalogue = fs::path(LOCKSTEP_ASSET_DIR) / "levels" / "catalogue.json";

// Runs frames until the call completes, as the game's loop would; rethrows what it failed with.
template <class T>
T Await(Engine& engine, Task<T> task) {
    // Empty until the task ends; the coroutine fills it through a reference and the loop below
    // watches it.
    std::optional<Outcome<T>> outcome;
    // The lambda captures nothing: parameters move into the coroutine's frame, while captures
    // would die with the temporary lambda at the end of this statement.
    engine.Spawn([](Task<T> t, std::optional<Outcome<T>>& out) -> Task<void> {
        Outcome<T> ended = co_await Attempt(std::move(t));
        out.emplace(std::move(ended));
    }(std::move(task), outcome));
    // The bound of 100 frames makes a call that never ends fail the test instead of hanging it.
    for (int frame = 0; !outcome && frame < 100; ++frame) engine.Frame(1.0 / 60);
    if (!outcome) throw std::runtime_error("the call never completed");
    return outcome->Take();
}

// The code of the BackendError that `call` throws, or 0 when it throws nothing. An exception of
// another type passes through to the test.
template <class F>
inline int CodeOf(F call) {
    try {
        call();
    } catch (const BackendError& e) {
        return e.Code;
    }
    return 0;
}

// The first column of the first row, read straight from the file.
inline std::string Scalar(const fs::path& file, const char* sql) {
    sqlite::Database db(file);
    auto statement = db.Prepare(sql);
    return statement.Step() ? statement.Text(0) : "no row";
}

// An empty `ascendingBy` asks for the store's own order.
inline CloudQuery Query(std::string className,
                        std::vector<std::pair<std::string, json>> equalTo = {},
                        std::string ascendingBy = "", int skip = 0, int limit = 100) {
    return {std::move(className), std::move(equalTo), std::move(ascendingBy), skip, limit, {}, {}};
}

// Gives each test an engine, a folder and an open store of its own. `backend` is declared after
// `engine`, whose tasks and errors it was handed, so it is also destroyed before it.
struct EmbeddedFixture : ::testing::Test {
    Engine engine;
    std::ostringstream trace;
    fs::path dir;
    fs::path file;
    std::unique_ptr<EmbeddedBackend> backend;

    void SetUp() override {
        engine.Errors().Quiet = true;
        engine.GetTrace().SetOutput(&trace);
        std::string pattern = (fs::temp_directory_path() / "lockstep-backend-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = dir / "store.db";
        Open();
    }
    void TearDown() override {
        // The store closes its file before the folder is deleted.
        backend.reset();
        fs::remove_all(dir);
    }
    // Reopens the same file, as a restart of the game would. The explicit reset matters: the
    // assignment alone would build the new store before destroying the old one, and two would hold
    // the file at once.
    void Open(const fs::path& catalogue = {}) {
        backend.reset();
        backend =
            std::make_unique<EmbeddedBackend>(file, engine.Tasks(), catalogue, engine.Errors());
    }
    template <class T>
    T Wait(Task<T> task) {
        return Await(engine, std::move(task));
    }
    std::vector<CloudObject> All(const std::string& className) {
        return Wait(backend->Find(Query(className, {}, "", 0, 100000)));
    }
};

}  // namespace lockstep::test
