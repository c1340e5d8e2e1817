// What the device's files do when something else stands in their place: a pipe, a device, a
// link, a file far too large, a file open to other users, a temporary left by a kill.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/backend/BackendSettings.h"
#include "platform/base/ErrorLog.h"
#include "platform/base/Trace.h"
#include "platform/device/AtomicFile.h"
#include "platform/device/Credentials.h"
#include "platform/device/DeviceId.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/Preferences.h"

namespace lockstep {
namespace {

namespace fs = std::filesystem;

mode_t ModeOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

void WriteText(const fs::path& path, const std::string& text, mode_t mode) {
    std::ofstream(path, std::ios::binary) << text;
    fs::permissions(path, static_cast<fs::perms>(mode));
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Turns a read that blocks on a pipe into a failure instead of a hung test: the alarm interrupts
// the blocked open(), and having had to is itself the failure. Code that does not wait on the
// pipe is done long before it could ring.
class Watchdog {
  public:
    Watchdog() {
        Rang = false;
        struct sigaction action {};
        action.sa_handler = [](int) { Rang = true; };  // no SA_RESTART: the call returns EINTR
        ::sigaction(SIGALRM, &action, &_previous);
        ::alarm(30);
    }
    ~Watchdog() {
        ::alarm(0);
        ::sigaction(SIGALRM, &_previous, nullptr);
        EXPECT_FALSE(Rang) << "the read waited on the pipe";
    }

  private:
    static inline volatile std::sig_atomic_t Rang = false;
    struct sigaction _previous {};
};

// Something in the place of a file, and the words that must name what is wrong with it.
struct Hostile {
    const char* what;
    std::function<void(const fs::path&)> plant;
    const char* says;
};

const std::vector<Hostile>& Hostiles() {
    static const std::vector<Hostile> all = {
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "is not a regular file"},
        {"a link to a device", [](const fs::path& p) { fs::create_symlink("/dev/null", p); },
         "is not a regular file"},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "is not a regular file"},
        {"a file over 1 MB",
         [](const fs::path& p) { WriteText(p, std::string((1 << 20) + 1, 'x'), 0600); },
         "is larger than 1 MB"},
    };
    return all;
}

class HostileFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "lockstep-hostile-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        trace.SetOutput(&traced);
        log.Quiet = true;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Every hostile thing in turn at `name`, each in a fresh data folder.
    void ForEachHostile(const std::string& name,
                        const std::function<void(const Hostile&, const fs::path&)>& check) {
        for (const auto& hostile : Hostiles()) {
            SCOPED_TRACE(hostile.what);
            fs::remove_all(dir);
            fs::create_directory(dir);
            hostile.plant(dir / name);
            const Watchdog watchdog;
            check(hostile, dir / name);
        }
    }

    // The one message of a fresh log, which must name `file` and say `what` is wrong.
    static void ExpectOneReport(const ErrorLog& errors, const std::string& file,
                                const std::string& what) {
        ASSERT_EQ(errors.Messages().size(), 1u);
        EXPECT_TRUE(Contains(errors.Messages()[0], file)) << errors.Messages()[0];
        EXPECT_TRUE(Contains(errors.Messages()[0], what)) << errors.Messages()[0];
    }

    fs::path dir;
    Clock clock;
    Trace trace{clock};
    ErrorLog log{trace};
    std::ostringstream traced;
};

// --- ReadWholeFile

TEST_F(HostileFiles, OnlyARegularFileWithinTheLimitIsRead) {
    ForEachHostile("f", [](const Hostile& hostile, const fs::path& file) {
        try {
            ReadWholeFile(file, SettingsLimits);
            ADD_FAILURE() << "read";
        } catch (const std::system_error& e) {
            EXPECT_TRUE(Contains(e.what(), file.string())) << e.what();
            EXPECT_TRUE(Contains(e.what(), hostile.says)) << e.what();
        }
    });
    const std::string full(1 << 20, 'x');
    WriteText(dir / "full", full, 0600);
    EXPECT_EQ(ReadWholeFile(dir / "full", SettingsLimits), full);
}

