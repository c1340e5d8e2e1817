/*
 * Holds a record's keys together with what has changed in them since it was last saved or read.
 * Copies of a CloudObject share one Data, so a change through one is seen by the others. Set and
 * AddToArray write the local value and note the change, PendingChanges turns the notes into what a
 * save must send, and MarkSaved or TakeData clears them once the backend has answered. A key is
 * noted as set whole or as appended to, never both.
 */
#include "platform/backend/CloudObject.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace lockstep {

struct CloudObject::Data {
    using Value = std::variant<nlohmann::json, lockstep::CloudObject, std::vector<CloudObject>>;

    std::string className;
    std::string objectId;
    // Kept apart from objectId, so a record made by Named still counts as new until MarkSaved
    // gives it an objectId.
    std::string chosenId;
    std::string createdAt;
    std::string updatedAt;
    std::map<std::string, Value> keys;
    // Keys set whole since the last save; their whole value is sent.
    std::set<std::string> dirty;
    // Appends to keys not set whole: the stored array may hold more than is known here.
    std::map<std::string, std::vector<CloudObject>> appends;
    std::string userName;
    std::string password;
    std::string sessionToken;
    bool dataAvailable = false;
};

CloudObject CloudObject::New(const std::string& className) {
    auto data = std::make_shared<Data>();
    data->className = className;
    data->dataAvailable = true;  // a new record has exactly the keys set on it
    return CloudObject(std::move(data));
}

CloudObject CloudObject::Named(const std::string& className, const std::string& objectId) {
    CloudObject record = New(className);
    record._data->chosenId = objectId;
    return record;
}

CloudObject CloudObject::Reference(const std::string& className, const std::string& objectId) {
    auto data = std::make_shared<Data>();
    data->className = className;
    data->objectId = objectId;
    return CloudObject(std::move(data));
}

const std::string& CloudObject::ClassName() const {
    return _data->className;
}
const std::string& CloudObject::ObjectId() const {
    return _data->objectId;
}
const std::string& CloudObject::ChosenId() const {
    return _data->chosenId;
}
bool CloudObject::IsDataAvailable() const {
    return _data->dataAvailable;
}
const std::string& CloudObject::CreatedAt() const {
    return _data->createdAt;
}
const std::string& CloudObject::UpdatedAt() const {
    return _data->updatedAt;
}

bool CloudObject::Has(const std::string& key) const {
    return _data->keys.contains(key);
}

nlohmann::json CloudObject::Get(const std::string& key) const {
    const auto found = _data->keys.find(key);
    // nullptr converts to a JSON null, so a missing key, a key holding references and a stored
    // null look the same here; Has tells a missing key apart.
    if (found == _data->keys.end()) return nullptr;
    if (const auto* value = std::get_if<nlohmann::json>(&found->second)) return *value;
    return nullptr;
}

std::optional<CloudObject> CloudObject::GetObject(const std::string& key) const {
    const auto found = _data->keys.find(key);
    if (found == _data->keys.end()) return std::nullopt;
    if (const auto* object = std::get_if<CloudObject>(&found->second)) return *object;
    return std::nullopt;
}

std::vector<CloudObject> CloudObject::GetObjects(const std::string& key) const {
    const auto found = _data->keys.find(key);
    if (found == _data->keys.end()) return {};
    if (const auto* objects = std::get_if<std::vector<CloudObject>>(&found->second))
        return *objects;
    return {};
}

void CloudObject::Set(const std::string& key, nlohmann::json value) {
    _data->keys[key] = std::move(value);
    _data->dirty.insert(key);
    // Earlier appends belonged to the value now replaced; left in place, they would go out as an
    // Add on top of the new one.
    _data->appends.erase(key);
}

void CloudObject::Set(const std::string& key, const CloudObject& reference) {
    _data->keys[key] = reference;
    _data->dirty.insert(key);
    _data->appends.erase(key);
}

void CloudObject::Set(const std::string& key, std::vector<CloudObject> references) {
    _data->keys[key] = std::move(references);
    _data->dirty.insert(key);
    _data->appends.erase(key);
}

