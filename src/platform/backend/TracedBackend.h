// Any backend, with every completed call announced in the trace as
// {"ev":"backend","op","class","ok","code"}. Names, passwords, tokens and values never reach the
// trace: a bug report can be shared as it is.
#pragma once

#include "platform/backend/Backend.h"

namespace lockstep {

class Trace;

class TracedBackend : public Backend {
  public:
    TracedBackend(Backend& inner, Trace& trace) : _inner(inner), _trace(trace) {}

    void Initialize(const std::string& appId, const std::string& appKey,
                    const std::string& server) override;
    Task<CloudObject> SignUp(std::string userName, std::string password) override;
    Task<CloudObject> LogIn(std::string userName, std::string password) override;
    Task<CloudObject> Become(std::string sessionToken) override;
    Task<void> Save(CloudObject object) override;
    // Traced as a save.
    Task<void> SaveOnce(CloudObject object, std::string requestId) override;
    Task<void> Fetch(CloudObject object, std::vector<std::string> include = {}) override;
    Task<std::vector<CloudObject>> Find(CloudQuery query) override;
    Task<void> Delete(CloudObject object) override;
    bool OverNetwork() const override { return _inner.OverNetwork(); }
    // Traced as the Find that takes it.
    void Expect(const CloudQuery& query) override { _inner.Expect(query); }

  private:
    template <class T>
    Task<T> Traced(const char* op, std::string className, Task<T> call);

    Backend& _inner;
    Trace& _trace;
};

}  // namespace lockstep
