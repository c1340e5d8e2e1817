/*
 * Checks how a device gets its secret and the id derived from it. An override wins, then the text
 * of a machine id file, and failing both a random secret is made and stored in the data folder for
 * later loads. The id is the first 32 hex digits of an HMAC-SHA256 over the secret, so the HMAC
 * itself is first held to published vectors. The fixture gives each test its own temporary folder,
 * which serves as data folder and holds the machine id file.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/device/AtomicFile.h"
#include "platform/device/DeviceId.h"

namespace lockstep {
namespace {

namespace fs = std::filesystem;

// True for an empty string too, so the tests check the length as well.
bool IsLowerHex(const std::string& text) {
    return text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

class Device : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X in place, so the string must be writable and afterwards holds
        // the real folder name.
        std::string pattern = (fs::temp_directory_path() / "lockstep-device-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Loads with a machine id file holding `machineId`, or with none at all.
    DeviceIdentity Load(const std::string& overrideSecret, std::optional<std::string> machineId) {
        // The path is passed in so that the host's own machine id plays no part. The old file is
        // removed first, or an earlier call's id would still be there when none is asked for.
        const fs::path file = dir / "machine-id";
        fs::remove(file);
        if (machineId) std::ofstream(file) << *machineId;
        return LoadDeviceIdentity(overrideSecret, dir, file);
    }

    fs::path dir;
};

TEST(Hmac, MatchesTheRfc4231Vectors) {
    const struct {
        std::string key, data, mac;
    } cases[] = {
        {std::string(20, '\x0b'), "Hi There",
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"Jefe", "what do ya want for nothing?",
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        // A key longer than the hash's block is hashed first.
        {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
    };
    for (const auto& c : cases) EXPECT_EQ(HmacSha256Hex(c.key, c.data), c.mac) << c.data;
}

TEST_F(Device, TheSecretComesFromTheOptionThenTheMachineId) {
    const std::string machineId = "4c4c4544004a3510804bb3c04f4e5a31";
    const struct {
        std::string overrideSecret;
        std::optional<std::string> machineId;
        std::string secret;
    } cases[] = {
        {"s3cret", machineId + "\n", "s3cret"},
        {"", machineId + "\n", machineId},
        {"", "  " + machineId + " \r\n", machineId},
    };
    for (const auto& c : cases) {
        const DeviceIdentity identity = Load(c.overrideSecret, c.machineId);
        EXPECT_EQ(identity.Secret, c.secret);
        // The derivation is fixed: changing it would move every player to a new account.
        EXPECT_EQ(identity.Id, HmacSha256Hex("lockstep device id v1", c.secret).substr(0, 32));
        // The raw machine id must not show up as the device id.
        EXPECT_NE(identity.Id, machineId);
    }
    // Every case above had a secret from elsewhere, so none may leave a generated one behind.
    EXPECT_FALSE(fs::exists(dir / "device-secret"));
}

TEST_F(Device, TheIdIsStableLowerHexAndDiffersBetweenSecrets) {
    const DeviceIdentity a = Load("secret-a", std::nullopt);
    EXPECT_EQ(a.Id.size(), 32u);
    EXPECT_TRUE(IsLowerHex(a.Id)) << a.Id;
    EXPECT_EQ(Load("secret-a", std::nullopt).Id, a.Id);
    EXPECT_NE(Load("secret-b", std::nullopt).Id, a.Id);
    // An override counts to the last character, trailing space included, whereas text from the
    // machine id file is trimmed.
    EXPECT_NE(Load("secret-a", std::nullopt).Id, Load("secret-a ", std::nullopt).Id);
}

TEST_F(Device, WithoutAMachineIdARandomSecretIsMadeOnceAndKept) {
    // No machine id file, an empty one, one of white space only.
    const std::optional<std::string> machineIds[] = {std::nullopt, "", " \n"};
    for (const auto& machineId : machineIds) {
        // Without this, the second and third rounds would read the secret kept by the first and
        // never make one.
        fs::remove(dir / "device-secret");
        const DeviceIdentity first = Load("", machineId);
        EXPECT_EQ(first.Secret.size(), 64u);
        EXPECT_TRUE(IsLowerHex(first.Secret)) << first.Secret;
        EXPECT_EQ(first.Id, HmacSha256Hex("lockstep device id v1", first.Secret).substr(0, 32));

        struct stat status {};
        ASSERT_EQ(::stat((dir / "device-secret").c_str(), &status), 0);
        // The mask drops the file type bits from st_mode, leaving the permissions: read and write
        // for the owner alone.
        EXPECT_EQ(status.st_mode & 07777, 0600u);
        // The newline belongs to the file, not to the secret, so reading it back must strip it.
        EXPECT_EQ(ReadWholeFile(dir / "device-secret"), first.Secret + "\n");

        const DeviceIdentity second = Load("", machineId);
        EXPECT_EQ(second.Secret, first.Secret);
        EXPECT_EQ(second.Id, first.Id);
    }
}

TEST_F(Device, EachDeviceMakesItsOwnRandomSecret) {
    const DeviceIdentity first = Load("", std::nullopt);
    // Removing the stored secret makes the same folder act as a new device.
    fs::remove(dir / "device-secret");
    EXPECT_NE(Load("", std::nullopt).Secret, first.Secret);
}

}  // namespace
}  // namespace lockstep
