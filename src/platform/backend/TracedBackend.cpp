/*
 * Stands in front of another backend: a call that returns a Task is made on the inner one, and
 * Traced awaits it, emits one event and hands the outcome on. Of the arguments only the class name
 * is read; the rest are moved on unseen.
 */
#include "platform/backend/TracedBackend.h"

#include "platform/base/Outcome.h"
#include "platform/base/Trace.h"

namespace lockstep {

// The event comes after the inner call has ended, so a call still under way has left none. "code"
// is there only on failure.
template <class T>
Task<T> TracedBackend::Traced(const char* op, std::string className, Task<T> call) {
    // Attempt turns a failure into a value; an exception leaving here would skip the event.
    Outcome<T> outcome = co_await Attempt(std::move(call));
    Trace::Fields fields = {{"op", op}, {"class", className}, {"ok", bool(outcome)}};
    if (!outcome) fields["code"] = BackendCodeOf(outcome.Error());
    _trace.Emit("backend", fields);
    co_return outcome.Take();
}

void TracedBackend::Initialize(const std::string& appId, const std::string& appKey,
                               const std::string& server) {
    _inner.Initialize(appId, appKey, server);
}

Task<CloudObject> TracedBackend::SignUp(std::string userName, std::string password) {
    return Traced("signup", CloudObject::UserClass,
                  _inner.SignUp(std::move(userName), std::move(password)));
}

Task<CloudObject> TracedBackend::LogIn(std::string userName, std::string password) {
    return Traced("login", CloudObject::UserClass,
                  _inner.LogIn(std::move(userName), std::move(password)));
}

Task<CloudObject> TracedBackend::Become(std::string sessionToken) {
    return Traced("become", CloudObject::UserClass, _inner.Become(std::move(sessionToken)));
}

Task<void> TracedBackend::Save(CloudObject object) {
    // Read in a statement of its own: the arguments of one call are evaluated in no fixed order,
    // so the move of the object could come first.
    std::string className = object.ClassName();
    return Traced("save", std::move(className), _inner.Save(std::move(object)));
}

Task<void> TracedBackend::SaveOnce(CloudObject object, std::string requestId) {
    std::string className = object.ClassName();
    return Traced("save", std::move(className),
                  _inner.SaveOnce(std::move(object), std::move(requestId)));
}

Task<void> TracedBackend::Fetch(CloudObject object, std::vector<std::string> include) {
    std::string className = object.ClassName();
    return Traced("fetch", std::move(className),
                  _inner.Fetch(std::move(object), std::move(include)));
}

Task<std::vector<CloudObject>> TracedBackend::Find(CloudQuery query) {
    std::string className = query.ClassName;
    return Traced("query", std::move(className), _inner.Find(std::move(query)));
}

Task<void> TracedBackend::Delete(CloudObject object) {
    std::string className = object.ClassName();
    return Traced("delete", std::move(className), _inner.Delete(std::move(object)));
}

}  // namespace lockstep