TEST_F(HostileFiles, ALinkIsFollowedOnlyWhereLinksAreTaken) {
    WriteText(dir / "target", "kept elsewhere", 0600);
    fs::create_symlink(dir / "target", dir / "link");
    EXPECT_EQ(ReadWholeFile(dir / "link", SettingsLimits), "kept elsewhere");
    try {
        ReadWholeFile(dir / "link", SecretLimits);
        ADD_FAILURE() << "read through the link";
    } catch (const std::system_error& e) {
        EXPECT_TRUE(Contains(e.what(), "is a symbolic link")) << e.what();
    }
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool UnderAddressSanitizer = true;
#else
constexpr bool UnderAddressSanitizer = false;
#endif

TEST(HostileFilesDeathTest, ALinkToAnEndlessDeviceIsRefusedBeforeAnythingIsRead) {
    // The child caps its own memory so that reading /dev/zero ends there in bad_alloc rather
    // than in taking the machine's; the address sanitizer's reserved memory is beyond any cap.
    if (UnderAddressSanitizer) GTEST_SKIP() << "a memory cap breaks the address sanitizer";
    std::string pattern = (fs::temp_directory_path() / "lockstep-zero-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path link = fs::path(pattern) / "preferences.json";
    fs::create_symlink("/dev/zero", link);
    const auto readLink = [&] {
        struct rlimit cap {};
        ::getrlimit(RLIMIT_AS, &cap);
        std::ifstream statm("/proc/self/statm");
        size_t pages = 0;
        statm >> pages;
        cap.rlim_cur = pages * ::sysconf(_SC_PAGESIZE) + (size_t{256} << 20);
        ::setrlimit(RLIMIT_AS, &cap);
        try {
            ReadWholeFile(link, SettingsLimits);
        } catch (const std::system_error& e) {
            if (Contains(e.what(), "is not a regular file")) ::_exit(0);
        }
        ::_exit(1);
    };
    EXPECT_EXIT(readLink(), ::testing::ExitedWithCode(0), "");
    fs::remove_all(pattern);
}

// --- each settings file goes on as it does for an unreadable one, and says why

TEST_F(HostileFiles, PreferencesSetAnythingButAFileAsideAndStartFromDefaults) {
    ForEachHostile(Preferences::FileName, [&](const Hostile& hostile, const fs::path& file) {
        ErrorLog errors{trace};
        errors.Quiet = true;
        Preferences prefs(dir, errors);
        ExpectOneReport(errors, Preferences::FileName, hostile.says);
        EXPECT_TRUE(fs::exists(fs::symlink_status(file.string() + ".bad")));
        prefs.SetInt("UnLockLevelId", 2);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
        EXPECT_EQ(Preferences(dir, errors).GetInt("UnLockLevelId", 0), 2);
    });
}

TEST_F(HostileFiles, CredentialsSetAnythingButAFileAsideAndStartEmpty) {
    ForEachHostile(Credentials::FileName, [&](const Hostile& hostile, const fs::path& file) {
        ErrorLog errors{trace};
        errors.Quiet = true;
        // A secret is not read through a link at all, whatever it points to.
        const std::string says = fs::is_symlink(file) ? "is a symbolic link" : hostile.says;
        Credentials credentials(dir, errors);
        ExpectOneReport(errors, Credentials::FileName, says);
        EXPECT_EQ(credentials.Get("SessionToken"), "");
        credentials.Set("SessionToken", "r:abc123");
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
        EXPECT_EQ(ModeOf(file), 0600u);
    });
}

TEST_F(HostileFiles, ALinkNamedCredentialsIsNeitherReadNorRepairedThrough) {
    // A file of somebody's that a link in the data folder points at.
    const fs::path target = dir / "elsewhere.json";
    const std::string text = R"({"SessionToken": "r:abc123"})";
    WriteText(target, text, 0644);
    fs::create_symlink(target, dir / Credentials::FileName);

    Credentials credentials(dir, log);
    EXPECT_EQ(ModeOf(target), 0644u);
    EXPECT_EQ(ReadWholeFile(target), text);
    EXPECT_EQ(credentials.Get("SessionToken"), "");
    ExpectOneReport(log, Credentials::FileName, "is a symbolic link");
    EXPECT_EQ(log.Messages()[0].find("r:abc123"), std::string::npos);
    // The link is kept aside, so the next write makes a file of the game's own.
    credentials.Set("SessionToken", "r:new");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / Credentials::FileName)));
    EXPECT_EQ(ReadWholeFile(target), text);
}

TEST_F(HostileFiles, AnUnusableDeviceSecretStopsTheStartNamingTheFile) {
    ForEachHostile(DeviceSecretFile, [&](const Hostile& hostile, const fs::path& file) {
        try {
            LoadDeviceIdentity("", dir, dir / "no-machine-id");
            ADD_FAILURE() << "a secret was made or read";
        } catch (const std::system_error& e) {
            EXPECT_TRUE(Contains(e.what(), file.string())) << e.what();
            EXPECT_TRUE(Contains(e.what(), hostile.says)) << e.what();
        }
    });
}

TEST_F(HostileFiles, AnUnusableMachineIdCountsAsNone) {
    ForEachHostile("machine-id", [&](const Hostile&, const fs::path& file) {
        const DeviceIdentity identity = LoadDeviceIdentity("", dir, file);
        EXPECT_EQ(ReadWholeFile(dir / DeviceSecretFile), identity.Secret + "\n");
    });
}

TEST_F(HostileFiles, BackendSettingsThatAreNoFileAreRefusedByName) {
    ForEachHostile(BackendSettingsFile, [&](const Hostile& hostile, const fs::path& file) {
        try {
            LoadBackendSettings({dir});
            ADD_FAILURE() << "taken for settings";
        } catch (const BackendSettingsError& e) {
            EXPECT_TRUE(Contains(e.what(), file.string())) << e.what();
            EXPECT_TRUE(Contains(e.what(), hostile.says)) << e.what();
        }
    });
}

