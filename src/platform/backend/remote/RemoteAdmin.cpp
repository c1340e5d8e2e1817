/*
 * Lists, approves, rejects and imports levels through blocking requests that carry the master key.
 * Every request goes through Call, which appends a path to the address checked in the constructor
 * and hands the response to TakeAnswer. Listings are read page by page in Levels. Approve and
 * Reject share Change, which reads and checks all the levels before it writes the first, while
 * Import posts levels one by one and deletes the posted ones when a later one fails.
 */
#include "platform/backend/remote/RemoteAdmin.h"

#include <algorithm>

#include "RecordCodec.h"
#include "ServerErrors.h"
#include "platform/backend/BackendError.h"

namespace lockstep {

using nlohmann::json;

namespace {

constexpr const char* LevelClass = "LevelData";
// Records asked for a page. The server may answer fewer (it caps every query), so listing goes on
// until a page comes back empty.
constexpr int PageSize = 100;

// Keeps the first of each id in the order given: a, b, a becomes a, b. Change would otherwise
// report or write a repeated level twice.
std::vector<std::string> Distinct(const std::vector<std::string>& ids) {
    std::vector<std::string> distinct;
    for (const auto& id : ids)
        if (std::find(distinct.begin(), distinct.end(), id) == distinct.end())
            distinct.push_back(id);
    return distinct;
}

// What the game keeps of a record: its keys without the server's own.
json LevelKeysOf(const json& record) {
    // A scratch object lets TakeRecord decide which keys are the level's own. The values are then
    // copied from the raw record, so they keep the JSON form the server sent.
    CloudObject level = CloudObject::Reference(LevelClass, record.value("objectId", "?"));
    rest::TakeRecord(level, record);
    json data = json::object();
    for (const auto& [key, value] : record.items())
        if (level.Has(key)) data[key] = value;
    return data;
}

}  // namespace

RemoteAdmin::RemoteAdmin(const std::string& server, std::string appId, std::string masterKey,
                         std::chrono::milliseconds timeout)
    : _server(http::CheckedAddress(server)),
      _appId(std::move(appId)),
      _masterKey(std::move(masterKey)),
      _runner(std::make_unique<http::Runner>(timeout)) {}

RemoteAdmin::~RemoteAdmin() = default;

// The query must already be URL-encoded. A missing body sends none, while an empty JSON object is
// sent as "{}".
json RemoteAdmin::Call(const std::string& method, const std::string& path, const std::string& query,
                       const std::optional<json>& body) {
    http::Request request;
    request.method = method;
    request.url = _server + path + (query.empty() ? "" : "?" + query);
    request.headers = {"X-Parse-Application-Id: " + _appId, "X-Parse-Master-Key: " + _masterKey};
    if (body) request.body = body->dump();
    // The master key is passed as a secret to be kept out of the error text.
    return rest::TakeAnswer(rest::Call::Other, _runner->Perform(request), method + " " + path,
                            {_masterKey});
}

std::vector<StoredLevel> RemoteAdmin::Levels(const json& where) {
    const std::string path = rest::ClassPath(LevelClass);
    std::vector<StoredLevel> levels;
    for (size_t skip = 0;;) {
        // Ordering by creation puts levels added during the listing at the end, where they do not
        // shift the pages still to be read.
        const std::string query = "where=" + http::Escape(where.dump()) +
                                  "&order=createdAt&limit=" + std::to_string(PageSize) +
                                  "&skip=" + std::to_string(skip);
        const json answer = Call("GET", path, query);
        const auto results = answer.find("results");
        if (results == answer.end() || !results->is_array())
            throw BackendError(BackendCode::InternalError,
                               "GET " + path + ": the answer has no results");
        if (results->empty()) return levels;
        for (const auto& record : *results)
            levels.push_back(
                {record.value("objectId", ""), LevelKeysOf(record), record.value("createdAt", "")});
        // Advances by what came and not by PageSize: if the server answers 50 of the 100 asked, a
        // step of 100 would pass over 50 levels. With 250 levels and full pages, skip runs 0, 100,
        // 200, 250, and the last page is empty.
        skip += results->size();
    }
}

std::vector<StoredLevel> RemoteAdmin::Catalogue() {
    return Levels({{"public", true}, {"checked", true}});
}

std::vector<StoredLevel> RemoteAdmin::Pending() {
    // "$ne" takes a level without "checked" too.
    return Levels({{"public", true}, {"checked", {{"$ne", true}}}});
}

std::optional<json> RemoteAdmin::Level(const std::string& id) {
    try {
        return LevelKeysOf(Call("GET", rest::ObjectPath(LevelClass, id)));
    } catch (const BackendError& e) {
        // ObjectPath throws this same code for an empty id, so an empty id also counts as no such
        // level. Other failures pass on, so a lost connection is not taken for a missing level.
        if (e.Code == BackendCode::ObjectNotFound) return std::nullopt;
        throw;
    }
}

void RemoteAdmin::Approve(const std::vector<std::string>& ids) {
    Change(ids, true, "");
}

void RemoteAdmin::Reject(const std::vector<std::string>& ids, const std::string& reason) {
    Change(ids, false, reason);
}

// Works in two passes: the first only reads and collects what is wrong with any id, the second
// writes. Rejecting accepts any level that exists, pending or not; approving needs a pending one.
void RemoteAdmin::Change(const std::vector<std::string>& ids, bool approve,
                         const std::string& reason) {
    const auto distinct = Distinct(ids);
    std::string refused;
    std::vector<json> changes;
    for (const auto& id : distinct) {
        const auto data = Level(id);
        std::string problem;
        if (!data)
            problem = "no level has the id " + id;
        else if (approve && !IsPendingLevel(*data))
            problem = "level " + id + " is not pending";
        if (!problem.empty()) {
            refused += (refused.empty() ? "" : "; ") + problem;
            continue;
        }
        // Approving writes {"checked": true} and rejecting {"public": false}; the other flag is
        // left alone. Approve passes no reason, so one left by an earlier rejection is deleted
        // below.
        json change = {{approve ? "checked" : "public", approve}};
        // The server's database has no column for the key until a reason is first given, and
        // refuses to delete one it lacks.
        if (!reason.empty())
            change[RejectReasonKey] = reason;
        else if (data->contains(RejectReasonKey))
            change[RejectReasonKey] = {{"__op", "Delete"}};
        changes.push_back(std::move(change));
    }
    // Past this point no id was skipped, so changes[i] belongs to distinct[i].
    if (!refused.empty()) throw StoreRefusal(refused + "; nothing was changed");
    std::vector<std::string> changed;
    for (size_t i = 0; i < distinct.size(); ++i) {
        const std::string& id = distinct[i];
        try {
            Call("PUT", rest::ObjectPath(LevelClass, id), "", changes[i]);
        } catch (const std::exception& e) {
            // Writes already made stay, so the message names them: if the third of a, b, c fails,
            // it ends with "changed before the failure: a b".
            std::string done;
            for (const auto& each : changed) done += " " + each;
            throw StoreRefusal(std::string(e.what()) +
                               "; changed before the failure:" + (done.empty() ? " none" : done));
        }
        changed.push_back(id);
    }
}

std::vector<StoredLevel> RemoteAdmin::Import(const json& levels, bool approve) {
    const std::string path = rest::ClassPath(LevelClass);
    std::vector<StoredLevel> added;
    for (auto& data : LevelsToImport(levels, approve)) {
        // The ACL is added to a copy, so the level returned to the caller holds only its own data.
        json body = data;
        // Only the master key changes an imported level; everyone reads it once it is published,
        // no player before.
        body["ACL"] = approve ? json{{"*", {{"read", true}}}} : json::object();
        try {
            const json answer = Call("POST", path, "", body);
            added.push_back(
                {answer.value("objectId", ""), std::move(data), answer.value("createdAt", "")});
        } catch (const std::exception& e) {
            std::string kept;
            // Each deletion has its own try, so one that fails does not keep the rest from being
            // taken back; the ids left on the server are named in the message.
            for (const auto& level : added) {
                try {
                    Call("DELETE", rest::ObjectPath(LevelClass, level.ObjectId));
                } catch (const std::exception&) {
                    kept += " " + level.ObjectId;
                }
            }
            throw StoreRefusal(
                std::string(e.what()) + "; " +
                (kept.empty() ? "nothing was added" : "these could not be taken back:" + kept));
        }
    }
    return added;
}

}  // namespace lockstep
