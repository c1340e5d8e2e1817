// SHA-256, HMAC-SHA256 and PBKDF2-HMAC-SHA256 in plain C++, with random bytes from the system,
// for the browser build, which has no OpenSSL. The desktop keeps OpenSSL; the tests hold the two
// to the same answers.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace lockstep {

using Sha256Digest = std::array<unsigned char, 32>;

Sha256Digest Sha256(std::string_view data);
Sha256Digest HmacSha256(std::string_view key, std::string_view data);
// `length` bytes derived from `password` and `salt` by `iterations` rounds.
std::vector<unsigned char> Pbkdf2HmacSha256(std::string_view password, std::string_view salt,
                                            int iterations, size_t length);
// Whether the two are equal, in a time that does not depend on where they differ.
bool SameBytes(const unsigned char* a, const unsigned char* b, size_t size);
// Throws std::runtime_error when the system gives no random numbers.
std::vector<unsigned char> SystemRandomBytes(size_t count);

}  // namespace lockstep
