// The remote client's parts that need no server: the records as the API writes them, the table
// of error codes, the address check, and transfers that get no answer from sockets of our own.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "platform/backend/remote/RecordCodec.h"
#include "remote/Remote.h"

namespace lockstep::test {
namespace {

using nlohmann::json;
namespace Code = BackendCode;

// Encoding is tested on records made with Reference, which carry an id as saved records do, so no
// server is needed. The comparisons are between JSON objects: the order of keys does not matter,
// the order inside an array does.
TEST(RecordCodec, ASaveSendsOnlyThePendingChanges) {
    CloudObject level = CloudObject::Reference("LevelData", "L1");
    CloudObject other = CloudObject::Reference("LevelData", "L2");
    CloudObject user = CloudObject::Reference(CloudObject::UserClass, "U1");
    // A record without changes encodes to an empty object, not to null.
    EXPECT_EQ(rest::EncodeChanges(user), json::object());

    user.Set("guide", 2);
    user.Set("userData", CloudObject::Reference("UserData", "D1"));
    user.Set("pair", json::array({1, 2}));
    // Two appends to the same key are gathered into one operation, in the order they were made.
    // Compare "pair", which was set and so goes as a plain array that replaces the stored one.
    user.AddToArray("editorLevelDatas", level);
    user.AddToArray("editorLevelDatas", other);
    EXPECT_EQ(rest::EncodeChanges(user), json::parse(R"({
                  "guide": 2,
                  "pair": [1, 2],
                  "userData": {"__type": "Pointer", "className": "UserData", "objectId": "D1"},
                  "editorLevelDatas": {"__op": "AddUnique", "objects": [
                      {"__type": "Pointer", "className": "LevelData", "objectId": "L1"},
                      {"__type": "Pointer", "className": "LevelData", "objectId": "L2"}]}
              })"));

    // A key set whole goes whole, appends included; a saved record sends nothing more.
    CloudObject whole = CloudObject::Reference("UserData", "D2");
    whole.Set("levels", json::array());
    whole.AddToArray("levels", level);
    EXPECT_EQ(
        rest::EncodeChanges(whole)["levels"],
        json::parse(R"([{"__type": "Pointer", "className": "LevelData", "objectId": "L1"}])"));
    // Saving clears the pending changes, so the same record encoded again gives nothing. Without
    // this, a second save would send the list once more.
    whole.MarkSaved("D2", "", "");
    EXPECT_EQ(rest::EncodeChanges(whole), json::object());

    // The password is not set through Set, yet it has to travel with the pending changes.
    CloudObject fresh = CloudObject::Reference(CloudObject::UserClass, "U2");
    fresh.SetPassword("pw");
    EXPECT_EQ(rest::EncodeChanges(fresh), json::parse(R"({"password": "pw"})"));
}

// The rows fall into two groups: a record that has no id yet cannot be written as a pointer and
// gives InvalidValue, while a key that a client may not write gives InvalidQuery.
TEST(RecordCodec, WhatCannotBeSentIsRefusedBeforeAnyRequest) {
    const struct {
        const char* what;
        std::function<void(CloudObject&)> change;
        int code;
    } cases[] = {
        {"a reference to an unsaved record",
         [](CloudObject& r) { r.Set("userData", CloudObject::New("UserData")); },
         Code::InvalidValue},
        {"an append of an unsaved record",
         [](CloudObject& r) { r.AddToArray("levels", CloudObject::New("LevelData")); },
         Code::InvalidValue},
        {"a key of the server's", [](CloudObject& r) { r.Set("objectId", "x"); },
         Code::InvalidQuery},
        {"the access rights", [](CloudObject& r) { r.Set("ACL", json::object()); },
         Code::InvalidQuery},
        {"a session token", [](CloudObject& r) { r.Set("sessionToken", "t"); }, Code::InvalidQuery},
        {"a key with a dot", [](CloudObject& r) { r.Set("a.b", 1); }, Code::InvalidQuery},
        {"a key starting with _", [](CloudObject& r) { r.Set("_rperm", 1); }, Code::InvalidQuery},
    };
    for (const auto& c : cases) {
        CloudObject record = CloudObject::Reference("UserData", "D1");
        // The change is made outside CodeOf, so it must succeed by itself. The refusal is expected
        // only when the record is encoded.
        c.change(record);
        EXPECT_EQ(CodeOf([&] { rest::EncodeChanges(record); }), c.code) << c.what;
    }
}

// One answer carries every form a value can take here: the server's own keys, a plain value, a
// pointer, a list that mixes a full record with a pointer, an empty list and a date.
TEST(RecordCodec, AnAnswerIsReadWithTheServersOwnKeysLeftOut) {
    CloudObject held = CloudObject::Reference("LevelData", "L1");
    CloudObject user = CloudObject::Reference(CloudObject::UserClass, "U1");
    user.AddToArray("editorLevelDatas", held);
    const json answer = json::parse(R"({
        "objectId": "U1", "createdAt": "2025-01-01T00:00:00.000Z",
        "updatedAt": "2025-01-02T00:00:00.000Z", "username": "ann", "sessionToken": "r:tok",
        "ACL": {"U1": {"read": true, "write": true}}, "__type": "Object", "className": "_User",
        "guide": 1,
        "userData": {"__type": "Pointer", "className": "UserData", "objectId": "D1"},
        "editorLevelDatas": [
            {"__type": "Object", "className": "LevelData", "objectId": "L1",
             "createdAt": "2025-01-01T00:00:01.000Z", "updatedAt": "2025-01-01T00:00:02.000Z",
             "ACL": {"*": {"read": true}}, "levelName": "mine", "row": 1},
            {"__type": "Pointer", "className": "LevelData", "objectId": "L9"}],
        "empty": [],
        "note": {"__type": "Date", "iso": "2025-01-03T00:00:00.000Z"}
    })");
    // The last argument lists records the caller already holds. L1 is among them and is filled in
    // place, while L9 is not and becomes a new record.
    rest::TakeRecord(user, answer, {held});

