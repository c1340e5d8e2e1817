/*
 * Writes small settings files into temporary folders and checks what LoadBackendSettings makes of
 * a list of them. The outcome is one of three: no value when no folder holds the file, the values
 * of the first file found, or a BackendSettingsError when that file is unusable. The error tests
 * also read the message, which has to help the user find the fault without giving away the key.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/BackendSettings.h"

namespace lockstep {
namespace {

namespace fs = std::filesystem;

// Recognisable in any message, so a leak of the key cannot go unseen.
constexpr const char* Secret = "s3cr3t-key";

// Repeats the text of Secret by hand, as a raw literal cannot take in a constant; change the two
// together.
const std::string Valid =
    R"({"AppId": "lockstep-app", "AppKey": "s3cr3t-key", "Server": "https://api.example.org"})";

class Settings : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in place, so it needs a writable buffer. The finished name
        // is copied to root only once the call has succeeded.
        std::string pattern = (fs::temp_directory_path() / "lockstep-settings-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override { fs::remove_all(root); }

    // A folder under the temporary one, with backend.json holding `text` unless it is nullopt.
    fs::path Folder(const std::string& name, const std::optional<std::string>& text) {
        const fs::path folder = root / name;
        fs::create_directories(folder);
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the folder is returned.
        if (text) std::ofstream(folder / BackendSettingsFile, std::ios::binary) << *text;
        return folder;
    }

    // New for each test, so tests can reuse folder names such as "data" without seeing each
    // other's files.
    fs::path root;
};

TEST_F(Settings, NoFileInAnyFolderMeansNoSettings) {
    // Two kinds of absence are mixed here: folders that exist without the file, and a folder that
    // does not exist. Neither is an error.
    const std::vector<fs::path> folders{Folder("data", std::nullopt), root / "not-there",
                                        Folder("installed", std::nullopt)};
    EXPECT_FALSE(LoadBackendSettings(folders).has_value());
    EXPECT_FALSE(LoadBackendSettings({}).has_value());
}

TEST_F(Settings, AValidFileGivesItsThreeValues) {
    struct Case {
        std::string text;
        BackendSettings expected;
    };
    // The second case also lists its keys in another order, so values have to be matched by name
    // and not by position.
    const std::vector<Case> cases = {
        {Valid, {"lockstep-app", Secret, "https://api.example.org"}},
        // Only the id and the server are required to say something.
        {R"({"Server": "s", "AppKey": "", "AppId": "a"})", {"a", "", "s"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Both cases write to the same folder; opening the file for writing truncates it, so the
        // second text replaces the first.
        const auto settings = LoadBackendSettings({Folder("data", c.text)});
        // An assertion that stops the test, because the lines below dereference the optional.
        ASSERT_TRUE(settings.has_value());
        EXPECT_EQ(settings->AppId, c.expected.AppId);
        EXPECT_EQ(settings->AppKey, c.expected.AppKey);
        EXPECT_EQ(settings->Server, c.expected.Server);
    }
}

TEST_F(Settings, TheFirstFolderWithAFileDecides) {
    const fs::path empty = Folder("empty", std::nullopt);
    const fs::path first = Folder("first", R"({"AppId": "first", "AppKey": "", "Server": "one"})");
    const fs::path second =
        Folder("second", R"({"AppId": "second", "AppKey": "", "Server": "two"})");
    const fs::path broken = Folder("broken", "not json");

    // The folder without a file is skipped, the next one supplies all the values, and nothing is
    // merged in from the one behind it.
    const auto chosen = LoadBackendSettings({empty, first, second});
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->AppId, "first");
    EXPECT_EQ(chosen->Server, "one");
    // A later file is not even read, so a broken one there changes nothing...
    const auto despiteBroken = LoadBackendSettings({root / "not-there", second, broken});
    ASSERT_TRUE(despiteBroken.has_value());
    EXPECT_EQ(despiteBroken->AppId, "second");
    // ...while a broken first file is not passed over for a good one behind it.
    EXPECT_THROW(LoadBackendSettings({empty, broken, first}), BackendSettingsError);
}

TEST_F(Settings, ARefusedFileNamesTheFileAndTheKeyButNeverTheAppKey) {
    struct Case {
        const char* what;
        std::string text;
        std::string key;  // empty when the file has no key to blame
    };
    // The secret appears in the text of every case, even those at fault for another reason, so the
    // search for it at the end of the loop means something each time.
    const std::vector<Case> cases = {
        {"not JSON", R"({"AppId": "a", "AppKey": "s3cr3t-key", "Server": )", ""},
        {"not an object", R"(["a", "s3cr3t-key", "s"])", ""},
        {"a missing key", R"({"AppId": "a", "AppKey": "s3cr3t-key"})", "Server"},
        {"an unknown key",
         R"({"AppId": "a", "AppKey": "s3cr3t-key", "Server": "s", "Region": "eu"})", "Region"},
        {"an id that is no string", R"({"AppId": 7, "AppKey": "s3cr3t-key", "Server": "s"})",
         "AppId"},
        {"an AppKey that is no string",
         R"({"AppId": "a", "AppKey": ["s3cr3t-key"], "Server": "s"})", "AppKey"},
        {"an empty AppId", R"({"AppId": "", "AppKey": "s3cr3t-key", "Server": "s"})", "AppId"},
        {"an empty Server", R"({"AppId": "a", "AppKey": "s3cr3t-key", "Server": ""})", "Server"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case's label doubles as its folder name, so labels must be distinct and valid in a
        // path.
        const fs::path folder = Folder(c.what, c.text);
        const std::string file = (folder / BackendSettingsFile).string();
        try {
            LoadBackendSettings({folder});
            // Reached only when nothing was thrown. It records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << "the file was taken";
        } catch (const BackendSettingsError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(file), std::string::npos) << message;
            if (!c.key.empty()) {
                // The quotes matter: the message holds the path, and a folder called "an empty
                // AppId" would satisfy a search for the bare word.
                EXPECT_NE(message.find("\"" + c.key + "\""), std::string::npos) << message;
            }
            EXPECT_EQ(message.find(Secret), std::string::npos) << message;
        }
    }
}

TEST_F(Settings, AFileThatCannotBeReadIsRefusedByName) {
    const fs::path folder = Folder("data", std::nullopt);
    // A directory in the file's place exists, so it cannot be passed over as missing, yet it has
    // no text to read. Unlike removed permissions, this also works for a user whom permissions do
    // not stop.
    fs::create_directory(folder / BackendSettingsFile);
    try {
        LoadBackendSettings({folder});
        ADD_FAILURE() << "the folder was taken for settings";
    } catch (const BackendSettingsError& e) {
        EXPECT_NE(std::string(e.what()).find((folder / BackendSettingsFile).string()),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace lockstep
