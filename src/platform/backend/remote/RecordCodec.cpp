/*
 * Turns a record's pending changes into the JSON of a save, reads JSON records back into objects,
 * and builds the paths and encoded queries of requests. Encoding passes each changed key through
 * CheckKey and writes referred records as pointers, so those need their ids first. Decoding goes
 * from TakeRecord through DecodeKey to ReferenceFrom, which calls TakeRecord again for an included
 * record, so nested records are followed recursively. Input that a check rejects ends in a
 * BackendError thrown by Refuse, and nothing is remembered between calls.
 */
#include "RecordCodec.h"

#include <algorithm>
#include <array>

#include "platform/backend/BackendError.h"
#include "platform/backend/remote/Http.h"

namespace lockstep::rest {

namespace {

using nlohmann::json;

const std::string UserClass = CloudObject::UserClass;

// Kept by the server itself on every record, and on users besides.
constexpr std::array RecordKeys = {"objectId", "createdAt", "updatedAt",
                                   "ACL",      "__type",    "className"};
constexpr std::array UserKeys = {"username", "password", "sessionToken", "authData",
                                 "emailVerified"};

// The ranges are ASCII and do not depend on the locale. Empty text fails, which lets callers look
// at front() once this has passed.
bool IsName(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

// The key is a std::string, so find compares text; with a const char* key it would compare
// addresses.
template <size_t N>
bool Among(const std::array<const char*, N>& names, const std::string& key) {
    return std::find(names.begin(), names.end(), key) != names.end();
}

// User keys count only when `user` is set: "username" in an answer is an ordinary key on another
// class, but is kept apart on a user.
bool IsServerKey(const std::string& key, bool user) {
    return Among(RecordKeys, key) || (user && Among(UserKeys, key));
}

[[noreturn]] void Refuse(int code, const std::string& message) {
    throw BackendError(code, message);
}

// A pointer is made of class and id, and a new record has no id yet, so it must be saved before
// whatever refers to it.
json PointerTo(const CloudObject& record) {
    if (record.IsNew())
        Refuse(BackendCode::InvalidValue,
               "a reference to an unsaved " + record.ClassName() + " record");
    return Pointer(record.ClassName(), record.ObjectId());
}

json Pointers(const std::vector<CloudObject>& records) {
    json array = json::array();
    for (const auto& record : records) array.push_back(PointerTo(record));
    return array;
}

// Each member is tested for presence before it is read, as dereferencing end() is undefined. An
// object such as {"__type": "Date", ...} is no reference and stays plain JSON.
bool IsReference(const json& value) {
    if (!value.is_object()) return false;
    const auto type = value.find("__type");
    const auto className = value.find("className");
    const auto objectId = value.find("objectId");
    return type != value.end() && (*type == "Pointer" || *type == "Object") &&
           className != value.end() && className->is_string() && objectId != value.end() &&
           objectId->is_string();
}

// A time as the answer gives it: text, or a date object.
std::string TimeOf(const json& answer, const char* key) {
    const auto found = answer.find(key);
    if (found == answer.end()) return {};
    if (found->is_string()) return found->get<std::string>();
    // The null default makes an object without "__type" compare unequal to "Date", so it ends as
    // empty text like a missing key does.
    if (found->is_object() && found->value("__type", json()) == "Date") {
        const json iso = found->value("iso", json());
        if (iso.is_string()) return iso.get<std::string>();
    }
    return {};
}

// The value must have passed IsReference, since the class and id are converted to strings without
// another check.
CloudObject ReferenceFrom(const json& value, const std::vector<CloudObject>& held) {
    const std::string className = value["className"];
    const std::string objectId = value["objectId"];
    // Only a record that came whole is filled: a bare pointer says nothing about its data.
    if (value["__type"] != "Object") return CloudObject::Reference(className, objectId);
    const auto same = std::find_if(held.begin(), held.end(), [&](const CloudObject& h) {
        return h.ClassName() == className && h.ObjectId() == objectId;
    });
    CloudObject reference =
        same != held.end() ? *same : CloudObject::Reference(className, objectId);
    // No `held` is passed on, so records nested inside this one are built anew instead of being
    // matched with those the caller holds.
    TakeRecord(reference, value);
    return reference;
}

CloudObject::Key DecodeKey(const std::string& name, const json& value,
                           const std::vector<CloudObject>& held) {
    if (IsReference(value)) return {name, ReferenceFrom(value, held)};
    // all_of is true for an empty array, hence the separate test: an empty array stays plain JSON,
    // and so does one that mixes references with other values.
    if (value.is_array() && !value.empty() &&
        std::all_of(value.begin(), value.end(), IsReference)) {
        std::vector<CloudObject> objects;
        for (const auto& each : value) objects.push_back(ReferenceFrom(each, held));
        return {name, std::move(objects)};
    }
    return {name, value};
}

}  // namespace

json Pointer(const std::string& className, const std::string& objectId) {
    return {{"__type", "Pointer"}, {"className", className}, {"objectId", objectId}};
}

// IsName comes first because front() needs a non-empty key. Passing true refuses the user keys on
// every class, so "password" cannot be written as a key of any record.
void CheckKey(const std::string& key) {
    if (!IsName(key) || key.front() == '_' || IsServerKey(key, true))
        Refuse(BackendCode::InvalidQuery, "bad key: " + key);
}

json EncodeChanges(const CloudObject& record) {
    json body = json::object();
    using Kind = CloudObject::Change::Kind;
    // Changes are applied in order, and a later one for the same key replaces the earlier one in
    // the body.
    for (const auto& change : record.PendingChanges()) {
        CheckKey(change.key);
        switch (change.kind) {
            case Kind::Value:
                body[change.key] = change.value;
                break;
            case Kind::Reference:
                // A change of this kind must carry at least one object, as front() on an empty
                // list is undefined.
                body[change.key] = PointerTo(change.objects.front());
                break;
            case Kind::References:
                body[change.key] = Pointers(change.objects);
                break;
            case Kind::Add:
                // Appended by the server, so a copy of the array read before is not written
                // over what others appended since; unique, so a save sent again after its answer
                // was lost does not list the same record twice. (On PostgreSQL the server keeps
                // no order in the array either way: readers order what they read.)
                body[change.key] = {{"__op", "AddUnique"}, {"objects", Pointers(change.objects)}};
                break;
        }
    }
    // The password is written directly because CheckKey would refuse its name.
    if (record.ClassName() == UserClass && !record.PendingPassword().empty())
        body["password"] = record.PendingPassword();
    return body;
}

// A value that is not an object is refused before the object is touched.
void TakeRecord(CloudObject& object, const json& answer, const std::vector<CloudObject>& held) {
    if (!answer.is_object())
        Refuse(BackendCode::InternalError,
               "a " + object.ClassName() + " record of the answer is not an object");
    const bool user = object.ClassName() == UserClass;
    std::vector<CloudObject::Key> keys;
    for (const auto& [name, value] : answer.items())
        if (!IsServerKey(name, user)) keys.push_back(DecodeKey(name, value, held));
    const std::string created = TimeOf(answer, "createdAt");
    const std::string updated = TimeOf(answer, "updatedAt");
    // An answer with only "createdAt" gives both times the same value, so a record never updated
    // still has an update time.
    object.TakeData(std::move(keys), created, updated.empty() ? created : updated);
    if (!user) return;
    // A name or token missing from the answer leaves the user's present one as it was.
    if (const auto name = answer.find("username"); name != answer.end() && name->is_string())
        object.SetUserName(name->get<std::string>());
    if (const auto token = answer.find("sessionToken"); token != answer.end() && token->is_string())
        object.SetSessionToken(token->get<std::string>());
}

std::string ClassPath(const std::string& className) {
    // The user class is answered before the name check, so it need not meet the rule against a
    // leading underscore.
    if (className == UserClass) return "/users";
    if (!IsName(className) || className.front() == '_')
        Refuse(BackendCode::InvalidQuery, "bad class name: " + className);
    return "/classes/" + className;
}

std::string ObjectPath(const std::string& className, const std::string& objectId) {
    // Without this check an empty id would leave a path ending in "/", naming no record.
    if (objectId.empty()) Refuse(BackendCode::ObjectNotFound, "a record without an id");
    // Escaping keeps the id within one path segment: "a/b" becomes "a%2Fb".
    return ClassPath(className) + "/" + http::Escape(objectId);
}

std::string QueryString(const CloudQuery& query) {
    if (query.Skip < 0 || query.Limit < 0)
        Refuse(BackendCode::InvalidQuery, "negative skip or limit");
    json where = json::object();
    for (const auto& [key, value] : query.EqualTo) {
        CheckKey(key);
        // A bare object would be read as operators, a bare array as "contains".
        where[key] = value.is_object() || value.is_array() ? json{{"$eq", value}} : value;
    }
    // "updatedAt" is set here directly, as CheckKey refuses it in EqualTo. The comparison is
    // strict, so a record updated at exactly that time is left out.
    if (!query.UpdatedAfter.empty())
        where["updatedAt"] = {{"$gt", {{"__type", "Date"}, {"iso", query.UpdatedAfter}}}};
    // The JSON is escaped as a whole: {"level":3} becomes where=%7B%22level%22%3A3%7D.
    std::string text = "where=" + http::Escape(where.dump());
    if (!query.Keys.empty()) {
        std::string keys;
        for (const auto& key : query.Keys) {
            CheckKey(key);
            keys += (keys.empty() ? "" : ",") + key;
        }
        text += "&keys=" + http::Escape(keys);
    }
    // The two times are server keys that CheckKey would refuse, yet they are valid to sort by, so
    // they skip it.
    if (!query.AscendingBy.empty()) {
        if (query.AscendingBy != "createdAt" && query.AscendingBy != "updatedAt")
            CheckKey(query.AscendingBy);
        text += "&order=" + http::Escape(query.AscendingBy);
    }
    text += "&limit=" + std::to_string(query.Limit) + "&skip=" + std::to_string(query.Skip);
    if (query.Whole) text += "&count=1";
    return text;
}

}  // namespace lockstep::rest