    EXPECT_EQ(user.UserName(), "ann");
    EXPECT_EQ(user.SessionToken(), "r:tok");
    EXPECT_EQ(user.CreatedAt(), "2025-01-01T00:00:00.000Z");
    EXPECT_EQ(user.UpdatedAt(), "2025-01-02T00:00:00.000Z");
    // The id, times, name and token are read through their own methods, and the rest of these keys
    // are dropped. None of them may appear as an ordinary key, since encoding refuses such keys.
    for (const char* key : {"objectId", "createdAt", "updatedAt", "username", "sessionToken", "ACL",
                            "__type", "className"})
        EXPECT_FALSE(user.Has(key)) << key;
    EXPECT_EQ(user.Get("guide"), 1);
    EXPECT_EQ(user.Get("empty"), json::array());
    // A date stays the JSON object the server sent, so its text is read from "iso".
    EXPECT_EQ(user.Get("note")["iso"], "2025-01-03T00:00:00.000Z");

    const auto progress = user.GetObject("userData");
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->ObjectId(), "D1");
    // A pointer gives only the class and the id, so the record is known but its data is not there
    // yet.
    EXPECT_FALSE(progress->IsDataAvailable());

    const auto levels = user.GetObjects("editorLevelDatas");
    ASSERT_EQ(levels.size(), 2u);
    // The record held before is the one filled, so whoever holds it sees the data.
    EXPECT_EQ(levels[0], held);
    EXPECT_TRUE(held.IsDataAvailable());
    EXPECT_EQ(held.Get("levelName"), "mine");
    EXPECT_FALSE(held.Has("ACL"));
    EXPECT_EQ(held.UpdatedAt(), "2025-01-01T00:00:02.000Z");
    // A bare pointer says nothing of its record's data.
    EXPECT_EQ(levels[1].ObjectId(), "L9");
    EXPECT_FALSE(levels[1].IsDataAvailable());

