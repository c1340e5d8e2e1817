/*
 * Checks how the data folder is chosen, how files are replaced whole, and how Preferences and
 * Credentials keep values on disk, using real files in a fresh temporary folder for each test. The
 * fixture makes that folder and connects an ErrorLog to a Trace that writes into a string, so a
 * test can count reports and search their text. A restart is played by building a store in an
 * inner scope, letting it go, and building a second one over the same folder. Other tests damage
 * the file or remove the folder, then look at what was reported, what was set aside and which
 * values can still be read.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "platform/base/ErrorLog.h"
#include "platform/base/Trace.h"
#include "platform/device/AtomicFile.h"
#include "platform/device/Credentials.h"
#include "platform/device/DataDir.h"
#include "platform/device/Preferences.h"

namespace lockstep {
namespace {

namespace fs = std::filesystem;

// The mask keeps the permission, setuid, setgid and sticky bits and drops the file type, so a
// plain file compares as 0600 and not 0100600. If stat fails, the zeroed struct makes the result 0
// and the failed expectation names the path.
mode_t ModeOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

// The stream is a temporary, so it is flushed and closed at the end of its statement, before the
// mode is set. Setting the mode as a separate step makes it exact whatever the umask is.
void WriteText(const fs::path& path, const std::string& text, mode_t mode = 0644) {
    std::ofstream(path, std::ios::binary) << text;
    fs::permissions(path, static_cast<fs::perms>(mode));
}

// Gives each test its own folder, clock, trace and log. The clock, trace and log must stay
// declared in this order, because each initializer uses the member before it.
class Storage : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the X characters in place, so it needs a writable buffer, and dir can
        // only be taken from that buffer after the call.
        std::string pattern = (fs::temp_directory_path() / "lockstep-storage-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        trace.SetOutput(&traced);
        log.Quiet = true;
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    Clock clock;
    Trace trace{clock};
    ErrorLog log{trace};
    std::ostringstream traced;
};

// --- DataDir

TEST_F(Storage, DataDirComesFromTheOptionThenXdgThenHome) {
    const std::string root = dir.string();
    // One lookup: the option, the environment variables that are set, and the folder that must
    // result. The first case sets both variables as well, which shows that the option wins over
    // them.
    struct Case {
        std::string overrideDir;
        std::map<std::string, std::string> env;
        fs::path expected;
    } cases[] = {
        {root + "/given", {{"XDG_DATA_HOME", root + "/xdg"}, {"HOME", root}}, dir / "given"},
        {"", {{"XDG_DATA_HOME", root + "/xdg"}, {"HOME", root}}, dir / "xdg" / "lockstep"},
        {"", {{"HOME", root + "/home"}}, dir / "home" / ".local" / "share" / "lockstep"},
        // XDG folders must be absolute; a relative one is ignored.
        {"", {{"XDG_DATA_HOME", "rel"}, {"HOME", root + "/h2"}}, dir / "h2/.local/share/lockstep"},
    };
    // No two cases expect the same folder, so the 0700 check looks at one that DataDir has just
    // created, not at one left by an earlier case.
    for (const auto& c : cases) {
        // Stands in for the C function: nullptr means the variable is unset. The returned pointer
        // belongs to the map in the current case, so it stays valid during the DataDir call.
        const auto getenv = [&](const char* name) -> const char* {
            const auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(DataDir(c.overrideDir, getenv), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected)) << c.expected;
        EXPECT_EQ(ModeOf(c.expected), 0700u) << c.expected;
    }
}

TEST_F(Storage, DataDirKeepsAnExistingFolderAsItIs) {
    fs::create_directory(dir / "mine");
    // Set explicitly because the mode from create_directory depends on the umask. 0755 differs
    // from the 0700 given to new folders, so a DataDir that tightened an existing folder would
    // fail here.
    fs::permissions(dir / "mine", static_cast<fs::perms>(0755));
    EXPECT_EQ(DataDir((dir / "mine").string(), [](const char*) { return nullptr; }), dir / "mine");
    EXPECT_EQ(ModeOf(dir / "mine"), 0755u);
}

// With an empty option and no variable set there is nothing to build a path from, and the call
// must throw instead of falling back to some other folder.
TEST_F(Storage, DataDirWithoutAnyHomeIsRefused) {
    EXPECT_THROW(DataDir("", [](const char*) -> const char* { return nullptr; }),
                 std::runtime_error);
}

// --- AtomicFile

TEST_F(Storage, AtomicWriteReplacesTheWholeFileAndLeavesNothingBehind) {
    const fs::path file = dir / "f.txt";
    WriteFileAtomically(file, "first, and longer");
    // The new text is shorter, 6 characters after 17, so a write that did not drop the old
    // contents would leave a tail behind.
    WriteFileAtomically(file, "second");
    EXPECT_EQ(ReadWholeFile(file), "second");
    WriteFileAtomically(file, "");
    EXPECT_EQ(ReadWholeFile(file), "");
    // The one entry is f.txt itself; a temporary file left beside it would make the count 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1);
}

TEST_F(Storage, AtomicWriteGivesExactlyTheModeAsked) {
    const fs::path file = dir / "f.txt";
    WriteText(file, "old", 0644);
    // A strict umask would narrow a mode given only to open().
    const mode_t umask = ::umask(077);
    // Under the 077 mask, 0640 and 0664 would both shrink to 0600 if the mode went through open()
    // alone. The file starts as 0644, which is not in the list, so keeping the old file's mode
    // would fail too.
    for (const mode_t mode : {0600u, 0640u, 0664u}) {
        WriteFileAtomically(file, "new", mode);
        EXPECT_EQ(ModeOf(file), mode);
    }
    ::umask(umask);
}

TEST_F(Storage, AFailedAtomicWriteThrowsNamingTheFileAndCleansUp) {
    // A non-empty folder in the way: the rename fails after the data was written.
    fs::create_directories(dir / "busy" / "inside");
    try {
        WriteFileAtomically(dir / "busy", "data");
        // Reached only if the write did not throw; FAIL also leaves the test at once.
        FAIL() << "no exception";
    } catch (const std::system_error& e) {
        EXPECT_NE(std::string(e.what()).find("busy"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(fs::is_directory(dir / "busy" / "inside"));
    // Only the busy folder may remain, so the temporary data written before the failed rename must
    // be gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1);
    // Here the parent folder does not exist, so the failure comes before there is a file to
    // rename, and it must surface as the same exception type.
    EXPECT_THROW(WriteFileAtomically(dir / "missing" / "f", "data"), std::system_error);
}

TEST_F(Storage, ReadingAMissingFileGivesNothingAndAnUnreadableOneThrows) {
    // A missing file is an ordinary answer, an empty optional, so callers can tell it from an
    // empty file, which gives "". Something that exists but cannot be read, such as a folder, is
    // an error.
    EXPECT_EQ(ReadWholeFile(dir / "none"), std::nullopt);
    fs::create_directory(dir / "folder");
    EXPECT_THROW(ReadWholeFile(dir / "folder"), std::system_error);
}

// --- Preferences

TEST_F(Storage, PreferencesSurviveARestart) {
    {
        // The inner scope ends this object's life, so the values checked below must come from the
        // file and not from memory.
        Preferences prefs(dir, log);
        prefs.SetInt("UnLockLevelId", 3);
        prefs.SetInt("Negative", -7);
        prefs.SetFloat("MusicVolume", 0.1f);
        prefs.SetString("PlayerName", "Zoë \"Z\"");
        prefs.SetString("Empty", "");
        prefs.SetInt("Gone", 1);
        // Deleted after being set, so the removal has to reach the file as well; otherwise the key
        // would return on reload.
        prefs.DeleteKey("Gone");
    }
    Preferences prefs(dir, log);
    EXPECT_EQ(prefs.GetInt("UnLockLevelId", 0), 3);
    EXPECT_EQ(prefs.GetInt("Negative", 0), -7);
    // Compared for exact equality: 0.1f has no exact binary or short decimal form, so the text in
    // the file must carry enough digits to give back the same float.
    EXPECT_EQ(prefs.GetFloat("MusicVolume", 0), 0.1f);
    EXPECT_EQ(prefs.GetString("PlayerName", ""), "Zoë \"Z\"");
    EXPECT_TRUE(prefs.HasKey("Empty"));
    // The default differs from the stored value, which shows that a stored empty string is not
    // treated as a missing key.
    EXPECT_EQ(prefs.GetString("Empty", "default"), "");
    EXPECT_FALSE(prefs.HasKey("Gone"));
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(Storage, PreferencesKeepTheTypeOfEachValue) {
    {
        Preferences prefs(dir, log);
        prefs.SetInt("Int", 3);
        prefs.SetFloat("Float", 3.0f);
        prefs.SetString("String", "3");
    }
    // Reads the file directly to pin its layout: each value sits in an object whose single key
    // names its type, as in {"Int": {"int": 3}}.
    const auto file = nlohmann::json::parse(*ReadWholeFile(dir / "preferences.json"));
    EXPECT_EQ(file["Int"], nlohmann::json({{"int", 3}}));
    // 3.0f must be written with a fraction part, since a bare 3 would parse back as an integer
    // number.
    EXPECT_TRUE(file["Float"]["float"].is_number_float());

    Preferences prefs(dir, log);
    EXPECT_EQ(prefs.GetInt("Int", -1), 3);
    // Getters do not convert: asking for a type other than the stored one gives the caller's
    // default, even where 3 could pass for 3.0 or "3".
    EXPECT_EQ(prefs.GetFloat("Int", -1), -1);
    EXPECT_EQ(prefs.GetString("Int", "d"), "d");
    EXPECT_EQ(prefs.GetInt("Float", -1), -1);
    EXPECT_EQ(prefs.GetFloat("Float", -1), 3.0f);
    EXPECT_EQ(prefs.GetInt("String", -1), -1);
    EXPECT_EQ(prefs.GetString("String", "d"), "3");
}

TEST_F(Storage, PreferenceKeysAreCaseSensitiveAndMissingOnesGiveTheDefault) {
    Preferences prefs(dir, log);
    prefs.SetInt("Level", 5);
    EXPECT_FALSE(prefs.HasKey("level"));
    EXPECT_EQ(prefs.GetInt("level", 9), 9);
    EXPECT_EQ(prefs.GetFloat("Volume", 0.5f), 0.5f);
    EXPECT_EQ(prefs.GetString("Name", "Anon"), "Anon");
    // JSON has no way to write infinity, so the value is refused when it is set and not when the
    // file is written.
    EXPECT_THROW(prefs.SetFloat("Volume", std::numeric_limits<float>::infinity()),
                 std::invalid_argument);
}

TEST_F(Storage, CorruptPreferencesAreKeptAsideAndReported) {
    // Covers text that does not parse, a root that is not an object, and entries that break the
    // one-type-one-value layout. The large numbers are valid JSON but do not fit: 3000000000 is
    // above the 32-bit limit of 2147483647, and 1e300 is above the largest float, about 3.4e38.
    const std::string corrupt[] = {
        "{\"UnLockLevelId\": {\"int\": 3}",  // cut short
        "",
        "[1, 2]",
        "{\"A\": 3}",
        "{\"A\": {\"int\": 1.5}}",
        "{\"A\": {\"int\": 3000000000}}",
        "{\"A\": {\"float\": 1e300}}",
        "{\"A\": {\"int\": 1, \"float\": 2}}",
        "{\"A\": {\"bool\": true}}",
        "{\"A\": {\"string\": 4}}",
    };
    for (const auto& text : corrupt) {
        // Without this, the copy kept for the previous text could hide a case in which nothing was
        // set aside.
        fs::remove(dir / "preferences.json.bad");
        // Private, as the game writes it, so that the only report is about the contents.
        WriteText(dir / "preferences.json", text, 0600);
        // A new log for each text keeps the count of one report tied to this case.
        ErrorLog fresh{trace};
        fresh.Quiet = true;
        Preferences prefs(dir, fresh);
        EXPECT_FALSE(prefs.HasKey("A")) << text;
        // The first text holds a readable level of 3 before it breaks off, yet the default 1 must
        // come back: a damaged file is dropped whole, not salvaged in part.
        EXPECT_EQ(prefs.GetInt("UnLockLevelId", 1), 1) << text;
        EXPECT_EQ(ReadWholeFile(dir / "preferences.json.bad"), text);
        ASSERT_EQ(fresh.Messages().size(), 1u) << text;
        EXPECT_NE(fresh.Messages()[0].find("preferences.json"), std::string::npos);
        // The next write starts a new file and leaves the kept copy alone.
        prefs.SetInt("UnLockLevelId", 2);
        // The temporary object loads the file again, proving that the write reached the disk. It
        // shares the same log, so the count below also shows that the new file loads without a
        // report.
        EXPECT_EQ(Preferences(dir, fresh).GetInt("UnLockLevelId", 0), 2) << text;
        EXPECT_EQ(ReadWholeFile(dir / "preferences.json.bad"), text);
        EXPECT_EQ(fresh.Messages().size(), 1u) << text;
    }
}

TEST_F(Storage, AnUnreadablePreferencesFileIsKeptAsideToo) {
    // A folder under the file's name makes reading fail outright, which is a different path from
    // reading text that is malformed.
    fs::create_directories(dir / "preferences.json" / "x");
    Preferences prefs(dir, log);
    EXPECT_EQ(log.Messages().size(), 1u);
    EXPECT_TRUE(fs::is_directory(dir / "preferences.json.bad" / "x"));
}

TEST_F(Storage, AFailedPreferencesWriteIsReportedAndTheValueStays) {
    Preferences prefs(dir, log);
    // Taking the folder away after loading makes the next write fail. The change must still hold
    // in memory, so the running game goes on with the value 4 while the log gets one report.
    fs::remove_all(dir);
    prefs.SetInt("UnLockLevelId", 4);
    EXPECT_EQ(prefs.GetInt("UnLockLevelId", 0), 4);
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_NE(log.Messages()[0].find("preferences.json"), std::string::npos);
}

// --- Credentials

TEST_F(Storage, CredentialsSurviveARestartInAPrivateFile) {
    {
        Credentials credentials(dir, log);
        // A name that was never set gives an empty string, so callers cannot tell it from a stored
        // empty one by this call.
        EXPECT_EQ(credentials.Get("SessionToken"), "");
        credentials.Set("SessionToken", "r:abc123");
        credentials.Set("Password", "pa ss\"word");
    }
    EXPECT_EQ(ModeOf(dir / "credentials.json"), 0600u);
    Credentials credentials(dir, log);
    EXPECT_EQ(credentials.Get("SessionToken"), "r:abc123");
    EXPECT_EQ(credentials.Get("Password"), "pa ss\"word");
    // Names are matched with case, so a different spelling finds nothing.
    EXPECT_EQ(credentials.Get("sessiontoken"), "");
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(Storage, CredentialsOpenToOthersAreMadePrivate) {
    // 0644 lets other users read the file. Loading must narrow it to 0600 and still use its
    // contents, with one report that does not contain the token.
    WriteText(dir / "credentials.json", R"({"SessionToken": "r:abc123"})", 0644);
    Credentials credentials(dir, log);
    EXPECT_EQ(ModeOf(dir / "credentials.json"), 0600u);
    EXPECT_EQ(credentials.Get("SessionToken"), "r:abc123");
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0].find("r:abc123"), std::string::npos);
}

TEST_F(Storage, CorruptCredentialsAreKeptAsideWithoutQuotingThem) {
    const std::string secret = "hunter2-s3cret";
    // Each text holds the secret in a different broken setting: a string cut short, a valid entry
    // beside a number, an array as the value, an array as the root, and no JSON at all.
    const std::string corrupt[] = {
        R"({"SessionToken": ")" + secret,
        R"({"SessionToken": ")" + secret + R"(", "Retries": 3})",
        R"({"SessionToken": [")" + secret + R"("]})",
        R"([")" + secret + R"("])",
        secret,
    };
    for (const auto& text : corrupt) {
        fs::remove(dir / "credentials.json.bad");
        WriteText(dir / "credentials.json", text, 0600);
        ErrorLog fresh{trace};
        fresh.Quiet = true;
        Credentials credentials(dir, fresh);
        EXPECT_EQ(credentials.Get("SessionToken"), "") << text;
        EXPECT_EQ(ReadWholeFile(dir / "credentials.json.bad"), text);
        ASSERT_EQ(fresh.Messages().size(), 1u) << text;
        EXPECT_NE(fresh.Messages()[0].find("credentials.json"), std::string::npos);
        // The JSON library's parse errors quote the text they stopped at, so passing such a
        // message on to the log would put the secret there.
        EXPECT_EQ(fresh.Messages()[0].find(secret), std::string::npos) << fresh.Messages()[0];
    }
    // The logs above write through the shared trace, so its whole output over the five texts is
    // searched too.
    EXPECT_EQ(traced.str().find(secret), std::string::npos);
}

TEST_F(Storage, ACorruptCredentialsFileOpenToOthersIsKeptAsidePrivately) {
    // Two faults at once, an open mode and a string without its end, which is why two reports are
    // expected. The copy set aside may still hold a token, so it must be 0600 as well.
    WriteText(dir / "credentials.json", R"({"SessionToken": "r:abc123)", 0644);
    Credentials credentials(dir, log);
    EXPECT_EQ(ModeOf(dir / "credentials.json.bad"), 0600u);
    EXPECT_EQ(log.Messages().size(), 2u);
}

TEST_F(Storage, AFailedCredentialsWriteIsReportedWithoutTheValue) {
    Credentials credentials(dir, log);
    fs::remove_all(dir);
    // The write fails because the folder is gone. The value stays usable in memory, and the report
    // may name the file but not the token.
    credentials.Set("SessionToken", "r:abc123");
    EXPECT_EQ(credentials.Get("SessionToken"), "r:abc123");
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0].find("r:abc123"), std::string::npos);
}

}  // namespace
}  // namespace lockstep
