#include "platform/backend/remote/RemoteBackend.h"

#include <algorithm>
#include <optional>

#include "RecordCodec.h"
#include "ServerErrors.h"
#include "platform/base/Outcome.h"

namespace lockstep {

using nlohmann::json;

namespace remote {

namespace {

const std::string UserClass = CloudObject::UserClass;

// Resumed by the task queue on a later frame.
Task<void> Later(TaskQueue& tasks) {
    Pending<void> pending(tasks);
    tasks.Post([pending]() mutable { pending.SetDone(); });
    co_await pending;
}

std::string IdOf(const json& answer, const std::string& what) {
    const auto id = answer.find("objectId");
    if (id == answer.end() || !id->is_string() || id->get<std::string>().empty())
        throw BackendError(BackendCode::InternalError, what + ": the answer has no objectId");
    return id->get<std::string>();
}

std::string Text(const json& body) {
    try {
        return body.dump();
    } catch (const json::exception& e) {
        // Text that is not UTF-8.
        throw BackendError(BackendCode::InvalidValue, e.what());
    }
}

}  // namespace

// What the calls share, kept alive by each call in flight: a call resumed after the backend is
// gone still finds it, with its worker stopped.
struct Core {
    Core(TaskQueue& queue, std::chrono::milliseconds timeout) : tasks(queue), worker(timeout) {}

    TaskQueue& tasks;
    std::string server;  // without a trailing "/"
    std::string appId;
    std::string appKey;
    std::string sessionToken;  // of the signed-in user; empty before sign-in
    http::Worker worker;
    // Runs a query sent ahead of its call beside what the worker has in hand.
    http::Worker aside;
    struct Ahead {
        std::string url;
        std::vector<std::string> headers;
        Pending<http::Response> answer;
    };
    // Taken by the first call that makes the same request.
    std::optional<Ahead> ahead;
    int requests = 0;
    long long bytes = 0;  // of addresses and bodies, both ways
    int64_t received = 0;

    void Configure(const std::string& id, const std::string& key, const std::string& address) {
        server = http::CheckedAddress(address);
        appId = id;
        appKey = key;
    }

    // Which session a request is made in.
    enum class Session { Current, None };

    // One request to the API, answered on the frame thread. `token` overrides the session.
    Task<json> Call(rest::Call call, std::string method, std::string path, std::string query,
                    std::optional<json> body, Session session,
                    std::optional<std::string> token = std::nullopt,
                    std::vector<std::string> secrets = {}, std::string requestId = {}) {
        http::Request request = Make(method, path, query, body, session, token, secrets);
        if (!requestId.empty()) request.headers.push_back("X-Parse-Request-Id: " + requestId);
        std::optional<Pending<http::Response>> early = TakeAhead(request);
        http::Response response;
        if (early) {
            response = co_await *early;
            bytes += static_cast<long long>(response.body.size());
            received += static_cast<int64_t>(response.body.size());
        } else {
            response = co_await Exchange(std::move(request));
        }
        co_return rest::TakeAnswer(call, response, method + " " + path, secrets);
    }

    // The request of a call; `secrets` gains what its answer must never show.
    http::Request Make(const std::string& method, const std::string& path, const std::string& query,
                       const std::optional<json>& body, Session session,
                       const std::optional<std::string>& token, std::vector<std::string>& secrets) {
        http::Request request;
        request.method = method;
        request.url = server + path + (query.empty() ? "" : "?" + query);
        request.headers.push_back("X-Parse-Application-Id: " + appId);
        if (!appKey.empty()) request.headers.push_back("X-Parse-REST-API-Key: " + appKey);
        const std::string sent =
            token ? *token : (session == Session::Current ? sessionToken : std::string());
        if (!sent.empty()) request.headers.push_back("X-Parse-Session-Token: " + sent);
        if (body) request.body = Text(*body);
        secrets.push_back(appKey);
        secrets.push_back(sent);
        return request;
    }

    // Sends the request now, on the side, for a later call to take.
    void SendAhead(http::Request request) {
        Pending<http::Response> answer(tasks);
        ahead = Ahead{request.url, request.headers, answer};
        Submit(aside, std::move(request), answer);
    }

