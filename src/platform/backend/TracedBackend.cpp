#include "platform/backend/TracedBackend.h"

#include <exception>

#include "platform/base/Trace.h"

namespace lockstep {

template <class T>
Task<T> TracedBackend::Traced(const char* op, std::string className, Task<T> call) {
    std::exception_ptr failure;
    int code = BackendCode::InternalError;
    Trace::Fields fields = {{"op", op}, {"class", className}, {"ok", true}};
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(call);
            _trace.Emit("backend", fields);
            co_return;
        } else {
            T value = co_await std::move(call);
            _trace.Emit("backend", fields);
            co_return value;
        }
    } catch (const BackendError& e) {
        code = e.Code;
        failure = std::current_exception();
    } catch (...) {
        failure = std::current_exception();
    }
    fields["ok"] = false;
    fields["code"] = code;
    _trace.Emit("backend", fields);
    std::rethrow_exception(failure);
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
    std::string className = object.ClassName();
    return Traced("save", std::move(className), _inner.Save(std::move(object)));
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

}  // namespace lockstep
