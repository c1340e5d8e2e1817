/*
 * Checks that TracedBackend passes calls on to another backend and writes one trace line per call,
 * holding the operation, class and result but no user data. A fake backend answers one frame later
 * with records or errors full of marker strings. The fixture runs each entry of a shared call
 * table through the traced client, clears the trace before each run, and parses the lines that
 * come out. Success, backend errors and other exceptions go through the same table, and the last
 * test searches the collected output for the markers.
 */
#include "platform/backend/TracedBackend.h"

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/Outcome.h"
#include "platform/engine/Engine.h"

namespace lockstep {
namespace {

using nlohmann::json;

// Everything a trace must never show, each recognisable wherever it turns up.
constexpr const char* UserName = "name-7f3a";
constexpr const char* Password = "pa55word-9c1e";
constexpr const char* Token = "token-42d8";
constexpr const char* AppId = "app-id-5d21";
constexpr const char* AppKey = "s3cr3t-key";
constexpr const char* Server = "server-e19b";
constexpr const char* Value = "value-b6e0";
// The list searched for at the end. A new marker has to be added here too, or its appearance in
// the trace would go unnoticed.
const std::vector<std::string> Secrets = {UserName, Password, Token, AppId, AppKey, Server, Value};

// Answers every call a frame later, as the network would, with records that hold the secrets;
// told to, it fails instead, with a message that holds them too.
class FakeBackend : public Backend {
  public:
    // Keeps a reference to the engine, whose scheduler and clock it uses for each answer, so the
    // engine must outlive it.
    explicit FakeBackend(Engine& engine) : _engine(engine) {}

    enum class Answer { Ok, BackendFailure, OtherFailure };
    Answer Next = Answer::Ok;
    // Used only when Next is BackendFailure; the other failure carries a message and no code.
    int Code = BackendCode::InternalError;
    int64_t AnsweredAt = -1;  // the frame of the last answer
    std::string Message;      // of the last failure
    // Records what Initialize received, so a test can tell that the wrapper passed the three
    // settings on unchanged.
    std::vector<std::string> Settings;

    void Initialize(const std::string& appId, const std::string& appKey,
                    const std::string& server) override {
        Settings = {appId, appKey, server};
    }
    Task<CloudObject> SignUp(std::string, std::string) override { return Reply(User()); }
    Task<CloudObject> LogIn(std::string, std::string) override { return Reply(User()); }
    Task<CloudObject> Become(std::string) override { return Reply(User()); }
    Task<void> Save(CloudObject) override { return Done(); }
    Task<void> Fetch(CloudObject, std::vector<std::string>) override { return Done(); }
    Task<void> Delete(CloudObject) override { return Done(); }
    // Builds its record from the query's class name and puts a marker in it, so a trace that
    // printed results would be caught.
    Task<std::vector<CloudObject>> Find(CloudQuery query) override {
        CloudObject record = CloudObject::Reference(query.ClassName, "r1");
        record.Set("note", Value);
        return Reply(std::vector<CloudObject>{record});
    }

  private:
    // The reply to sign-up, log-in and become: a user holding a name, a session token and a field
    // value, each of them a marker.
    static CloudObject User() {
        CloudObject user = CloudObject::Reference(CloudObject::UserClass, "u1");
        user.SetUserName(UserName);
        user.SetSessionToken(Token);
        user.Set("note", Value);
        return user;
    }
    template <class T>
    Task<T> Reply(T value) {
        // The value was taken by copy and so lives in the coroutine's frame during this wait; a
        // reference to the caller's temporary would not last that long.
        co_await NextFrame(_engine.GetScheduler());
        Answered();
        co_return value;
    }
    Task<void> Done() {
        co_await NextFrame(_engine.GetScheduler());
        Answered();
    }
    void Answered() {
        // Stored before either throw, so failed calls have a completion frame to compare with as
        // well.
        AnsweredAt = _engine.GetClock().Frame();
        // Built anew on each call, even a successful one, and kept so that a test can compare it
        // with the exception that reaches the caller.
        Message = std::string("refused ") + UserName + " " + Password + " " + Token + " " + Value;
        if (Next == Answer::BackendFailure) throw BackendError(Code, Message);
        if (Next == Answer::OtherFailure) throw std::runtime_error(Message);
    }