    std::optional<Pending<http::Response>> TakeAhead(const http::Request& request) {
        if (!ahead || request.method != "GET" || ahead->url != request.url ||
            ahead->headers != request.headers)
            return std::nullopt;
        std::optional<Pending<http::Response>> answer = std::move(ahead->answer);
        ahead.reset();
        return answer;
    }

    void Submit(http::Worker& runner, http::Request request, Pending<http::Response> pending) {
        tasks.BeginOutside();
        ++requests;
        bytes += static_cast<long long>(request.url.size() + request.body.size());
        TaskQueue& queue = tasks;
        // Called on the worker thread (or here, once the worker has stopped): only the queue is
        // touched there, and the rest happens on the frame thread.
        runner.Submit(std::move(request), [pending, &queue](http::Response response) mutable {
            queue.Post([pending, &queue, answer = std::move(response)]() mutable {
                queue.EndOutside();
                pending.SetValue(std::move(answer));
            });
        });
    }

    Task<http::Response> Exchange(http::Request request) {
        Pending<http::Response> pending(tasks);
        Submit(worker, std::move(request), pending);
        http::Response response = co_await pending;
        bytes += static_cast<long long>(response.body.size());
        received += static_cast<int64_t>(response.body.size());
        co_return response;
    }
};

namespace {

// A failure as the caller sees it: a BackendError, whatever was thrown.
std::exception_ptr AsBackendError(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const BackendError&) {
        return error;
    } catch (const std::exception& e) {
        return std::make_exception_ptr(BackendError(BackendCode::InternalError, e.what()));
    }
}

// Every failure reaches the caller as a BackendError, on a later frame even when it came before
// any request did.
template <class T>
Task<T> Completed(std::shared_ptr<Core> core, Task<T> call) {
    Outcome<T> outcome = co_await Attempt(std::move(call));
    if (outcome) co_return outcome.Take();
    const std::exception_ptr failure = AsBackendError(outcome.Error());
    co_await Later(core->tasks);
    std::rethrow_exception(failure);
}

CloudObject UserFrom(const json& answer, const std::string& what) {
    CloudObject user = CloudObject::Reference(UserClass, IdOf(answer, what));
    rest::TakeRecord(user, answer);
    if (user.SessionToken().empty())
        throw BackendError(BackendCode::InternalError, what + ": the answer has no session");
    return user;
}

Task<CloudObject> SignUpOn(std::shared_ptr<Core> core, std::string userName, std::string password) {
    const json body = {{"username", userName}, {"password", password}};
    // Made apart from the co_await: GCC cannot keep a string literal's array in a coroutine's
    // frame across the suspension.
    auto call = core->Call(rest::Call::SignUp, "POST", "/users", "", body, Core::Session::None,
                           std::nullopt, {password});
    json answer = co_await std::move(call);
    // The answer holds the id, the time and the session only.
    answer["username"] = userName;
    CloudObject user = UserFrom(answer, "POST /users");
    core->sessionToken = user.SessionToken();
    co_return user;
}

Task<CloudObject> LogInOn(std::shared_ptr<Core> core, std::string userName, std::string password) {
    // In the body: a password in the address would land in the server's access log.
    const json body = {{"username", userName}, {"password", password}};
    auto call = core->Call(rest::Call::LogIn, "POST", "/login", "", body, Core::Session::None,
                           std::nullopt, {password});
    const json answer = co_await std::move(call);
    CloudObject user = UserFrom(answer, "POST /login");
    core->sessionToken = user.SessionToken();
    co_return user;
}

Task<CloudObject> BecomeOn(std::shared_ptr<Core> core, std::string sessionToken) {
    if (sessionToken.empty()) throw BackendError(BackendCode::NoSuchUser, "an empty session token");
    auto call = core->Call(rest::Call::Become, "GET", "/users/me", "", std::nullopt,
                           Core::Session::None, sessionToken);
    json answer = co_await std::move(call);
    if (!answer.contains("sessionToken")) answer["sessionToken"] = sessionToken;
    CloudObject user = UserFrom(answer, "GET /users/me");
    core->sessionToken = user.SessionToken();
    co_return user;
}

// Every record the save writes, each after the unsaved records it refers to. The server names
// a record only when it is stored, so records that refer to each other in a cycle cannot be.
std::vector<CloudObject> SaveOrder(const CloudObject& object) {
    std::vector<CloudObject> order;
    std::vector<CloudObject> open;
    const auto visit = [&](const auto& self, const CloudObject& record) -> void {
        if (std::find(order.begin(), order.end(), record) != order.end()) return;
        if (std::find(open.begin(), open.end(), record) != open.end())
            throw BackendError(BackendCode::InvalidValue,
                               "unsaved records refer to each other in a cycle");
        open.push_back(record);
        for (const auto& reference : record.UnsavedReferences()) self(self, reference);
        open.pop_back();
        order.push_back(record);
    };
    visit(visit, object);
    return order;
}

Task<void> SaveOne(Core& core, CloudObject record, std::string requestId) {
    const std::string& className = record.ClassName();
    json body = rest::EncodeChanges(record);
    if (record.IsNew()) {
        if (!record.ChosenId().empty()) body["objectId"] = record.ChosenId();
        const std::string path = rest::ClassPath(className);
        auto call = core.Call(rest::Call::Other, "POST", path, "", body, Core::Session::Current,
                              std::nullopt, {}, std::move(requestId));
        const json answer = co_await std::move(call);
        const std::string created = answer.value("createdAt", std::string());
        record.MarkSaved(IdOf(answer, "POST " + path), created, created);
        co_return;
    }
    if (body.empty()) co_return;
    const std::string path = rest::ObjectPath(className, record.ObjectId());
    auto call = core.Call(rest::Call::Other, "PUT", path, "", body, Core::Session::Current,
                          std::nullopt, {}, std::move(requestId));
    const json answer = co_await std::move(call);
    record.MarkSaved(record.ObjectId(), record.CreatedAt(),
                     answer.value("updatedAt", record.UpdatedAt()));
}

Task<void> SaveOn(std::shared_ptr<Core> core, CloudObject object, std::string requestId) {
    const auto order = SaveOrder(object);
    // Everything checked before the first request, so a bad key costs no half-done save.
    for (const auto& record : order) {
        rest::ClassPath(record.ClassName());
        if (record.IsNew() && record.ClassName() == UserClass)
            throw BackendError(BackendCode::InvalidValue, "a user is made by signing up");
        if (record.IsNew() && !record.ChosenId().empty() && !IsChosenObjectId(record.ChosenId()))
            throw BackendError(BackendCode::InvalidValue,
                               "a new record cannot be named \"" + record.ChosenId() + "\"");
        for (const auto& change : record.PendingChanges()) rest::CheckKey(change.key);
    }
    // One at a time: each next record may refer to the ones before, which need their ids.
    for (size_t i = 0; i < order.size(); ++i) {
        std::string id =
            requestId.empty() || i == 0 ? requestId : requestId + "-" + std::to_string(i);
        co_await SaveOne(*core, order[i], std::move(id));
    }
}

Task<void> FetchOn(std::shared_ptr<Core> core, CloudObject object,
                   std::vector<std::string> include) {
    if (object.IsNew())
        throw BackendError(BackendCode::ObjectNotFound, "an unsaved record has nothing to fetch");
    // Users come from /users/<id>, not /users/me, which leaves out what is included.
    const std::string path = rest::ObjectPath(object.ClassName(), object.ObjectId());
    std::string query;
    std::vector<CloudObject> held;
    if (!include.empty()) {
        std::string keys;
        for (const auto& key : include) {
            rest::CheckKey(key);
            keys += (keys.empty() ? "" : ",") + key;
            if (auto one = object.GetObject(key)) held.push_back(*one);
            for (const auto& each : object.GetObjects(key)) held.push_back(each);
        }
        query = "include=" + http::Escape(keys);
    }
    auto call =
        core->Call(rest::Call::Other, "GET", path, query, std::nullopt, Core::Session::Current);
    const json answer = co_await std::move(call);
    rest::TakeRecord(object, answer, held);
}

Task<std::vector<CloudObject>> FindOn(std::shared_ptr<Core> core, CloudQuery query) {
    const std::string path = rest::ClassPath(query.ClassName);
    const bool whole = query.Whole;
    std::vector<CloudObject> found;
    // Told with the first page of a whole query; a page shorter than asked ends it in any case.
    std::optional<size_t> total;
    for (;;) {
        auto call = core->Call(rest::Call::Other, "GET", path, rest::QueryString(query),
                               std::nullopt, Core::Session::Current);
        const json answer = co_await std::move(call);
        const auto results = answer.find("results");
        if (results == answer.end() || !results->is_array())
            throw BackendError(BackendCode::InternalError,
                               "GET " + path + ": the answer has no results");
        for (const auto& each : *results) {
            if (!each.is_object())
                throw BackendError(BackendCode::InternalError,
                                   "GET " + path + ": a result is not an object");
            CloudObject record = CloudObject::Reference(query.ClassName, IdOf(each, "GET " + path));
            rest::TakeRecord(record, each);
            found.push_back(record);
        }
        if (!whole) break;
        const auto count = answer.find("count");
        if (query.Whole && count != answer.end() && count->is_number_unsigned())
            total = count->get<size_t>();
        const size_t through = static_cast<size_t>(query.Skip) + results->size();
        if (results->size() < static_cast<size_t>(query.Limit) || query.Limit == 0 ||
            (total && through >= *total))
            break;
        query.Skip += query.Limit;
        query.Whole = false;  // the count is asked once
    }
    co_return found;
}

Task<void> DeleteOn(std::shared_ptr<Core> core, CloudObject object) {
    if (object.IsNew())
        throw BackendError(BackendCode::ObjectNotFound, "an unsaved record has nothing to delete");
    if (object.ClassName() == UserClass)
        throw BackendError(BackendCode::InvalidValue, "an account is not removed by the game");
    const std::string path = rest::ObjectPath(object.ClassName(), object.ObjectId());
    auto call =
        core->Call(rest::Call::Other, "DELETE", path, "", std::nullopt, Core::Session::Current);
    co_await std::move(call);
}

}  // namespace

}  // namespace remote

