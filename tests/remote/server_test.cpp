// The remote client against the real server: the records it saves and reads back, and the table
// of error codes as the server's own answers exercise it.
#include <algorithm>
#include "remote/Remote.h"

namespace lockstep::test {
namespace {

using nlohmann::json;
namespace Code = BackendCode;

// Drives RemoteBackend against a live server, with a fresh engine and client for each test. A test
// starts a client call, Wait runs the engine until its task ends, and the result or the error code
// is compared with what is expected. Where traffic matters, the test takes the client's request
// counter before and after and checks the difference. Accounts and level tags come from Unique,
// because the records a test makes sit beside whatever the server already holds. The last two
// tests change how the server itself runs and hold a ServerBack while they do.
struct Server : ::testing::Test {
    Engine engine;
    std::unique_ptr<RemoteBackend> client;

    void SetUp() override {
        // Stands first because the client below is built from the dereferenced TestServer().
        REQUIRE_SERVER();
        // Several tests make calls fail on purpose.
        engine.Errors().Quiet = true;
        client = std::make_unique<RemoteBackend>(*TestServer(), engine.Tasks());
    }
    template <class T>
    T Wait(Task<T> task) {
        // The engine must be the one whose Tasks() the client was given, or nothing would drive
        // the task. The task is moved in, so it can be waited for once.
        return Await(engine, std::move(task));
    }
    // A new account on the server, signed in on `client`.
    CloudObject NewUser(const std::string& password = "pw-1") {
        // The client ends up in the new user's session, so a later NewUser or SignUp on it
        // replaces the current user.
        return Wait(client->SignUp(Unique("user"), password));
    }
};

TEST_F(Server, SignUpLogInAndBecomeGiveTheSameUserWithItsOwnSession) {
    const std::string name = Unique("ann");
    const CloudObject user = Wait(client->SignUp(name, "correct horse"));
    EXPECT_EQ(user.ClassName(), CloudObject::UserClass);
    EXPECT_FALSE(user.ObjectId().empty());
    EXPECT_EQ(user.UserName(), name);
    EXPECT_FALSE(user.SessionToken().empty());
    EXPECT_FALSE(user.CreatedAt().empty());
    EXPECT_TRUE(user.IsDataAvailable());
    EXPECT_FALSE(user.Has("ACL"));

    const CloudObject again = Wait(client->LogIn(name, "correct horse"));
    EXPECT_EQ(again.ObjectId(), user.ObjectId());
    EXPECT_EQ(again.UserName(), name);
    // A log-in opens a second session beside the first. The sign-up's token stays good, as the
    // Become below shows.
    EXPECT_NE(again.SessionToken(), user.SessionToken());

    // A second client that never signed in, so what Become returns can rest on the token alone.
    RemoteBackend other(*TestServer(), engine.Tasks());
    const CloudObject resumed = Await(engine, other.Become(user.SessionToken()));
    EXPECT_EQ(resumed.ObjectId(), user.ObjectId());
    EXPECT_EQ(resumed.UserName(), name);
    // Become goes on with the session it was given and does not open another.
    EXPECT_EQ(resumed.SessionToken(), user.SessionToken());
}

TEST_F(Server, ARecordThatPointsToAnUnsavedOneIsSavedAfterItAndReadBackWhole) {
    CloudObject user = NewUser();
    CloudObject progress = CloudObject::New("UserData");
    progress.Set("guide", 0);
    progress.Set("unlockLevelId", 4);
    user.Set("userData", progress);
    const int before = client->RequestsMade();
    Wait(client->Save(user));
    // One Save makes two requests: the progress record goes first, because the user's pointer to
    // it needs an id, then the user.
    EXPECT_EQ(client->RequestsMade() - before, 2);
    // Only the user was passed to Save, yet this handle has its id and creation time: the user's
    // field refers to the same record and not to a detached copy.
    EXPECT_FALSE(progress.IsNew());
    EXPECT_FALSE(progress.CreatedAt().empty());

    // Nothing left to send: no request.
    Wait(client->Save(user));
    EXPECT_EQ(client->RequestsMade() - before, 2);

    // Appends go as the server's array operation: each keeps what the other appended.
    std::vector<CloudObject> levels;
    for (const char* name : {"first", "second"}) {
        CloudObject level = NewRecord("LevelData", TinyLevel(name, false, false));
        Wait(client->Save(level));
        // A bare reference knows the id and none of the array. In the second round it holds just
        // "second", so sending the array as a plain value would wipe out "first".
        CloudObject stale = CloudObject::Reference(CloudObject::UserClass, user.ObjectId());
        stale.AddToArray("editorLevelDatas", level);
        Wait(client->Save(stale));
        levels.push_back(level);
    }

    CloudObject read = CloudObject::Reference(CloudObject::UserClass, user.ObjectId());
    // The two names ask for the linked records themselves along with the user, which the data
    // check on the progress record relies on.
    Wait(client->Fetch(read, {"userData", "editorLevelDatas"}));
    EXPECT_EQ(read.UserName(), user.UserName());
    const auto readProgress = read.GetObject("userData");
    ASSERT_TRUE(readProgress);
    EXPECT_TRUE(readProgress->IsDataAvailable());
    EXPECT_EQ(readProgress->Get("unlockLevelId"), 4);
    EXPECT_FALSE(readProgress->Has("ACL"));
    // The server keeps no order in the array (PostgreSQL's array operations); the game orders
    // what it reads by creation.
    auto own = read.GetObjects("editorLevelDatas");
    std::ranges::sort(own, {}, &CloudObject::CreatedAt);
    // Stops the test here on a wrong count, since the loop indexes `levels` by the same i.
    ASSERT_EQ(own.size(), 2u);
    for (size_t i = 0; i < own.size(); ++i) {
        EXPECT_EQ(own[i].ObjectId(), levels[i].ObjectId());
        EXPECT_EQ(own[i].Get("levelName"), levels[i].Get("levelName"));
        EXPECT_EQ(own[i].Get("map1"), levels[i].Get("map1"));
    }

    // An update sends only what changed.
    CloudObject change = CloudObject::Reference("LevelData", levels[0].ObjectId());
    change.Set("runnable", false);
    Wait(client->Save(change));
    // Read through a new handle, so the values come from the server and not from what `change`
    // holds locally.
    CloudObject level = CloudObject::Reference("LevelData", levels[0].ObjectId());
    Wait(client->Fetch(level));
    EXPECT_EQ(level.Get("runnable"), false);
    EXPECT_EQ(level.Get("levelName"), "first");
    EXPECT_NE(level.UpdatedAt(), level.CreatedAt());
}

TEST_F(Server, AQueryTakesEqualityOrderSkipAndLimit) {
    NewUser();
    // Used as the level name, so the equality filter finds these three levels and none that other
    // tests left behind.
    const std::string tag = Unique("tag");
    std::vector<std::string> made;
    // Saved one after another, each waited for, so ascending creation time is the order of `made`.
    for (int i = 0; i < 3; ++i) {
        CloudObject level = NewRecord("LevelData", TinyLevel(tag, false, false));
        Wait(client->Save(level));
        made.push_back(level.ObjectId());
    }
    const struct {
        int skip;
        int limit;
        // Makes the limit a page size instead of a cap: with limit 2, three levels give two
        // results when false and all three, in two pages, when true.
        bool whole;
        std::vector<int> indexes;  // into `made`
        // With skip 1, limit 2 and whole, the first page is full, but 1 + 2 reaches the count of
        // 3, so one request is enough.
        int requests;
    } cases[] = {
        {0, 100, false, {0, 1, 2}, 1},
        {1, 100, false, {1, 2}, 1},
        {0, 2, false, {0, 1}, 1},
        {0, 0, false, {}, 1},
        // Whole: page after page, and the count told with the first spares an empty last one.
        {0, 3, true, {0, 1, 2}, 1},
        {0, 2, true, {0, 1, 2}, 2},
        {0, 1, true, {0, 1, 2}, 3},
        {1, 2, true, {1, 2}, 1},
        {0, 100, true, {0, 1, 2}, 1},
    };
    for (const auto& c : cases) {
        CloudQuery query{
            "LevelData", {{"levelName", tag}, {"public", false}}, "createdAt", c.skip, c.limit, {},
            {}};
        query.Whole = c.whole;
        const int before = client->RequestsMade();
        const auto found = Wait(client->Find(query));
        std::vector<std::string> ids, expected;
        for (const auto& level : found) ids.push_back(level.ObjectId());
        for (const int i : c.indexes) expected.push_back(made[i]);
        // Compared as sequences, so the right levels in the wrong order fail too.
        EXPECT_EQ(ids, expected) << c.skip << " " << c.limit << " " << c.whole;
        EXPECT_EQ(client->RequestsMade() - before, c.requests)
            << c.skip << " " << c.limit << " " << c.whole;
    }
}

TEST_F(Server, TheServersAnswersMapOntoTheGamesCodes) {
    const std::string taken = Unique("taken");
    Wait(client->SignUp(taken, "right"));
    // Signed up after `taken`, so its token belongs to an account that the cases below do not log
    // in to.
    const CloudObject user = NewUser();
    // Uses TinyLevel's defaults where the other tests pass false, false. It is just built here;
    // the save is one of the cases.
    CloudObject approved = NewRecord("LevelData", TinyLevel("approved by myself"));

    const struct {
        const char* what;
        // Held back as a function so that it runs inside CodeOf, after the loop has restored the
        // session.
        std::function<void()> call;
        int code;
    } cases[] = {
        {"sign-up with a taken name", [&] { Wait(client->SignUp(taken, "other")); },
         Code::UsernameTaken},
        {"log-in with a wrong password", [&] { Wait(client->LogIn(taken, "wrong")); },
         Code::NoSuchUser},
        {"log-in with an unknown name", [&] { Wait(client->LogIn(Unique("nobody"), "x")); },
         Code::NoSuchUser},
        {"become with a token the server never gave",
         [&] { Wait(client->Become("r:0123456789abcdef0123456789abcdef")); }, Code::NoSuchUser},
        {"sign-up without a password", [&] { Wait(client->SignUp(Unique("nopw"), "")); },
         Code::InvalidValue},
        {"a record that does not exist",
         [&] { Wait(client->Fetch(CloudObject::Reference("LevelData", "NoSuchId00"))); },
         Code::ObjectNotFound},
        {"a level saved as approved", [&] { Wait(client->Save(approved)); },
         Code::OperationForbidden},
        {"listing users",
         [&] {
             Wait(client->Find({CloudObject::UserClass, {}, "", 0, 100, {}, {}}));
         },
         Code::OperationForbidden},
        {"a class no client may make", [&] { Wait(client->Save(CloudObject::New("Cheats"))); },
         Code::OperationForbidden},
    };
    for (const auto& c : cases) {
        // Each case in the signed-in user's session, as the game makes its calls.
        Wait(client->Become(user.SessionToken()));
        EXPECT_EQ(CodeOf(c.call), c.code) << c.what;
    }
}

TEST_F(Server, SignInIsRateLimitedWithACodeOfItsOwn) {
    // Declared before the server is switched, and alive until the test ends, even if it ends
    // early.
    const ServerBack back;
    // Comes before the sign-up, which has to count against the allowance.
    ServerControl("start-limited");
    const std::string name = Unique("limited");
    Wait(client->SignUp(name, "pw"));
    std::vector<int> codes;
    // CodeOf gives 0 for a call that succeeds, so the list holds zeros until the allowance runs
    // out.
    for (int i = 0; i < 12; ++i) codes.push_back(CodeOf([&] { Wait(client->LogIn(name, "pw")); }));
    // Sign-up and log-in share one allowance of ten a minute: the sign-up took one.
    EXPECT_EQ(codes.front(), 0);
    EXPECT_EQ(codes.back(), Code::RateLimited);
    // One sign-up and twelve log-ins make thirteen calls. Ten pass, the sign-up and nine log-ins,
    // which leaves log-ins ten to twelve refused.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), Code::RateLimited), 3);
}

TEST_F(Server, AServerThatIsDownIsAConnectionFailure) {
    const ServerBack back;
    // Made while the server still answers, so the token is good and the failures below come from
    // the connection.
    const CloudObject user = NewUser();
    ServerControl("stop");
    EXPECT_EQ(CodeOf([&] { Wait(client->Become(user.SessionToken())); }), Code::ConnectionFailed);
    EXPECT_EQ(CodeOf([&] {
                  Wait(client->Find({"LevelData", {}, "", 0, 1, {}, {}}));
              }),
              Code::ConnectionFailed);
    ServerControl("start");
    // The same client object works again once the server is back, and the session outlives the
    // restart.
    EXPECT_EQ(Wait(client->Become(user.SessionToken())).ObjectId(), user.ObjectId());
}

}  // namespace
}  // namespace lockstep::test
