// Passwords kept only as salted PBKDF2-HMAC-SHA256, so a copied store gives no password away.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lockstep {

struct PasswordHash {
    std::vector<unsigned char> Salt;
    std::vector<unsigned char> Hash;
    int Iterations = 0;
};

// A new random salt and the hash of `password` under it.
PasswordHash HashPassword(std::string_view password);
// Whether `password` gives `stored` again; compares in constant time.
bool PasswordMatches(std::string_view password, const PasswordHash& stored);

// `bytes` random bytes from OpenSSL as lowercase hexadecimal.
std::string RandomHex(size_t bytes);
// `length` random characters from [0-9A-Za-z].
std::string RandomAlphanumeric(size_t length);

}  // namespace lockstep