RemoteBackend::RemoteBackend(const BackendSettings& settings, TaskQueue& tasks,
                             std::chrono::milliseconds timeout)
    : _core(std::make_shared<remote::Core>(tasks, timeout)) {
    _core->Configure(settings.AppId, settings.AppKey, settings.Server);
}

RemoteBackend::~RemoteBackend() {
    _core->worker.Stop();
    _core->aside.Stop();
}

void RemoteBackend::Initialize(const std::string& appId, const std::string& appKey,
                               const std::string& server) {
    _core->Configure(appId, appKey, server);
}

Task<CloudObject> RemoteBackend::SignUp(std::string userName, std::string password) {
    return remote::Completed(_core,
                             remote::SignUpOn(_core, std::move(userName), std::move(password)));
}

Task<CloudObject> RemoteBackend::LogIn(std::string userName, std::string password) {
    return remote::Completed(_core,
                             remote::LogInOn(_core, std::move(userName), std::move(password)));
}

Task<CloudObject> RemoteBackend::Become(std::string sessionToken) {
    return remote::Completed(_core, remote::BecomeOn(_core, std::move(sessionToken)));
}

Task<void> RemoteBackend::Save(CloudObject object) {
    return remote::Completed(_core, remote::SaveOn(_core, std::move(object), {}));
}

