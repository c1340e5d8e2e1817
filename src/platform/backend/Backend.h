// The backend client: users, records of named classes and queries. Every call completes on a
// later frame, as a network call would, and fails with a BackendError.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/backend/BackendError.h"
#include "platform/backend/CloudObject.h"
#include "platform/base/Task.h"

namespace lockstep {

// Records of one class whose keys equal the given values, in ascending order of a key.
struct CloudQuery {
    std::string ClassName;
    std::vector<std::pair<std::string, nlohmann::json>> EqualTo;
    std::string AscendingBy;  // empty: the store's own order
    int Skip = 0;
    int Limit = 100;
    // Only records created or updated after this time (as a record's UpdatedAt gives it); empty:
    // any.
    std::string UpdatedAfter;
    // The keys the caller reads; empty: all. A backend may send more, so it only spares the
    // transfer of what is left out.
    std::vector<std::string> Keys;
    // Every matching record from Skip on, however many pages the store needs: a server is asked
    // how many match with the first page, so a full last page costs no empty one after it.
    bool Whole = false;
};

class Backend {
  public:
    virtual ~Backend() = default;

    // The settings come from the installation; a backend may ignore what it does not need.
    virtual void Initialize(const std::string& appId, const std::string& appKey,
                            const std::string& server) = 0;

    // A new account, signed in. Fails with UsernameTaken.
    virtual Task<CloudObject> SignUp(std::string userName, std::string password) = 0;
    // Fails with NoSuchUser for an unknown name or a wrong password.
    virtual Task<CloudObject> LogIn(std::string userName, std::string password) = 0;
    // The user the session token belongs to. Fails with NoSuchUser.
    virtual Task<CloudObject> Become(std::string sessionToken) = 0;

    // Creates or updates the record; unsaved records its keys refer to are saved first.
    virtual Task<void> Save(CloudObject object) = 0;
    // The same save, applied at most once however often it is sent under the same id: a repeat
    // of one that landed fails with DuplicateRequest. A store on the device never loses an
    // answer, so it saves as Save does.
    virtual Task<void> SaveOnce(CloudObject object, std::string /*requestId*/) {
        return Save(std::move(object));
    }
    // Reads the record's keys; references under the included keys come with their data.
    virtual Task<void> Fetch(CloudObject object, std::vector<std::string> include = {}) = 0;
    virtual Task<std::vector<CloudObject>> Find(CloudQuery query) = 0;
    // Removes the record for good; references to it stay and find nothing. Fails with
    // ObjectNotFound for a record that is not there (or, on a server, not the caller's to remove).
    virtual Task<void> Delete(CloudObject object) = 0;

    // Every call is a round trip over a network: a caller that can ask for more in one call
    // should, where the game's own store answers each call as cheaply as the next.
    virtual bool OverNetwork() const { return false; }
    // The caller will run this query once the calls it waits for are done: a store over the
    // network may send it now and answer that Find with it.
    virtual void Expect(const CloudQuery& /*query*/) {}
};

}  // namespace lockstep
