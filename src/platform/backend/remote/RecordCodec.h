// CloudObjects as the server's REST API writes them: the body of a save, the records of its
// answers, and the paths and queries of classes. A reference is a pointer
// {"__type": "Pointer", "className", "objectId"}; an included one comes whole, as
// {"__type": "Object", "className", "objectId", ...its keys}.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/backend/CloudObject.h"

namespace lockstep::rest {

nlohmann::json Pointer(const std::string& className, const std::string& objectId);

// A key a record may hold: a plain name that is not one of the server's own. Throws
// BackendError (InvalidQuery) otherwise.
void CheckKey(const std::string& key);

// The body of a save: every pending change of the record (and a user's new password). The
// records its changes refer to must have been saved; throws BackendError otherwise, and for a
// key CheckKey refuses.
nlohmann::json EncodeChanges(const CloudObject& record);

// Replaces the object's keys and times with a record of an answer; for users also the name and
// the session token when the answer holds them. The server's own keys (times, ACL, type tags)
// are not keys of the record. Included references bring their data: one that is in `held` (the
// same class and id) is filled in place, so whoever holds it sees the new data. Throws
// BackendError (InternalError) for an answer that is not a record.
void TakeRecord(CloudObject& object, const nlohmann::json& answer,
                const std::vector<CloudObject>& held = {});

// "/users" for users, "/classes/<name>" otherwise; throws BackendError (InvalidQuery) for a
// class name that could not be one.
std::string ClassPath(const std::string& className);
// ClassPath plus the record's id.
std::string ObjectPath(const std::string& className, const std::string& objectId);
// The query's parameters, each URL-encoded: where, order (when the query names one), limit
// and skip. Throws BackendError (InvalidQuery) for a bad key or a negative skip or limit.
std::string QueryString(const CloudQuery& query);

}  // namespace lockstep::rest
