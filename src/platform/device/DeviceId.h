// The device's identity: a secret that stays on the device, and the identifier derived from it
// that the game may show and send. The secret is never logged or traced.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace lockstep {

inline constexpr const char* DeviceSecretFile = "device-secret";

struct DeviceIdentity {
    std::string Secret;  // for deriving other keys (each with its own label); never shown
    std::string Id;      // 32 lowercase hexadecimal characters
};

// The secret is `overrideSecret` (from --device-id) when not empty, else the machine id, else a
// random one made once and kept in `dataDir`/device-secret (mode 0600). The id is a keyed hash
// of the secret, so the machine id itself never leaves the device. Throws std::system_error when
// a kept secret cannot be read (or is not a small regular file) or a new one cannot be stored.
DeviceIdentity LoadDeviceIdentity(const std::string& overrideSecret,
                                  const std::filesystem::path& dataDir,
                                  const std::filesystem::path& machineIdFile = "/etc/machine-id");

// HMAC-SHA256 of `data` under `key`, as 64 lowercase hexadecimal characters.
std::string HmacSha256Hex(std::string_view key, std::string_view data);

}  // namespace lockstep