    // A later answer without a session leaves the user's session as it is.
    rest::TakeRecord(user, json::parse(R"({"objectId": "U1", "createdAt": "c"})"));
    EXPECT_EQ(user.SessionToken(), "r:tok");
    // This answer has a creation time and no update time, so the creation time "c" serves as both.
    // It replaces the update time taken from the first answer.
    EXPECT_EQ(user.UpdatedAt(), "c");

    // An answer that is not an object cannot be a record and is reported as an error of the
    // server's.
    EXPECT_EQ(CodeOf([&] { rest::TakeRecord(user, json::array()); }), Code::InternalError);
}

TEST(RecordCodec, PathsAndQueriesAreEncoded) {
    // Users have a path of their own, while other classes sit under /classes/. In the next check
    // the slash in the id is escaped, so the id stays one segment and cannot lead to another path.
    EXPECT_EQ(rest::ClassPath(CloudObject::UserClass), "/users");
    EXPECT_EQ(rest::ObjectPath("LevelData", "a/b c"), "/classes/LevelData/a%2Fb%20c");
    for (const char* bad : {"", "_Session", "Level/../users", "Level Data", "L?x=1"})
        EXPECT_EQ(CodeOf([&] { rest::ClassPath(bad); }), Code::InvalidQuery) << bad;

    // The two numbers are skip 5 and limit 7, and the limit is written first. The conditions come
    // out sorted by key, "levelName" before "public", because the JSON object keeps its keys in
    // order.
    CloudQuery query{"LevelData", {{"public", true}, {"levelName", "a&b=c"}}, "createdAt", 5, 7, {},
                     {}};
    EXPECT_EQ(rest::QueryString(query),
              "where=" + http::Escape(R"({"levelName":"a&b=c","public":true})") +
                  "&order=createdAt&limit=7&skip=5");
    // Escaping works on bytes: é is two bytes in UTF-8 and becomes %C3%A9. A space becomes %20,
    // not a plus sign.
    EXPECT_EQ(http::Escape("{\"a\":1} é"), "%7B%22a%22%3A1%7D%20%C3%A9");

    // An object or array compared whole, not read as operators or as "contains".
    CloudQuery whole{"LevelData", {{"map1", json::array({1})}}, "", 0, 100, {}, {}};
    EXPECT_EQ(rest::QueryString(whole),
              "where=" + http::Escape(R"({"map1":{"$eq":[1]}})") + "&limit=100&skip=0");

    // One fault in each row: a key that would be read as an operator, two sort keys in one, a
    // negative skip and a negative limit.
    const CloudQuery refused[] = {
        {"LevelData", {{"$where", 1}}, "", 0, 100, {}, {}},
        {"LevelData", {}, "a,b", 0, 100, {}, {}},
        {"LevelData", {}, "", -1, 100, {}, {}},
        {"LevelData", {}, "", 0, -1, {}, {}},
    };
    for (const auto& q : refused)
        EXPECT_EQ(CodeOf([&] { rest::QueryString(q); }), Code::InvalidQuery);
}

