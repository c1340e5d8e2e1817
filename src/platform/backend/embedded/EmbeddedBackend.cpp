/*
 * Keeps users, sessions and records in an SQLite file on the device and answers as a server would.
 * A call that returns a Task goes through CompleteLater, which runs its work at once and delivers
 * the outcome through the task queue. The work reaches the database through Store(), which opens
 * it when needed, names damaged rows and seeds the shipped catalogue. Rows are read into a Row and
 * become CloudObjects in Take. Copies of a CloudObject share one record, so filling or marking a
 * copy here reaches the caller's.
 */
#include "platform/backend/embedded/EmbeddedBackend.h"

#include <algorithm>
#include <optional>
#include <variant>

#include "PasswordHash.h"
#include "ShippedLabels.h"
#include "Sqlite.h"
#include "StoreSchema.h"
#include "platform/base/ErrorLog.h"
#include "platform/device/AtomicFile.h"
#include "platform/device/DeviceId.h"

namespace lockstep {

using nlohmann::json;

namespace {

constexpr size_t SessionTokenBytes = 32;
// The meta key under which the hash of the last catalogue file taken in whole is kept.
constexpr const char* SeededCatalogue = "seeded-catalogue";
const std::string UserClass = CloudObject::UserClass;

// Being noreturn, it can end a check such as "if (!row) Fail(...)" and the code after it may rely
// on the row.
[[noreturn]] void Fail(int code, const std::string& message) {
    throw BackendError(code, message);
}

using store::Now;

// Only ASCII letters, digits and "_" pass, whatever the locale: "level_2" is a name, "a.b" and the
// empty text are not. The callers read front() only after this has ruled out the empty text.
bool IsName(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

// Key names go into JSON paths, so only plain names are taken; a leading "_" is the store's own.
void CheckKey(const std::string& key) {
    if (!IsName(key) || key.front() == '_') Fail(BackendCode::InvalidQuery, "bad key: " + key);
}

// The users' class is let through by name, since its calls go to a table of their own; other names
// with a leading "_" are refused.
void CheckClass(const std::string& className) {
    if (!IsName(className) || (className.front() == '_' && className != UserClass))
        Fail(BackendCode::InvalidQuery, "bad class name: " + className);
}

// A bound parameter of json_extract; the key is checked first, so the quotes cannot be escaped.
std::string KeyPath(const std::string& key) {
    // The name goes between quotes in the path, so "row" becomes $."row". CheckKey must come
    // first: a quote or a dot in the name would change what the path points to.
    CheckKey(key);
    return "$.\"" + key + "\"";
}

// The stored form of a reference. IsPointer recognises exactly these three keys when the data is
// read back, so the two have to change together.
json Pointer(const std::string& className, const std::string& objectId) {
    return {{"__type", "Pointer"}, {"className", className}, {"objectId", objectId}};
}

// Checks presence and type of each part, so that ReferenceOf can read them without a test of its
// own. A value that fails here is kept as plain JSON, not refused.
bool IsPointer(const json& value) {
    if (!value.is_object()) return false;
    const auto type = value.find("__type");
    const auto className = value.find("className");
    const auto objectId = value.find("objectId");
    return type != value.end() && *type == "Pointer" && className != value.end() &&
           className->is_string() && objectId != value.end() && objectId->is_string();
}

CloudObject ReferenceOf(const json& pointer) {
    return CloudObject::Reference(pointer["className"].get<std::string>(),
                                  pointer["objectId"].get<std::string>());
}

// An array becomes a list of records only when each entry is a pointer. One other entry among
// them, or an empty array, leaves it a plain JSON value, since nothing in an empty array tells
// what it was to hold.
CloudObject::Key DecodeKey(const std::string& name, const json& value) {
    if (IsPointer(value)) return {name, ReferenceOf(value)};
    if (value.is_array() && !value.empty() && std::all_of(value.begin(), value.end(), IsPointer)) {
        std::vector<CloudObject> objects;
        for (const auto& pointer : value) objects.push_back(ReferenceOf(pointer));
        return {name, std::move(objects)};
    }
    return {name, value};
}

// Does the work at once and hands its outcome to a later frame's step 5, as a network answer
// would arrive; a failure reaches the awaiter as a BackendError.
template <class T, class Work>
Task<T> CompleteLater(TaskQueue& tasks, Work work) {
    // The posted function holds its own copy of pending, which it completes when the queue runs
    // it; this coroutine waits on the same one until then.
    Pending<T> pending(tasks);
    std::exception_ptr error;
    try {
        if constexpr (std::is_void_v<T>) {
            work();
            tasks.Post([pending]() mutable { pending.SetDone(); });
        } else {
            // work() runs while the function to post is being made, so when it throws nothing has
            // been posted yet and the error below is the only outcome.
            tasks.Post([pending, value = work()]() mutable { pending.SetValue(std::move(value)); });
        }
    } catch (const BackendError&) {
        error = std::current_exception();
    } catch (const std::exception& e) {
        // Anything else thrown, such as an SQLite or JSON failure, is given a backend code, so
        // callers need to handle one type of error only.
        error = std::make_exception_ptr(BackendError(BackendCode::InternalError, e.what()));
    }
    if (error) tasks.Post([pending, error]() mutable { pending.SetException(error); });
    co_return co_await pending;
}

// One record as read from the users or the records table, before its keys are decoded.
struct Row {
    std::string id;
    json data;  // an empty object when the row is damaged
    std::string created;
    std::string updated;
    std::string name;  // users only
    bool damaged = false;
};

}  // namespace

EmbeddedBackend::EmbeddedBackend(std::filesystem::path databaseFile, TaskQueue& tasks,
                                 std::filesystem::path catalogue, ErrorLog& errors)
    : _tasks(tasks),
      _errors(errors),
      _file(std::move(databaseFile)),
      _catalogue(std::move(catalogue)) {
    try {
        Store();
    } catch (const std::exception&) {
        // Every call fails with the reason until the store opens, so the game shows its start-up
        // problem and the player can retry once it is mended.
    }
}

EmbeddedBackend::~EmbeddedBackend() = default;

// Gives the open database, opening it first when there is none. _db is set before the two steps
// below because both work through it, and it is dropped again if either throws, so an open store
// is one that went through both. A catalogue that is missing or refused does not throw: it is
// noted as a problem and the store opens without it.
sqlite::Database& EmbeddedBackend::Store() {
    if (_db) return *_db;
    _db = store::Open(_file, _errors);
    try {
        ReportDamagedRows();
        Seed(_catalogue);
    } catch (...) {
        // Opened again by the next call, which seeds what this one could not.
        _db.reset();
        throw;
    }
    return *_db;
}

// Kept in _problems as well as logged, unlike a damaged record, which NoteDamage only logs.
void EmbeddedBackend::Problem(const std::string& message) {
    _problems.push_back(message);
    _errors.Report(message);
}

// The set remembers each record already named, so one that is read over and over is logged once.
// It outlasts a failed opening, so opening again does not repeat the lines.
void EmbeddedBackend::NoteDamage(const std::string& className, const std::string& id) {
    if (!_damaged.insert(className + "/" + id).second) return;
    _errors.Report("the store " + _file.string() + ": the " + className + " record " + id +
                   " is damaged (" + store::Damaged +
                   "): it is read as a record without keys, and no query on its keys finds it");
}

// A row SQLite cannot read as JSON matches no query on its keys, so it is named at opening;
// one only the game's reader refuses is named when a call reads it.
void EmbeddedBackend::ReportDamagedRows() {
    // The second half has no class column to read, so the class of the users is bound in its place
    // and both halves give the same two columns.
    auto statement = _db->Prepare(
        "SELECT class, id FROM records WHERE NOT json_valid(data) "
        "UNION ALL SELECT ?, id FROM users WHERE NOT json_valid(data)");
    statement.Bind(1, UserClass);
    while (statement.Step()) NoteDamage(statement.Text(0), statement.Text(1));
}

// Takes each shipped level into the store once, known by its levelName. The file is first compared
// with the one last taken, then checked to its end, and only then written in one transaction. A
// file that is missing or refused leaves the store as it was and its hash unkept, so the next
// opening tries it again.
void EmbeddedBackend::Seed(const std::filesystem::path& catalogue) {
    // Also the way out for a store made to stay without shipped levels.
    if (catalogue.empty() || store::TakesNoShippedLevels(*_db)) return;
    json levels;
    std::string fileHash;
    try {
        const auto text = ReadWholeFile(catalogue);
        if (!text) {
            Problem("catalogue " + catalogue.string() + " is missing");
            return;
        }
        // Every launch opens the store; the catalogue changes only with a new version of the
        // game, so a file taken in whole before is not read level by level again.
        fileHash = HmacSha256Hex("lockstep shipped catalogue", *text);
        if (store::Meta(*_db, SeededCatalogue) == fileHash) return;
        levels = json::parse(*text);
    } catch (const std::exception& e) {
        Problem("catalogue " + catalogue.string() + ": " + e.what());
        return;
    }
    // Refused whole, as the game's own reader does: half a catalogue is worse than none.
    const auto refuse = [&](size_t index, const std::string& why) {
        Problem("catalogue " + catalogue.string() + ", level " + std::to_string(index) + ": " +
                why);
    };
    // Each refusal returns from Seed before the transaction below is opened, so nothing has to be
    // undone.
    if (!levels.is_array()) return refuse(0, "not an array of levels");
    for (size_t i = 0; i < levels.size(); ++i) {
        const auto& level = levels[i];
        if (!level.is_object()) return refuse(i, "not an object");
        const auto name = level.find("levelName");
        if (name == level.end() || !name->is_string() || name->get<std::string>().empty())
            return refuse(i, "no levelName");
        // The same rule as CheckKey, but reported as a problem with the file instead of thrown,
        // which would keep the store from opening.
        for (const auto& [key, value] : level.items())
            if (!IsName(key) || key.front() == '_') return refuse(i, "bad key " + key);
    }

    // One time for the whole run: levels seeded together have equal creation times, and the second
    // column of the order in FindNow settles which comes first.
    const std::string now = Now();
    // The levels, their rows in "seeded" and the hash of the file are committed together. Were the
    // hash kept on its own, a run that failed halfway would count as done and its remaining levels
    // would never be taken.
    sqlite::Transaction transaction(*_db);
    // A copy, as the keys set below are not the file's.
    for (auto level : levels) {
        const std::string name = level["levelName"];
        // Asked anew for each level, so it also sees rows added earlier in this run: when a file
        // has the same levelName twice, the first is inserted and the second only relabels it.
        auto known = _db->Prepare("SELECT 1 FROM seeded WHERE levelName = ?");
        known.Bind(1, name);
        // Taken in before: its place and the player's progress on it stay, its names follow
        // the catalogue.
        if (known.Step()) {
            store::RelabelShipped(*_db, level, now);
            continue;
        }
        // Taken before "public" and "checked" are set, so it is the hash of the level as the file
        // has it.
        const std::string hash = HmacSha256Hex("lockstep shipped level", level.dump());
        level["public"] = true;
        level["checked"] = true;
        store::InsertRecord(*_db, store::LevelClass, store::NewObjectId(), level.dump(), now);
        _db->Prepare("INSERT INTO seeded (levelName, hash) VALUES (?, ?)")
            .Bind(1, name)
            .Bind(2, hash)
            .Run();
    }
    store::SetMeta(*_db, SeededCatalogue, fileHash);
    transaction.Commit();
}

// Nothing to do: the store's path came with the constructor, and there is no server to name.
void EmbeddedBackend::Initialize(const std::string&, const std::string&, const std::string&) {}

namespace {

// Columns 0-3 are id, data, created, updated; users have the name in column 4.
Row ReadRowColumns(const sqlite::Statement& statement, bool user) {
    // No value means the text could not be read as a record. The row then has an empty object for
    // data and is marked damaged, so later steps can treat it as a record without keys and the
    // caller decides whether to log or to refuse.
    auto data = store::ReadData(statement.Text(1));
    return {statement.Text(0),
            data.value_or(json::object()),
            statement.Text(2),
            statement.Text(3),
            user ? statement.Text(4) : std::string(),
            !data};
}

// Nothing when there is no such record; a damaged one is still returned, with its mark. It does
// not log the damage itself, which is left to the caller.
std::optional<Row> ReadRow(sqlite::Database& db, const std::string& className,
                           const std::string& id) {
    // Users are in a table of their own, without a class column but with a name.
    if (className == UserClass) {
        auto statement =
            db.Prepare("SELECT id, data, created, updated, name FROM users WHERE id = ?");
        statement.Bind(1, id);
        if (!statement.Step()) return std::nullopt;
        return ReadRowColumns(statement, true);
    }
    auto statement =
        db.Prepare("SELECT id, data, created, updated FROM records WHERE class = ? AND id = ?");
    statement.Bind(1, className).Bind(2, id);
    if (!statement.Step()) return std::nullopt;
    return ReadRowColumns(statement, false);
}

std::vector<CloudObject::Key> DecodeKeys(const json& data) {
    std::vector<CloudObject::Key> keys;
    for (const auto& [name, value] : data.items()) keys.push_back(DecodeKey(name, value));
    return keys;
}

// Replaces the object's keys with the row's.
void Take(CloudObject& object, const Row& row) {
    // References among the keys come out bare, with class and id only. Filling them with data is
    // for FetchNow, and only for the keys it is asked to include.
    object.TakeData(DecodeKeys(row.data), row.created, row.updated);
    if (object.ClassName() == UserClass) object.SetUserName(row.name);
}

// The session token is not part of the row, so it is passed in: a new one after signing up or
// logging in, the same one after Become.
CloudObject UserFromRow(const Row& row, const std::string& sessionToken) {
    CloudObject user = CloudObject::Reference(UserClass, row.id);
    Take(user, row);
    user.SetSessionToken(sessionToken);
    return user;
}

}  // namespace

// Adds a row and leaves the user's earlier sessions alone, so a login on top of another does not
// end it. Callers run it inside their transaction.
std::string EmbeddedBackend::NewSession(const std::string& userId) {
    std::string token = RandomHex(SessionTokenBytes);
    Store()
        .Prepare("INSERT INTO sessions (token, user) VALUES (?, ?)")
        .Bind(1, token)
        .Bind(2, userId)
        .Run();
    return token;
}

Task<CloudObject> EmbeddedBackend::SignUp(std::string userName, std::string password) {
    return CompleteLater<CloudObject>(_tasks, [this, userName, password] {
        if (userName.empty()) Fail(BackendCode::InvalidValue, "the user name is empty");
        if (password.empty()) Fail(BackendCode::InvalidValue, "the password is empty");
        // Hashed before the write lock is taken: it is the slow part.
        const PasswordHash hash = HashPassword(password);
        // The name check, the account and its first session are one unit: a failure at any step
        // leaves no account behind that the player was never told of.
        sqlite::Transaction transaction(Store());
        auto taken = Store().Prepare("SELECT 1 FROM users WHERE name = ?");
        taken.Bind(1, userName);
        if (taken.Step()) Fail(BackendCode::UsernameTaken, "user name taken: " + userName);
        // A new account starts with no keys; the game adds its own through Save.
        const Row row{store::NewObjectId(), json::object(), Now(), Now(), userName};
        Store()
            .Prepare(
                "INSERT INTO users (id, name, salt, hash, iterations, data, created, updated) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
            .Bind(1, row.id)
            .Bind(2, userName)
            .BindBlob(3, hash.Salt)
            .BindBlob(4, hash.Hash)
            .Bind(5, int64_t{hash.Iterations})
            .Bind(6, row.data.dump())
            .Bind(7, row.created)
            .Bind(8, row.created)
            .Run();
        const std::string token = NewSession(row.id);
        transaction.Commit();
        // The creation time is given for both times, just as it was stored: the two calls of Now()
        // above may differ.
        return UserFromRow({row.id, row.data, row.created, row.created, userName}, token);
    });
}

Task<CloudObject> EmbeddedBackend::LogIn(std::string userName, std::string password) {
    return CompleteLater<CloudObject>(_tasks, [this, userName, password] {
        // The first five columns are in the order ReadRowColumns expects; salt, hash and
        // iterations follow as columns 5 to 7 for the password check.
        auto statement = Store().Prepare(
            "SELECT id, data, created, updated, name, salt, hash, iterations FROM users "
            "WHERE name = ?");
        statement.Bind(1, userName);
        // One answer for both failures, so a guesser learns nothing about which names exist.
        if (!statement.Step() || !PasswordMatches(password, {statement.Blob(5), statement.Blob(6),
                                                             static_cast<int>(statement.Int(7))}))
            Fail(BackendCode::NoSuchUser, "unknown user name or wrong password");
        // Damaged keys do not keep the player out: name and password have columns of their own, so
        // the login works and the user comes back without keys.
        const Row row = ReadRowColumns(statement, true);
        if (row.damaged) NoteDamage(UserClass, row.id);
        sqlite::Transaction transaction(Store());
        const std::string token = NewSession(row.id);
        transaction.Commit();
        return UserFromRow(row, token);
    });
}

// Resumes a session by its token. The join finds the user the token was given to, no new session
// is made, and the user returned carries the same token.
Task<CloudObject> EmbeddedBackend::Become(std::string sessionToken) {
    return CompleteLater<CloudObject>(_tasks, [this, sessionToken] {
        auto statement = Store().Prepare(
            "SELECT users.id, users.data, users.created, users.updated, users.name "
            "FROM sessions JOIN users ON users.id = sessions.user WHERE sessions.token = ?");
        statement.Bind(1, sessionToken);
        if (!statement.Step()) Fail(BackendCode::NoSuchUser, "unknown session token");
        const Row row = ReadRowColumns(statement, true);
        if (row.damaged) NoteDamage(UserClass, row.id);
        return UserFromRow(row, sessionToken);
    });
}

Task<void> EmbeddedBackend::Save(CloudObject object) {
    return CompleteLater<void>(_tasks, [this, object] { SaveNow(object); });
}

// Works in three passes: collect the records to write, give each an id while checking it, then
// write them all in one transaction. For a new A that refers to a new B, order is [B, A] and ids
// is [id of B, id of A], so A's key is written as a pointer to B's id. The records are marked as
// saved only after the commit.
void EmbeddedBackend::SaveNow(CloudObject object) {
    // Every record to write, each after the unsaved records it refers to. Ids are chosen before
    // anything is written, so records that refer to each other in a cycle can be saved too.
    std::vector<CloudObject> order;
    std::vector<CloudObject> seen;
    // A record enters seen before its references are followed and order after them. The first ends
    // a cycle: with A and B referring to each other, the visit to B meets A again and returns. The
    // lambda takes itself as a parameter because it has no name to call inside its own body.
    const auto visit = [&](const auto& self, const CloudObject& record) -> void {
        if (std::find(seen.begin(), seen.end(), record) != seen.end()) return;
        seen.push_back(record);
        for (const auto& reference : record.UnsavedReferences()) self(self, reference);
        order.push_back(record);
    };
    visit(visit, object);
    // Runs parallel to order: ids[i] is the id of order[i], whether the record exists already,
    // chose its id or is given one here.
    std::vector<std::string> ids;
    for (const auto& record : order) {
        CheckClass(record.ClassName());
        // Accounts need a name and a password hash, which Save has no way to give. The check also
        // means a user that gets to the write below exists already and needs only an UPDATE.
        if (record.IsNew() && record.ClassName() == UserClass)
            Fail(BackendCode::InvalidValue, "a user is made by signing up");
        const std::string& chosen = record.ChosenId();
        if (record.IsNew() && !chosen.empty()) {
            if (!IsChosenObjectId(chosen))
                Fail(BackendCode::InvalidValue, "a new record cannot be named \"" + chosen + "\"");
            // As the server answers a create sent again after it landed.
            if (ReadRow(Store(), record.ClassName(), chosen))
                Fail(BackendCode::DuplicateValue,
                     "a " + record.ClassName() + " record " + chosen + " exists already");
        }
        if (!record.IsNew())
            ids.push_back(record.ObjectId());
        else
            ids.push_back(chosen.empty() ? store::NewObjectId() : chosen);
    }
    // A saved reference knows its id; a new one is looked up by its place in order. That relies on
    // the walk above having collected each new record that a change refers to.
    const auto idOf = [&](const CloudObject& reference) {
        if (!reference.IsNew()) return reference.ObjectId();
        return ids[std::find(order.begin(), order.end(), reference) - order.begin()];
    };
    const auto pointers = [&](const std::vector<CloudObject>& objects) {
        json array = json::array();
        for (const auto& reference : objects)
            array.push_back(Pointer(reference.ClassName(), idOf(reference)));
        return array;
    };

    // Shared by all records of this save, as their update time and as the creation time of the new
    // ones.
    const std::string now = Now();
    std::vector<std::string> created;
    sqlite::Transaction transaction(Store());
    for (size_t i = 0; i < order.size(); ++i) {
        const CloudObject& record = order[i];
        json data = json::object();
        // Stands for a new record; an existing one has it replaced by the time in its row, which
        // MarkSaved then gets back.
        created.push_back(now);
        if (!record.IsNew()) {
            auto row = ReadRow(Store(), record.ClassName(), record.ObjectId());
            if (!row)
                Fail(BackendCode::ObjectNotFound,
                     "no " + record.ClassName() + " record " + record.ObjectId());
            // Its keys cannot be merged with the new ones, and what is there is not thrown away.
            if (row->damaged)
                Fail(BackendCode::InternalError, "the store " + _file.string() + ": the " +
                                                     record.ClassName() + " record " +
                                                     record.ObjectId() + " is damaged (" +
                                                     store::Damaged + "); it is not changed");
            // The changes go on top of the stored keys, so a key that this save does not touch
            // keeps its value.
            data = std::move(row->data);
            created.back() = row->created;
        }
        // Applied in the order they were made, so a later change to the same key works on the
        // result of the earlier one.
        for (const auto& change : record.PendingChanges()) {
            CheckKey(change.key);
            using Kind = CloudObject::Change::Kind;
            switch (change.kind) {
                case Kind::Value:
                    data[change.key] = change.value;
                    break;
                case Kind::Reference:
                    data[change.key] =
                        Pointer(change.objects.front().ClassName(), idOf(change.objects.front()));
                    break;
                case Kind::References:
                    data[change.key] = pointers(change.objects);
                    break;
                case Kind::Add: {
                    // A missing key is created here as null and starts as an empty array; any
                    // other value that is no array is refused. Entries are appended without a
                    // search for equal ones: adding p1 and p2 to [p1] gives [p1, p1, p2].
                    auto& array = data[change.key];
                    if (array.is_null()) array = json::array();
                    if (!array.is_array())
                        Fail(BackendCode::InvalidValue, "key " + change.key + " is no array");
                    for (auto& pointer : pointers(change.objects)) array.push_back(pointer);
                    break;
                }
            }
        }
        std::string text;
        try {
            // dump() throws on text that is not valid UTF-8. The save is then refused before the
            // commit, so the records written ahead of this one are not kept either.
            text = data.dump();
        } catch (const json::exception& e) {
            Fail(BackendCode::InvalidValue, e.what());
        }
        if (record.ClassName() == UserClass) {
            Store()
                .Prepare("UPDATE users SET data = ?, updated = ? WHERE id = ?")
                .Bind(1, text)
                .Bind(2, now)
                .Bind(3, ids[i])
                .Run();
        } else if (record.IsNew()) {
            store::InsertRecord(Store(), record.ClassName(), ids[i], text, now);
        } else {
            Store()
                .Prepare("UPDATE records SET data = ?, updated = ? WHERE class = ? AND id = ?")
                .Bind(1, text)
                .Bind(2, now)
                .Bind(3, record.ClassName())
                .Bind(4, ids[i])
                .Run();
        }
    }
    transaction.Commit();
    // Only once it is all stored: a failed save leaves every record as unsaved as it was.
    for (size_t i = 0; i < order.size(); ++i) order[i].MarkSaved(ids[i], created[i], now);
}

// The object is captured as a copy, yet the caller sees the fetched keys, since copies share their
// record.
Task<void> EmbeddedBackend::Fetch(CloudObject object, std::vector<std::string> include) {
    return CompleteLater<void>(_tasks, [this, object, include] { FetchNow(object, include); });
}

// Reads the record anew and replaces its keys. References under the included keys get their data
// too, but only one level deep: what those records refer to in turn stays a bare reference. Keys
// not included keep bare references as well.
void EmbeddedBackend::FetchNow(CloudObject object, const std::vector<std::string>& include) {
    if (object.IsNew()) Fail(BackendCode::ObjectNotFound, "an unsaved record has nothing to fetch");
    CheckClass(object.ClassName());
    for (const auto& key : include) CheckKey(key);
    const auto row = ReadRow(Store(), object.ClassName(), object.ObjectId());
    if (!row)
        Fail(BackendCode::ObjectNotFound,
             "no " + object.ClassName() + " record " + object.ObjectId());
    if (row->damaged) NoteDamage(object.ClassName(), row->id);

    // Records already held under an included key are filled in place, so whoever holds them
    // sees the new data too.
    std::vector<CloudObject> held;
    // Gathered before TakeData at the end replaces the object's keys, after which the old records
    // could no longer be reached from it. A key may hold one record or a list, so both are asked
    // for.
    for (const auto& key : include) {
        if (auto one = object.GetObject(key)) held.push_back(*one);
        for (const auto& each : object.GetObjects(key)) held.push_back(each);
    }
    // Compares class and id, because a freshly decoded reference is another object than the one
    // held. When one matches, the reference is pointed at the held record first, so that Take
    // writes into that one.
    const auto fill = [&](CloudObject& reference) {
        const auto same = std::find_if(held.begin(), held.end(), [&](const CloudObject& h) {
            return h.ClassName() == reference.ClassName() && h.ObjectId() == reference.ObjectId();
        });
        if (same != held.end()) reference = *same;
        // A reference to a record that is gone stays a reference without data.
        if (const auto target = ReadRow(Store(), reference.ClassName(), reference.ObjectId())) {
            if (target->damaged) NoteDamage(reference.ClassName(), target->id);
            Take(reference, *target);
        }
    };
    auto keys = DecodeKeys(row->data);
    for (auto& key : keys) {
        // An include that names a key the record does not have matches nothing here and is no
        // error.
        if (std::find(include.begin(), include.end(), key.name) == include.end()) continue;
        if (auto* one = std::get_if<CloudObject>(&key.value)) fill(*one);
        if (auto* many = std::get_if<std::vector<CloudObject>>(&key.value))
            for (auto& each : *many) fill(each);
    }
    // Last, once the included references are filled, so a failure while reading one of them leaves
    // the object with its former keys.
    object.TakeData(std::move(keys), row->created, row->updated);
    if (object.ClassName() == UserClass) object.SetUserName(row->name);
}

Task<std::vector<CloudObject>> EmbeddedBackend::Find(CloudQuery query) {
    return CompleteLater<std::vector<CloudObject>>(_tasks,
                                                   [this, query] { return FindNow(query); });
}

Task<void> EmbeddedBackend::Delete(CloudObject object) {
    return CompleteLater<void>(_tasks, [this, object] { DeleteNow(object); });
}

// Removes this one row only. Pointers to it in other records stay, and a later fetch that includes
// them gives a reference without data.
void EmbeddedBackend::DeleteNow(const CloudObject& object) {
    if (object.IsNew())
        Fail(BackendCode::ObjectNotFound, "an unsaved record has nothing to delete");
    CheckClass(object.ClassName());
    if (object.ClassName() == UserClass)
        Fail(BackendCode::InvalidValue, "an account is not removed by the game");
    Store()
        .Prepare("DELETE FROM records WHERE class = ? AND id = ?")
        .Bind(1, object.ClassName())
        .Bind(2, object.ObjectId())
        .Run();
    // Changes() tells of the latest statement, so it has to be asked right after the delete; zero
    // rows means there was no such record.
    if (Store().Changes() == 0)
        Fail(BackendCode::ObjectNotFound,
             "no " + object.ClassName() + " record " + object.ObjectId());
}

// Builds one SELECT from the query, then turns each row into a record. References in the records
// found are left bare; a caller that needs their data fetches them with an include.
std::vector<CloudObject> EmbeddedBackend::FindNow(const CloudQuery& query) {
    CheckClass(query.ClassName);
    // Checked here because SQLite reads a negative LIMIT as no limit at all. A limit of 0 is
    // allowed and finds nothing, unless the query asks for the whole.
    if (query.Skip < 0 || query.Limit < 0)
        Fail(BackendCode::InvalidQuery, "negative skip or limit");
    const bool users = query.ClassName == UserClass;

    // The SQL is made of fixed pieces only; everything from the query is a bound parameter.
    using Parameter = std::variant<std::string, int64_t, double>;
    std::vector<Parameter> parameters;
    std::string sql = users ? "SELECT id, data, created, updated, name FROM users WHERE 1"
                            : "SELECT id, data, created, updated FROM records WHERE class = ?";
    if (!users) parameters.emplace_back(query.ClassName);
    // Conditions on keys are gathered apart from the rest, since they alone read the data and have
    // to stand behind the json_valid test.
    std::string keys;
    for (const auto& [key, value] : query.EqualTo) {
        const std::string path = KeyPath(key);
        if (value.is_null()) {
            // Holds both for a record without the key and for one that has it as null:
            // json_extract gives NULL for either.
            keys += " AND json_extract(data, ?) IS NULL";
            parameters.emplace_back(path);
        } else if (value.is_boolean()) {
            // Compared by type, as json_extract gives true as 1 and false as 0, which would also
            // match the numbers 1 and 0.
            keys += " AND json_type(data, ?) = ?";
            parameters.emplace_back(path);
            parameters.emplace_back(std::string(value.get<bool>() ? "true" : "false"));
        } else if (value.is_number_float()) {
            // SQLite compares numbers by value, so 2.0 here also finds a stored 2.
            keys += " AND json_extract(data, ?) = ?";
            parameters.emplace_back(path);
            parameters.emplace_back(value.get<double>());
        } else if (value.is_number()) {
            keys += " AND json_extract(data, ?) = ?";
            parameters.emplace_back(path);
            parameters.emplace_back(value.get<int64_t>());
        } else {
            // Texts, arrays and objects all come out of json_extract as text: the type tells a
            // string "[1]" from the array [1].
            keys += " AND json_type(data, ?) = ? AND json_extract(data, ?) = ?";
            // The type comes first, then the value. An array or object is compared as text: dump()
            // writes it without spaces and with sorted keys, the way the store's own data was
            // written.
            parameters.emplace_back(path);
            parameters.emplace_back(std::string(value.is_string()  ? "text"
                                                : value.is_array() ? "array"
                                                                   : "object"));
            parameters.emplace_back(path);
            parameters.emplace_back(value.is_string() ? value.get<std::string>() : value.dump());
        }
    }
    if (!query.UpdatedAfter.empty()) {
        sql += " AND updated > ?";
        parameters.emplace_back(query.UpdatedAfter);
    }
    // A row whose data SQLite cannot read as JSON would fail the whole query; it matches no key.
    if (!keys.empty()) sql += " AND CASE WHEN json_valid(data) THEN 1" + keys + " ELSE 0 END";
    // The times are the store's own columns, not keys of the data.
    const std::string made = users ? "created, rowid" : "created, seq";
    // Records of one save or one seeding share their time, so each order ends with a second column
    // that decides between them; without it, pages taken with skip and limit could repeat or miss
    // a record.
    sql += " ORDER BY ";
    if (query.AscendingBy == "updatedAt") {
        sql += users ? "updated, rowid" : "updated, seq";
    } else if (query.AscendingBy.empty() || query.AscendingBy == "createdAt") {
        sql += made;
    } else {
        // SQLite sorts NULL first when ascending, so records without the key, and damaged ones,
        // come before those that have it. The path goes through KeyPath, so a bad key is refused
        // here as in a condition.
        sql += "CASE WHEN json_valid(data) THEN json_extract(data, ?) END, " + made;
        parameters.emplace_back(KeyPath(query.AscendingBy));
    }
    sql += " LIMIT ? OFFSET ?";
    // LIMIT -1 is no limit: a whole query is one page on the device.
    parameters.emplace_back(int64_t{query.Whole ? -1 : query.Limit});
    // The skip counts for a whole query too.
    parameters.emplace_back(int64_t{query.Skip});

    auto statement = Store().Prepare(sql);
    for (size_t i = 0; i < parameters.size(); ++i)
        std::visit([&](const auto& p) { statement.Bind(static_cast<int>(i + 1), p); },
                   parameters[i]);
    std::vector<CloudObject> found;
    while (statement.Step()) {
        const Row row = ReadRowColumns(statement, users);
        // A damaged row can turn up here when the query has no condition on keys. It is logged and
        // still returned, as a record with its id and times but no keys.
        if (row.damaged) NoteDamage(query.ClassName, row.id);
        CloudObject record = CloudObject::Reference(query.ClassName, row.id);
        Take(record, row);
        found.push_back(record);
    }
    return found;
}

}  // namespace lockstep