void CloudObject::AddToArray(const std::string& key, const CloudObject& reference) {
    // A missing key is created here holding a JSON null, so it takes the else branch. After Set
    // with [a], adding b leaves one change, References [a, b]; with no Set since the last save,
    // adding b gives Add [b], whatever array is known locally.
    auto& value = _data->keys[key];
    if (auto* objects = std::get_if<std::vector<CloudObject>>(&value)) {
        objects->push_back(reference);
    } else {
        // A key known to hold something else (or not known at all) now holds what is certain.
        value = std::vector<CloudObject>{reference};
    }
    // A key set whole is sent whole, the append included.
    if (!_data->dirty.contains(key)) _data->appends[key].push_back(reference);
}

std::string CloudObject::UserName() const {
    return _data->userName;
}
// Name and password live outside the keys, so PendingChanges does not list them; they are read
// through UserName and PendingPassword.
void CloudObject::SetUserName(const std::string& name) {
    _data->userName = name;
}
void CloudObject::SetPassword(const std::string& password) {
    _data->password = password;
}
const std::string& CloudObject::SessionToken() const {
    return _data->sessionToken;
}
const std::string& CloudObject::PendingPassword() const {
    return _data->password;
}
void CloudObject::SetSessionToken(const std::string& token) {
    _data->sessionToken = token;
}

std::vector<CloudObject::Change> CloudObject::PendingChanges() const {
    std::vector<Change> changes;
    for (const auto& key : _data->dirty) {
        // at() relies on each dirty key having a value: Set writes both, and TakeData, which drops
        // the values, clears dirty as well.
        const auto& value = _data->keys.at(key);
        if (const auto* json = std::get_if<nlohmann::json>(&value))
            changes.push_back({key, Change::Kind::Value, *json, {}});
        else if (const auto* object = std::get_if<CloudObject>(&value))
            changes.push_back({key, Change::Kind::Reference, nullptr, {*object}});
        else
            changes.push_back({key, Change::Kind::References, nullptr,
                               std::get<std::vector<CloudObject>>(value)});
    }
    for (const auto& [key, objects] : _data->appends)
        changes.push_back({key, Change::Kind::Add, nullptr, objects});
    return changes;
}

// Looks one level deep and lists a record once however many keys refer to it; equality here means
// sharing the same Data, not having equal contents.
std::vector<CloudObject> CloudObject::UnsavedReferences() const {
    std::vector<CloudObject> unsaved;
    for (const auto& change : PendingChanges())
        for (const auto& object : change.objects)
            if (object.IsNew() &&
                std::find(unsaved.begin(), unsaved.end(), object) == unsaved.end())
                unsaved.push_back(object);
    return unsaved;
}

void CloudObject::MarkSaved(const std::string& objectId, const std::string& createdAt,
                            const std::string& updatedAt) {
    _data->objectId = objectId;
    _data->createdAt = createdAt;
    _data->updatedAt = updatedAt;
    // The keys keep their values; only the notes of change go, so the next save does not send them
    // again.
    _data->dirty.clear();
    _data->appends.clear();
    _data->password.clear();
}

// Local changes not yet saved are dropped here. Where two entries share a name the first wins, as
// emplace does not overwrite. The id, user name and session token are left alone.
void CloudObject::TakeData(std::vector<Key> keys, const std::string& createdAt,
                           const std::string& updatedAt) {
    _data->keys.clear();
    for (auto& key : keys) _data->keys.emplace(std::move(key.name), std::move(key.value));
    _data->dirty.clear();
    _data->appends.clear();
    _data->createdAt = createdAt;
    _data->updatedAt = updatedAt;
    _data->dataAvailable = true;
}

// Both ends are included: 10 and 32 characters pass, 9 and 33 do not, and neither does an id with
// a hyphen. The lambda takes unsigned char because isalnum is undefined for negative values other
// than EOF.
bool IsChosenObjectId(const std::string& objectId) {
    return objectId.size() >= 10 && objectId.size() <= 32 &&
           std::all_of(objectId.begin(), objectId.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

}  // namespace lockstep