TEST(ServerErrors, TheTableMapsTheServersAnswersOntoTheGamesCodes) {
    using rest::Call;
    // The kind of call takes part in the choice: server code 101 means NoSuchUser for a login but
    // ObjectNotFound for a sign-up. A row with nullopt stands for a body without a code, where the
    // status alone decides: 503 gives ConnectionFailed and 500 gives InternalError.
    const struct {
        Call call;
        long status;
        std::optional<int> server;
        int code;
    } cases[] = {
        {Call::LogIn, 404, 101, Code::NoSuchUser},
        {Call::Become, 400, 209, Code::NoSuchUser},
        {Call::Become, 404, 101, Code::NoSuchUser},
        {Call::Other, 400, 209, Code::InvalidSessionToken},
        {Call::Other, 404, 101, Code::ObjectNotFound},
        {Call::SignUp, 404, 101, Code::ObjectNotFound},
        {Call::SignUp, 400, 202, Code::UsernameTaken},
        {Call::SignUp, 400, 200, Code::InvalidValue},
        {Call::SignUp, 400, 201, Code::InvalidValue},
        {Call::Other, 400, 119, Code::OperationForbidden},
        {Call::Other, 400, 206, Code::OperationForbidden},
        {Call::Other, 400, 102, Code::InvalidQuery},
        {Call::Other, 400, 105, Code::InvalidQuery},
        {Call::Other, 400, 111, Code::InvalidValue},
        {Call::Other, 500, 1, Code::InternalError},
        {Call::Other, 400, 141, Code::InternalError},
        {Call::Other, 400, 9999, Code::InternalError},
        // The limiter answers before the API: its status decides, whatever the body says.
        {Call::LogIn, 429, 100, Code::RateLimited},
        {Call::SignUp, 429, std::nullopt, Code::RateLimited},
        {Call::Other, 502, std::nullopt, Code::ConnectionFailed},
        {Call::Other, 503, std::nullopt, Code::ConnectionFailed},
        {Call::Other, 404, std::nullopt, Code::InternalError},
        {Call::Other, 500, std::nullopt, Code::InternalError},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rest::CodeForAnswer(c.call, c.status, c.server), c.code)
            << static_cast<int>(c.call) << " " << c.status << " " << c.server.value_or(-1);
}

TEST(ServerErrors, AnAnswerBecomesItsRecordOrABackendErrorWithoutSecrets) {
    // Gives the code and message of the error, or 0 and an empty message when nothing was thrown.
    // An answer wrongly taken as a success therefore shows up as a wrong code.
    const auto failure = [](const http::Response& response, rest::Call call = rest::Call::Other) {
        try {
            rest::TakeAnswer(call, response, "POST /login", {"s3cret", ""});
        } catch (const BackendError& e) {
            return std::pair{e.Code, std::string(e.what())};
        }
        return std::pair{0, std::string()};
    };
    http::Response ok;
    ok.status = 201;
    ok.body = R"({"objectId": "a"})";
    EXPECT_EQ(rest::TakeAnswer(rest::Call::Other, ok, "POST /x"), json::parse(ok.body));

    // The server's own text repeats the secret. The message must keep the request, the server's
    // words and its code, and lose only the secret.
    http::Response refused;
    refused.status = 404;
    refused.body = R"({"code": 101, "error": "Invalid username/password for s3cret."})";
    const auto [code, message] = failure(refused, rest::Call::LogIn);
    EXPECT_EQ(code, Code::NoSuchUser);
    EXPECT_NE(message.find("POST /login: Invalid username/password"), std::string::npos) << message;
    EXPECT_NE(message.find("server code 101"), std::string::npos) << message;
    EXPECT_EQ(message.find("s3cret"), std::string::npos) << message;

    // A transfer number other than 0 means that no answer came, and it decides alone: 28 gives
    // Timeout, while 6, 7 and 60 give ConnectionFailed. With 0 the status and the body are judged,
    // and a status of 200 is not enough if the body is no JSON object.
    const struct {
        const char* what;
        long status;
        const char* body;
        int transfer;
        int code;
    } cases[] = {
        {"success that is not JSON", 200, "<html>", 0, Code::InternalError},
        {"success that is no object", 200, "[1]", 0, Code::InternalError},
        {"failure that is not JSON", 500, "oops", 0, Code::InternalError},
        {"connection refused", 0, "", 7, Code::ConnectionFailed},
        {"unknown host", 0, "", 6, Code::ConnectionFailed},
        {"certificate not verified", 0, "", 60, Code::ConnectionFailed},
        {"timeout", 0, "", 28, Code::Timeout},
    };
    for (const auto& c : cases) {
        http::Response response;
        response.status = c.status;
        response.body = c.body;
        response.transferError = c.transfer;
        EXPECT_EQ(failure(response).first, c.code) << c.what;
    }
}

