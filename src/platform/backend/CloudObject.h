// A record of a named class on the backend, shared by reference: every copy of a CloudObject is
// the same record, so a level's record, a user's reference to it and a query result can be one
// object. Keys hold plain JSON values, a reference to another record, or an array of references.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace lockstep {

class CloudObject {
  public:
    // The class of user records.
    static constexpr const char* UserClass = "_User";

    // A new record, unsaved.
    static CloudObject New(const std::string& className);
    // A new record, unsaved, to be made under `objectId` (see IsChosenObjectId): a create sent
    // again after its answer was lost then finds the record it made, instead of making another.
    static CloudObject Named(const std::string& className, const std::string& objectId);
    // A saved record known only by its id: its data is not present until it is fetched, and
    // saving it changes only the keys set on it.
    static CloudObject Reference(const std::string& className, const std::string& objectId);

    const std::string& ClassName() const;
    // Empty until the record is first saved.
    const std::string& ObjectId() const;
    bool IsNew() const { return ObjectId().empty(); }
    // The id a new record is to be made under; empty when the backend chooses it.
    const std::string& ChosenId() const;
    // Whether its keys were read from the backend (or set here since).
    bool IsDataAvailable() const;
    // ISO 8601 times, empty for an unsaved record.
    const std::string& CreatedAt() const;
    const std::string& UpdatedAt() const;

    bool Has(const std::string& key) const;
    // A plain value; null for a missing key or a key that holds references.
    nlohmann::json Get(const std::string& key) const;
    // The referenced record, or none.
    std::optional<CloudObject> GetObject(const std::string& key) const;
    // The referenced records of an array of references; empty for a missing key.
    std::vector<CloudObject> GetObjects(const std::string& key) const;

    void Set(const std::string& key, nlohmann::json value);
    void Set(const std::string& key, const CloudObject& reference);
    // The whole list of references, sent whole.
    void Set(const std::string& key, std::vector<CloudObject> references);
    // Appends a reference at the end of the key's array when the record is next saved.
    void AddToArray(const std::string& key, const CloudObject& reference);

    // Users: the name, the password to send at sign-up (never read back), the session token of
    // a signed-in user (empty otherwise).
    std::string UserName() const;
    void SetUserName(const std::string& name);
    void SetPassword(const std::string& password);
    const std::string& SessionToken() const;

    bool operator==(const CloudObject& other) const { return _data == other._data; }

    // For the backends: what a save must send, and taking in what the backend answered.
    struct Change {
        std::string key;
        enum class Kind { Value, Reference, References, Add } kind;
        nlohmann::json value;              // Value
        std::vector<CloudObject> objects;  // Reference (one), References, Add
    };
    std::vector<Change> PendingChanges() const;
    // Unsaved records that keys of this one refer to, which must be saved first.
    std::vector<CloudObject> UnsavedReferences() const;
    const std::string& PendingPassword() const;
    void MarkSaved(const std::string& objectId, const std::string& createdAt,
                   const std::string& updatedAt);
    // Replaces all keys with what the backend holds; references come as CloudObjects (with
    // their data when the backend included them).
    struct Key;  // defined below the class: a variant needs CloudObject complete
    void TakeData(std::vector<Key> keys, const std::string& createdAt,
                  const std::string& updatedAt);
    void SetSessionToken(const std::string& token);

  private:
    struct Data;
    explicit CloudObject(std::shared_ptr<Data> data) : _data(std::move(data)) {}
    std::shared_ptr<Data> _data;
};

// Whether a client may name a new record so: 10 to 32 letters and digits, like the ids the
// backends choose themselves, as it travels in other players' paths and queries.
bool IsChosenObjectId(const std::string& objectId);

struct CloudObject::Key {
    std::string name;
    std::variant<nlohmann::json, CloudObject, std::vector<CloudObject>> value;
};

}  // namespace lockstep