TEST_F(HostileFiles, BackendSettingsWithAControlCharacterAreRefusedWithoutTheValue) {
    const struct {
        const char* key;
        const char* json;  // each value holds the secret, so a quoted one shows
    } cases[] = {
        {"AppKey",
         R"({"AppId": "a", "AppKey": "s3cr3t\r\nX-Injected: 1", "Server": "https://x.org"})"},
        {"AppKey", R"({"AppId": "a", "AppKey": "s3cr3t\u007f", "Server": "https://x.org"})"},
        {"AppId", R"({"AppId": "s3cr3t\n", "AppKey": "", "Server": "https://x.org"})"},
        {"Server", R"({"AppId": "a", "AppKey": "", "Server": "https://x.org/s3cr3t\u0000"})"},
        {"Server", R"({"AppId": "a", "AppKey": "", "Server": "https://x.org\ts3cr3t"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        WriteText(dir / BackendSettingsFile, c.json, 0600);
        try {
            LoadBackendSettings({dir});
            ADD_FAILURE() << "taken for settings";
        } catch (const BackendSettingsError& e) {
            EXPECT_TRUE(Contains(e.what(), (dir / BackendSettingsFile).string())) << e.what();
            EXPECT_TRUE(Contains(e.what(), std::string("\"") + c.key + "\"")) << e.what();
            EXPECT_FALSE(Contains(e.what(), "s3cr3t")) << e.what();
        }
    }
}

// --- the files are the user's alone

TEST_F(HostileFiles, EveryFileTheDeviceWritesIsPrivateWhateverTheUmask) {
    const mode_t umask = ::umask(022);
    {
        DeviceServices device(dir, "secret", log);
        device.Prefs.SetInt("UnLockLevelId", 3);
        device.Secrets.Set("SessionToken", "r:abc123");
        LoadDeviceIdentity("", dir, dir / "no-machine-id");
    }
    ::umask(umask);
    for (const char* name : {Preferences::FileName, Credentials::FileName, DeviceSecretFile})
        EXPECT_EQ(ModeOf(dir / name), 0600u) << name;
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(HostileFiles, DeviceFilesOpenToOthersAreMadePrivateAndStillRead) {
    WriteText(dir / Preferences::FileName, R"({"UnLockLevelId": {"int": 3}})", 0644);
    WriteText(dir / Credentials::FileName, R"({"SessionToken": "r:abc123"})", 0664);
    WriteText(dir / DeviceSecretFile, "kept-secret\n", 0644);
    // The secret is repaired even on a run that has its identity from elsewhere.
    const DeviceServices device(dir, "secret", log);
    EXPECT_EQ(device.Prefs.GetInt("UnLockLevelId", 0), 3);
    EXPECT_EQ(device.Secrets.Get("SessionToken"), "r:abc123");
    for (const char* name : {Preferences::FileName, Credentials::FileName, DeviceSecretFile}) {
        EXPECT_EQ(ModeOf(dir / name), 0600u) << name;
        EXPECT_EQ(std::count_if(log.Messages().begin(), log.Messages().end(),
                                [&](const std::string& m) { return Contains(m, name); }),
                  1)
            << name;
    }
}

// --- temporaries of writes cut short

TEST_F(HostileFiles, OnlyOldTemporariesOfTheGamesOwnFilesAreRemoved) {
    const struct {
        const char* name;
        bool old;
        bool removed;
    } cases[] = {
        {"preferences.json.tmp-4242-0", true, true},
        {"credentials.json.tmp-1-17", true, true},
        // Another process may be writing it right now.
        {"preferences.json.tmp-4242-1", false, false},
        // Not of the form a write makes, or not of a file the game writes.
        {"preferences.json.tmp-x-0", true, false},
        {"preferences.json.tmp-12-", true, false},
        {"preferences.json.tmp-1-0.kept", true, false},
        {"notes.txt.tmp-1-0", true, false},
        {"preferences.json", true, false},
        {"preferences.json.bad", true, false},
    };
    const auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& c : cases) {
        WriteText(dir / c.name, "{}", 0600);
        if (c.old) fs::last_write_time(dir / c.name, anHourAgo);
    }
    fs::create_directory(dir / "credentials.json.tmp-2-0");
    fs::last_write_time(dir / "credentials.json.tmp-2-0", anHourAgo);

    RemoveLeftoverTemporaries(dir, {Preferences::FileName, Credentials::FileName}, log);
    for (const auto& c : cases) EXPECT_EQ(fs::exists(dir / c.name), !c.removed) << c.name;
    EXPECT_TRUE(fs::is_directory(dir / "credentials.json.tmp-2-0"));
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(HostileFiles, TheDeviceRemovesTheTemporariesOfAKilledWriteAtStart) {
    const auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const std::string name :
         {Preferences::FileName, Credentials::FileName, DeviceSecretFile}) {
        WriteText(dir / (name + ".tmp-4242-0"), "half", 0600);
        fs::last_write_time(dir / (name + ".tmp-4242-0"), anHourAgo);
    }
    const DeviceServices device(dir, "secret", log);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 0);
}

}  // namespace
}  // namespace lockstep
