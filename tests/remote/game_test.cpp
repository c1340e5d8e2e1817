// The program with backend settings that name a server: one it must not talk to is refused
// before anything else happens, naming the settings file and nothing of what is in it.
#include <sys/wait.h>

#include <fstream>
#include <sstream>

#include "remote/Remote.h"

namespace lockstep::test {
namespace {

TEST(GameSettings, AServerThatIsNeitherHttpsNorLoopbackIsRefusedNamingOnlyTheFile) {
    const struct {
        const char* what;
        const char* server;
        const char* named;
    } cases[] = {
        {"plain http elsewhere", "http://levels.example.org/parse", "https://"},
        {"not an address", "levels.example.org", "https://"},
        {"another scheme", "ftp://127.0.0.1/parse", "https://"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const fs::path data = folder.path / "data";
        fs::create_directories(data);
        std::ofstream(data / "backend.json") << nlohmann::json{
            {"AppId", "app-7c1d"},
            {"AppKey", "key-93fe"},
            {"Server", c.server}}.dump();
        std::ofstream(folder.path / "script.txt") << "quit\n";
        const fs::path errors = folder.path / "errors.txt";
        const fs::path trace = folder.path / "trace.jsonl";
        const std::string command = std::string("'") + LOCKSTEP_PROGRAM +
                                    "' --headless --data-dir '" + data.string() + "' --script '" +
                                    (folder.path / "script.txt").string() + "' --trace '" +
                                    trace.string() + "' 2>'" + errors.string() + "'";
        const int raw = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1) << c.what;
        std::ifstream in(errors);
        const std::string message{std::istreambuf_iterator<char>(in), {}};
        std::ifstream traced(trace);
        const std::string events{std::istreambuf_iterator<char>(traced), {}};
        EXPECT_NE(message.find((data / "backend.json").string()), std::string::npos) << message;
        EXPECT_NE(message.find(c.named), std::string::npos) << message;
        for (const std::string secret : {"app-7c1d", "key-93fe", "example.org", c.server}) {
            EXPECT_EQ(message.find(secret), std::string::npos) << c.what << ": " << message;
            EXPECT_EQ(events.find(secret), std::string::npos) << c.what << ": " << events;
        }
    }
}

// The program run headless with one script: its trace of screens and states, in order. Times are
// left out: a save that creates a record it refers to takes two requests to the server and one
// call on the embedded store, so the splash's data arrives some frames apart.
std::vector<std::string> ScreensAndStates(const fs::path& folder, const std::string& script,
                                          const std::optional<BackendSettings>& server) {
    const fs::path data = folder / "data";
    fs::create_directories(data);
    if (server)
        std::ofstream(data / "backend.json") << nlohmann::json{
            {"AppId", server->AppId},
            {"AppKey", server->AppKey},
            {"Server", server->Server}}.dump();
    std::ofstream(folder / "script.txt") << script;
    const fs::path trace = folder / "trace.jsonl";
    const std::string command = std::string("'") + LOCKSTEP_PROGRAM + "' --headless --data-dir '" +
                                data.string() + "' --device-id '" + Unique("same-trace") +
                                "' --script '" + (folder / "script.txt").string() + "' --trace '" +
                                trace.string() + "' 2>/dev/null";
    const int raw = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 0);
    std::vector<std::string> lines;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const auto event = nlohmann::json::parse(line);
        if (event["ev"] == "screen")
            lines.push_back(event["name"].get<std::string>() +
                            (event["shown"].get<bool>() ? " shown" : " hidden"));
        if (event["ev"] == "state") lines.push_back("state " + event["value"].get<std::string>());
    }
    return lines;
}

TEST(GameSettings, AScriptShowsTheSameScreensAndStatesOnTheServerAsOnTheEmbeddedStore) {
    REQUIRE_SERVER();
    // A first launch: sign-up, the guide over level 1, the level won, the next one left.
    const std::string script = R"(wait 2.2
click-row UIHome/LevelScroll 0 EnterButton
frames 58
click UIGuide
swipe up
wait 0.3
swipe up
wait 0.3
swipe right
wait 1.6
key Escape
wait 0.2
key Return
wait 1
quit
)";
    TempFolder embedded;
    TempFolder remote;
    const auto expected = ScreensAndStates(embedded.path, script, std::nullopt);
    ASSERT_GT(expected.size(), 8u);

    // The server publishes the shipped levels for the run, as the embedded store does.
    const auto admin = [&](const std::string& arguments) {
        const fs::path out = remote.path / "admin.txt";
        const std::string command = std::string("'") + LOCKSTEP_ADMIN + "' --server '" +
                                    Env("LOCKSTEP_TEST_SERVER") + "' --app-id '" +
                                    Env("LOCKSTEP_TEST_APP_ID") + "' " + arguments + " >'" +
                                    out.string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << arguments;
        std::ifstream in(out);
        return std::string{std::istreambuf_iterator<char>(in), {}};
    };
    ASSERT_EQ(admin("catalogue"), "") << "another test left levels published";
    admin(std::string("import '") + LOCKSTEP_ASSET_DIR + "/levels/catalogue.json' --approve");
    const auto actual = ScreensAndStates(remote.path, script, TestServer());
    std::istringstream published(admin("catalogue"));
    std::string ids;
    for (std::string line; std::getline(published, line);)
        ids += " " + line.substr(0, line.find('\t'));
    admin("reject" + ids);
    EXPECT_EQ(actual, expected);
}

}  // namespace
}  // namespace lockstep::test