// The host must match as a whole: "localhost" is allowed over plain http in any case, but
// "localhost.example.org" only starts like it and is refused. An address with a query or fragment
// is refused even with https, since request paths are appended to it.
TEST(ServerAddress, OnlyHttpsLeavesTheMachine) {
    const struct {
        const char* address;
        bool allowed;
    } cases[] = {
        {"https://api.example.org/parse", true},
        {"HTTPS://api.example.org:8443/parse/", true},
        {"http://127.0.0.1:1337/parse", true},
        {"http://127.8.9.10/parse", true},
        {"http://localhost:1337/parse", true},
        {"http://LOCALHOST/parse", true},
        {"http://[::1]:1337/parse", true},
        {"http://api.example.org/parse", false},
        {"http://10.0.0.1/parse", false},
        {"http://128.0.0.1/parse", false},
        {"http://localhost.example.org/parse", false},
        {"http://127.0.0.1.example.org/parse", false},
        {"http://[::2]/parse", false},
        {"ftp://127.0.0.1/parse", false},
        {"file:///etc/passwd", false},
        {"127.0.0.1:1337/parse", false},
        {"", false},
        {"https://api.example.org/parse?x=1", false},
        {"https://api.example.org/parse#x", false},
    };
    // AddressProblem gives nothing for an address that may be used, hence the negation.
    for (const auto& c : cases) EXPECT_EQ(!http::AddressProblem(c.address), c.allowed) << c.address;

    // The constructor applies the same rule, so a refused address stops the client before any call
    // can send the keys. The error may be printed, so it must hold neither the address nor the
    // key.
    Engine engine;
    try {
        RemoteBackend backend({"id", "key-5e3a", "http://example.org:80/parse"}, engine.Tasks());
        ADD_FAILURE() << "a plain http server elsewhere was taken";
    } catch (const RefusedServer& e) {
        const std::string message = e.what();
        EXPECT_EQ(message.find("example.org"), std::string::npos) << message;
        EXPECT_EQ(message.find("key-5e3a"), std::string::npos) << message;
    }
}

// A loopback port of our own: one that refuses connections, or one that takes them and never
// answers.
struct Socket {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    int port = 0;
    // The zeroed address leaves the port at 0, which asks the system for a free one. Only after
    // `bind` is the number known, so `getsockname` has to read it back.
    explicit Socket(bool listening) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("bind failed");
        socklen_t size = sizeof address;
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
        // A listening socket is enough for a client to connect, because the system completes
        // connections waiting in the backlog without an `accept`. The client then sends its
        // request and waits. Closing the socket instead leaves a port that nothing listens on, so
        // connections are refused.
        if (listening) {
            listen(fd, 8);
        } else {
            close(fd);
            // Marks the descriptor as closed. Otherwise the destructor would close the same number
            // again, which may belong to another file by then.
            fd = -1;
        }
    }
    ~Socket() {
        if (fd >= 0) close(fd);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/parse"; }
};

// The engine belongs to the fixture, so it outlives the clients the tests create and can still run
// frames after one of them is gone.
struct Unanswered : ::testing::Test {
    Engine engine;
    void SetUp() override { engine.Errors().Quiet = true; }
};

TEST_F(Unanswered, EveryCallFailsWithTheCodeOfWhatWentWrong) {
    const Socket refusing(false);
    const Socket silent(true);
    const struct {
        const char* what;
        std::string server;
        int code;
    } cases[] = {
        {"connection refused", refusing.Url(), Code::ConnectionFailed},
        {"no answer in time", silent.Url(), Code::Timeout},
    };
    for (const auto& c : cases) {
        // A new client for each row starts the request count at 0. The short limit matters for the
        // silent server: six calls one after another, at 300 ms each, take about 1.8 seconds.
        RemoteBackend backend({"id", "key", c.server}, engine.Tasks(),
                              std::chrono::milliseconds(300));
        const std::vector<std::pair<const char*, std::function<void()>>> calls = {
            {"signup", [&] { Await(engine, backend.SignUp("ann", "pw")); }},
            {"login", [&] { Await(engine, backend.LogIn("ann", "pw")); }},
            {"become", [&] { Await(engine, backend.Become("r:token")); }},
            {"save", [&] { Await(engine, backend.Save(CloudObject::New("UserData"))); }},
            {"fetch",
             [&] { Await(engine, backend.Fetch(CloudObject::Reference("UserData", "a"))); }},
            {"query",
             [&] {
                 Await(engine, backend.Find({"LevelData", {}, "", 0, 100, {}, {}}));
             }},
        };
        for (const auto& [name, call] : calls)
            EXPECT_EQ(CodeOf(call), c.code) << c.what << ", " << name;
        // A failed call must also give back its place among the tasks waiting outside the loop, or
        // the count would stay above 0.
        EXPECT_EQ(engine.Tasks().Outside(), 0) << c.what;
        // Six calls make six requests, so a failed request is not tried again.
        EXPECT_EQ(backend.RequestsMade(), 6) << c.what;
    }
}

