#include "platform/device/DeviceId.h"

#ifdef __EMSCRIPTEN__
#include "platform/device/Sha256.h"
#else
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#endif

#include <array>
#include <stdexcept>
#include <system_error>

#include "platform/device/AtomicFile.h"
#include "platform/device/PrivateFile.h"

namespace lockstep {

namespace {
// Changing the label changes every device's id, and with it the account it signs in to.
constexpr std::string_view IdLabel = "lockstep device id v1";
constexpr size_t IdLength = 32;
constexpr size_t SecretBytes = 32;

std::string Hex(const unsigned char* bytes, size_t size) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        hex += Digits[bytes[i] >> 4];
        hex += Digits[bytes[i] & 0xF];
    }
    return hex;
}

std::string Trimmed(std::string_view text) {
    constexpr std::string_view Space = " \t\r\n";
    const auto first = text.find_first_not_of(Space);
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(Space) - first + 1));
}

// An unreadable machine id is treated as none: the kept random secret serves instead.
std::string MachineId(const std::filesystem::path& file) {
    try {
        return Trimmed(ReadWholeFile(file, SettingsLimits).value_or(""));
    } catch (const std::system_error&) {
        return {};
    }
}

std::string KeptSecret(const std::filesystem::path& dataDir) {
    const auto file = dataDir / DeviceSecretFile;
    // Read through a link, unlike the credentials: refusing one could only stop the game, as a
    // secret that cannot be read does, since a new secret would move the player to a new account.
    if (std::string kept = Trimmed(ReadWholeFile(file, SettingsLimits).value_or("")); !kept.empty())
        return kept;
#ifdef __EMSCRIPTEN__
    const std::vector<unsigned char> bytes = SystemRandomBytes(SecretBytes);
#else
    std::array<unsigned char, SecretBytes> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        throw std::runtime_error("no random numbers for the device secret");
#endif
    std::string secret = Hex(bytes.data(), bytes.size());
    WriteFileAtomically(file, secret + "\n", PrivateMode);
    return secret;
}
}  // namespace

DeviceIdentity LoadDeviceIdentity(const std::string& overrideSecret,
                                  const std::filesystem::path& dataDir,
                                  const std::filesystem::path& machineIdFile) {
    std::string secret = overrideSecret;
    if (secret.empty()) secret = MachineId(machineIdFile);
    if (secret.empty()) secret = KeptSecret(dataDir);
    std::string id = HmacSha256Hex(IdLabel, secret).substr(0, IdLength);
    return {std::move(secret), std::move(id)};
}

std::string HmacSha256Hex(std::string_view key, std::string_view data) {
#ifdef __EMSCRIPTEN__
    const Sha256Digest digest = HmacSha256(key, data);
    return Hex(digest.data(), digest.size());
#else
    // OpenSSL may refuse a null pointer even with a zero length, which an empty view can hold.
    static const unsigned char Empty = 0;
    const auto bytes = [](std::string_view s) {
        return s.empty() ? &Empty : reinterpret_cast<const unsigned char*>(s.data());
    };
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    if (!HMAC(EVP_sha256(), bytes(key), static_cast<int>(key.size()), bytes(data), data.size(),
              digest.data(), &size))
        throw std::runtime_error("HMAC-SHA256 failed");
    return Hex(digest.data(), size);
#endif
}

}  // namespace lockstep
