// The backend on a Parse Server, over its REST API: users under /users and /login, records under
// /classes/<name>. Requests run one after another on a worker thread, so the frame never waits
// for the network, and a query sent ahead runs beside them on a second one; every answer resumes
// its caller on the frame thread, on a later frame, as the embedded store's do. The application
// key, the session token and passwords go only into requests: never into messages, the trace or the
// error log.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/backend/Backend.h"
#include "platform/backend/BackendSettings.h"
#include "platform/backend/remote/Http.h"

namespace lockstep {

namespace remote {
struct Core;
}

class RemoteBackend : public Backend {
  public:
    // Throws RefusedServer for an address that is not https:// (plain http:// only on a loopback
    // address). `tasks` must outlive the backend; each request gives up after `timeout`.
    RemoteBackend(const BackendSettings& settings, TaskQueue& tasks,
                  std::chrono::milliseconds timeout = http::DefaultTimeout);
    // Gives up the request in flight; calls still waiting fail with ConnectionFailed.
    ~RemoteBackend() override;
    RemoteBackend(const RemoteBackend&) = delete;
    RemoteBackend& operator=(const RemoteBackend&) = delete;

    // Takes the settings anew, checked as the constructor checks them.
    void Initialize(const std::string& appId, const std::string& appKey,
                    const std::string& server) override;
    // The calls below are signed in from here on with the new user's session.
    Task<CloudObject> SignUp(std::string userName, std::string password) override;
    Task<CloudObject> LogIn(std::string userName, std::string password) override;
    Task<CloudObject> Become(std::string sessionToken) override;
    // Unsaved records the object refers to are saved first, each in a request of its own; a
    // record refused midway leaves those before it saved. A saved record with nothing to send
    // makes no request.
    Task<void> Save(CloudObject object) override;
    // Each request carries the id as its X-Parse-Request-Id (the second record's with "-1"
    // added, and so on), so the server refuses a repeat instead of applying it twice.
    Task<void> SaveOnce(CloudObject object, std::string requestId) override;
    Task<void> Fetch(CloudObject object, std::vector<std::string> include = {}) override;
    Task<std::vector<CloudObject>> Find(CloudQuery query) override;
    Task<void> Delete(CloudObject object) override;
    bool OverNetwork() const override { return true; }
    // On a second connection, so it runs beside the call in flight.
    void Expect(const CloudQuery& query) override;

    // Requests handed to the server so far.
    int RequestsMade() const;
    // What those requests carried: their addresses and bodies, and the bodies of the answers.
    long long BytesMoved() const;
    // The bodies of the answers taken so far, in bytes.
    int64_t BytesReceived() const;

  private:
    std::shared_ptr<remote::Core> _core;
};

}  // namespace lockstep