// Both rows must behave alike: the call is still open right after Spawn, and its failure arrives
// on a later frame, even when the query is refused before anything is sent.
TEST_F(Unanswered, ACallCompletesOnALaterFrameAndKeepsTheLoopAwakeMeanwhile) {
    const Socket refusing(false);
    RemoteBackend backend({"id", "key", refusing.Url()}, engine.Tasks());
    const struct {
        const char* what;
        CloudQuery query;
    } cases[] = {
        {"refused by the server's address", {"LevelData", {}, "", 0, 100, {}, {}}},
        // Refused before any request is made: still not at once.
        {"refused before sending", {"Bad/Class", {}, "", 0, 100, {}, {}}},
    };
    for (const auto& c : cases) {
        bool done = false;
        // The task is a parameter, so it lives in the coroutine's own frame. The captured
        // reference lives in the lambda, which must therefore exist until the coroutine ends:
        // RunUntil waits for that before the loop body is left.
        auto run = [&done](Task<std::vector<CloudObject>> call) -> Task<void> {
            try {
                co_await std::move(call);
            } catch (const BackendError&) {
            }
            // Set after the try block, so it is reached whether the call failed or succeeded.
            done = true;
        };
        engine.Spawn(run(backend.Find(c.query)));
        EXPECT_FALSE(done) << c.what;
        EXPECT_TRUE(engine.Busy()) << c.what;
        EXPECT_TRUE(RunUntil(engine, [&] { return done; })) << c.what;
    }
    // The second query never became a request, so only the first is counted.
    EXPECT_EQ(backend.RequestsMade(), 1);
}

TEST_F(Unanswered, ClosingTheClientWithCallsWaitingFailsThemWithoutHarm) {
    const Socket silent(true);
    std::vector<int> codes;
    // The lambda and `codes` are declared outside the inner block because the coroutines still use
    // them after the client is destroyed. A code of 0 would mean that a call completed.
    auto call = [&](Task<std::vector<CloudObject>> find) -> Task<void> {
        try {
            co_await std::move(find);
            codes.push_back(0);
        } catch (const BackendError& e) {
            codes.push_back(e.Code);
        }
    };
    {
        RemoteBackend backend({"id", "key", silent.Url()}, engine.Tasks());
        // One in flight on the worker, two queued behind it.
        for (int i = 0; i < 3; ++i)
            engine.Spawn(call(backend.Find({"LevelData", {}, "", 0, 100, {}, {}})));
        // One frame runs while the client still exists. Leaving the block then destroys it with
        // all three calls open.
        engine.Frame(Clock::FixedStep);
    }
    // The failures are delivered by the engine's later frames, when the client is already gone.
    RunUntil(engine, [&] { return codes.size() == 3; });
    // The silent server alone would lead to Timeout. ConnectionFailed for all three shows that
    // closing the client ended them, the queued calls as well as the one in flight.
    EXPECT_EQ(codes, std::vector<int>(3, Code::ConnectionFailed));
    EXPECT_EQ(engine.Tasks().Outside(), 0);
}

}  // namespace
}  // namespace lockstep::test
