// The browser build's own SHA-256, HMAC and PBKDF2 against OpenSSL, which the desktop uses: a
// password stored by one build must be recognised by the other, and the device id must not move.
#include <gtest/gtest.h>

#include <string>

#include "platform/backend/embedded/PasswordHash.h"
#include "platform/device/DeviceId.h"
#include "platform/device/Sha256.h"

namespace lockstep {
namespace {

std::string Hex(const unsigned char* bytes, size_t size) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string hex;
    for (size_t i = 0; i < size; ++i) {
        hex += Digits[bytes[i] >> 4];
        hex += Digits[bytes[i] & 0xF];
    }
    return hex;
}

std::string Hex(const Sha256Digest& digest) {
    return Hex(digest.data(), digest.size());
}

TEST(Sha256, GivesThePublishedDigests) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    };
    for (const auto& [text, digest] : cases) EXPECT_EQ(Hex(Sha256(text)), digest) << text;
}

// Lengths on both sides of a block's end and of the room for the length field, for the key
// (longer than a block is hashed first) and for the message.
TEST(Sha256, SignsAsOpenSslDoes) {
    for (const size_t keyLength : {0, 1, 32, 63, 64, 65, 100}) {
        for (const size_t dataLength : {0, 1, 55, 56, 57, 63, 64, 65, 119, 120, 128, 300}) {
            const std::string key(keyLength, 'k');
            std::string data;
            for (size_t i = 0; i < dataLength; ++i) data += static_cast<char>(i * 7 + 1);
            EXPECT_EQ(Hex(HmacSha256(key, data)), HmacSha256Hex(key, data))
                << "key " << keyLength << ", data " << dataLength;
        }
    }
}

TEST(Sha256, DerivesThePasswordHashOpenSslStored) {
    const std::string passwords[] = {"", "correct horse", std::string(80, 'p'), "密码"};
    for (const std::string& password : passwords) {
        const PasswordHash stored = HashPassword(password);
        const std::string salt(stored.Salt.begin(), stored.Salt.end());
        const auto derived =
            Pbkdf2HmacSha256(password, salt, stored.Iterations, stored.Hash.size());
        EXPECT_EQ(Hex(derived.data(), derived.size()), Hex(stored.Hash.data(), stored.Hash.size()))
            << password;
    }
}

TEST(Sha256, DerivesPastOneDigest) {
    // RFC 7914, section 11: 64 bytes are two blocks of the derivation.
    const auto derived = Pbkdf2HmacSha256("passwd", "salt", 1, 64);
    EXPECT_EQ(Hex(derived.data(), derived.size()),
              "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
              "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
}

TEST(Sha256, ComparesWholeRuns) {
    const unsigned char a[] = {1, 2, 3, 4};
    const unsigned char b[] = {1, 2, 3, 5};
    EXPECT_TRUE(SameBytes(a, a, 4));
    EXPECT_FALSE(SameBytes(a, b, 4));
    EXPECT_TRUE(SameBytes(a, b, 3));
}

TEST(Sha256, GivesDifferentRandomBytesEachTime) {
    // Past getentropy's 256 bytes a call.
    const auto first = SystemRandomBytes(600);
    EXPECT_EQ(first.size(), 600u);
    EXPECT_NE(first, SystemRandomBytes(600));
}

}  // namespace
}  // namespace lockstep