    Engine& _engine;
};

// One call the game makes, with what its trace line must say.
struct Call {
    const char* op;
    const char* className;
    // Takes the interface, so the same entry can run through the traced client. It drops the
    // call's result, since only completion or failure matters here.
    std::function<Task<void>(Backend&)> run;
};

// The table is static, so references to its entries stay valid while the coroutines that hold them
// wait. Save and fetch appear twice, for a user and for another class, because the class in the
// trace line has to follow the object passed in.
const std::vector<Call>& Calls() {
    static const std::vector<Call> calls = {
        {"signup", "_User",
         [](Backend& b) -> Task<void> { co_await b.SignUp(UserName, Password); }},
        {"login", "_User", [](Backend& b) -> Task<void> { co_await b.LogIn(UserName, Password); }},
        {"become", "_User", [](Backend& b) -> Task<void> { co_await b.Become(Token); }},
        {"save", "UserData",
         [](Backend& b) -> Task<void> {
             CloudObject progress = CloudObject::New("UserData");
             progress.Set("note", Value);
             co_await b.Save(progress);
         }},
        {"save", "_User",
         [](Backend& b) -> Task<void> {
             CloudObject user = CloudObject::Reference(CloudObject::UserClass, "u1");
             // A save can carry a password in the object itself, so this entry covers a marker
             // that is not a plain argument.
             user.SetPassword(Password);
             user.Set("note", Value);
             co_await b.Save(user);
         }},
        {"fetch", "LevelData",
         [](Backend& b) -> Task<void> {
             CloudObject level = CloudObject::Reference("LevelData", "l1");
             std::vector<std::string> include{"map1"};
             co_await b.Fetch(level, include);
         }},
        {"fetch", "_User",
         [](Backend& b) -> Task<void> {
             CloudObject user = CloudObject::Reference(CloudObject::UserClass, "u1");
             std::vector<std::string> include{"userData"};
             co_await b.Fetch(user, include);
         }},
        {"query", "LevelData",
         [](Backend& b) -> Task<void> {
             CloudQuery query;
             query.ClassName = "LevelData";
             // The filter value is a marker too: the trace line may name the class that is queried
             // but not what is searched for.
             query.EqualTo.emplace_back("levelName", Value);
             co_await b.Find(query);
         }},
    };
    return calls;
}

// The client wraps the fake and writes to the engine's trace. The engine is declared first because
// the fake and the client are both built from it.
struct Traced : ::testing::Test {
    Engine engine;
    std::ostringstream trace;
    FakeBackend fake{engine};
    TracedBackend client{fake, engine.GetTrace()};

    void SetUp() override {
        engine.GetTrace().SetOutput(&trace);
        engine.Frame(0);
    }

    // Runs the call to its end; its failure, if any. Nothing may be traced before it completes.
    std::exception_ptr Run(const Call& call) {
        // Drops the output of earlier calls, so that Lines sees this call alone.
        trace.str("");
        // Empty means the call is still running; the task fills it at the end, for success and
        // failure alike.
        std::optional<Outcome<>> outcome;
        // The call and the optional are passed by reference and belong to the caller and to this
        // function, so the task has to finish before Run returns.
        engine.Spawn([](const Call& c, Backend& b, std::optional<Outcome<>>& out) -> Task<void> {
            Outcome<> ended = co_await Attempt(c.run(b));
            out.emplace(std::move(ended));
        }(call, client, outcome));
        EXPECT_EQ(trace.str(), "") << "traced before the call completed";
        // The fake needs one frame, so five leave room, and the limit keeps a call that never
        // completes from looping forever.
        for (int frame = 0; frame < 5 && !outcome; ++frame) engine.Frame(Clock::FixedStep);
        EXPECT_TRUE(outcome) << "the call never completed";
        // nullptr stands for success, but also for a call that never completed; the expectation
        // above has reported that case already.
        return outcome ? outcome->Error() : nullptr;
    }