Task<void> RemoteBackend::SaveOnce(CloudObject object, std::string requestId) {
    return remote::Completed(_core, remote::SaveOn(_core, std::move(object), std::move(requestId)));
}

Task<void> RemoteBackend::Fetch(CloudObject object, std::vector<std::string> include) {
    return remote::Completed(_core, remote::FetchOn(_core, std::move(object), std::move(include)));
}

Task<std::vector<CloudObject>> RemoteBackend::Find(CloudQuery query) {
    return remote::Completed(_core, remote::FindOn(_core, std::move(query)));
}

Task<void> RemoteBackend::Delete(CloudObject object) {
    return remote::Completed(_core, remote::DeleteOn(_core, std::move(object)));
}

void RemoteBackend::Expect(const CloudQuery& query) {
    std::vector<std::string> secrets;
    try {
        _core->SendAhead(_core->Make("GET", rest::ClassPath(query.ClassName),
                                     rest::QueryString(query), std::nullopt,
                                     remote::Core::Session::Current, std::nullopt, secrets));
    } catch (const std::exception&) {
        // Sent with the call instead, which says what is wrong with it.
    }
}

int RemoteBackend::RequestsMade() const {
    return _core->requests;
}

long long RemoteBackend::BytesMoved() const {
    return _core->bytes;
}

int64_t RemoteBackend::BytesReceived() const {
    return _core->received;
}

}  // namespace lockstep