    // The backend lines since the last call began, without their time stamps; each must be
    // stamped with the frame in which the call completed.
    std::vector<json> Lines() const {
        std::vector<json> lines;
        std::istringstream text(trace.str());
        for (std::string line; std::getline(text, line);) {
            json event = json::parse(line);
            // The engine shares this trace, so lines of other kinds may stand between the backend
            // ones.
            if (event["ev"] != "backend") continue;
            // Checked before the frame is removed. The frame and time differ from call to call,
            // and removing them lets the rest be compared with one fixed object.
            EXPECT_EQ(event["f"], fake.AnsweredAt) << line;
            event.erase("t");
            event.erase("f");
            lines.push_back(event);
        }
        return lines;
    }
};

TEST_F(Traced, EachCallIsOneLineWhenItCompletes) {
    for (const auto& call : Calls()) {
        SCOPED_TRACE(std::string(call.op) + " " + call.className);
        EXPECT_EQ(Run(call), nullptr);
        const json expected = {
            {"ev", "backend"}, {"op", call.op}, {"class", call.className}, {"ok", true}};
        // Compares whole objects, so an extra field would fail the test just as a missing one or a
        // second line would.
        EXPECT_EQ(Lines(), std::vector<json>{expected});
    }
}

TEST_F(Traced, AFailureCarriesItsCodeAndReachesTheCallerUnchanged) {
    fake.Next = FakeBackend::Answer::BackendFailure;
    // With two codes, a wrapper that traced one fixed code could not pass. The table has 8 calls,
    // which makes 16 runs.
    for (const int code : {BackendCode::NoSuchUser, BackendCode::ObjectNotFound}) {
        fake.Code = code;
        for (const auto& call : Calls()) {
            SCOPED_TRACE(std::string(call.op) + " " + call.className + " " + std::to_string(code));
            const std::exception_ptr failure = Run(call);
            const json expected = {{"ev", "backend"},
                                   {"op", call.op},
                                   {"class", call.className},
                                   {"ok", false},
                                   {"code", code}};
            EXPECT_EQ(Lines(), std::vector<json>{expected});
            // Must come before the rethrow, because rethrowing a null exception_ptr is undefined;
            // ASSERT leaves the test instead.
            ASSERT_NE(failure, nullptr);
            try {
                std::rethrow_exception(failure);
            } catch (const BackendError& e) {
                EXPECT_EQ(e.Code, code);
                // Builds a second error from the same code and message, so the check does not
                // depend on how BackendError words its text.
                EXPECT_STREQ(e.what(), BackendError(code, fake.Message).what());
            } catch (...) {
                ADD_FAILURE() << "the caller got something else than the BackendError";
            }
        }
    }
}

TEST_F(Traced, AnotherExceptionIsTracedAsAnInternalError) {
    fake.Next = FakeBackend::Answer::OtherFailure;
    for (const auto& call : Calls()) {
        SCOPED_TRACE(std::string(call.op) + " " + call.className);
        const std::exception_ptr failure = Run(call);
        const json expected = {{"ev", "backend"},
                               {"op", call.op},
                               {"class", call.className},
                               {"ok", false},
                               {"code", 1}};
        EXPECT_EQ(Lines(), std::vector<json>{expected});
        ASSERT_NE(failure, nullptr);
        try {
            // The BackendError handler comes first so that a converted exception is noticed even
            // if that type derives from std::runtime_error.
            std::rethrow_exception(failure);
        } catch (const BackendError&) {
            ADD_FAILURE() << "the exception became a BackendError on its way";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), fake.Message);
        }
    }
}

TEST_F(Traced, NoNamePasswordTokenOrValueEverReachesTheTrace) {
    // Its output must be saved in the next lines, because the first Run clears the trace.
    client.Initialize(AppId, AppKey, Server);
    EXPECT_EQ(fake.Settings, (std::vector<std::string>{AppId, AppKey, Server}));
    std::string everything = trace.str();
    for (const auto answer : {FakeBackend::Answer::Ok, FakeBackend::Answer::BackendFailure,
                              FakeBackend::Answer::OtherFailure}) {
        fake.Next = answer;
        for (const auto& call : Calls()) {
            Run(call);
            // Added after each run for the same reason. Three answers over 8 calls give 24 runs.
            everything += trace.str();
        }
    }
    // An empty trace would pass the search below without proving anything, so there must be at
    // least one backend line first.
    ASSERT_NE(everything.find(R"("ev":"backend")"), std::string::npos);
    for (const auto& secret : Secrets)
        EXPECT_EQ(everything.find(secret), std::string::npos) << secret << " in\n" << everything;
}

}  // namespace
}  // namespace lockstep
