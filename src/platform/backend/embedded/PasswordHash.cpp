/*
 * Turns passwords into salted hashes, checks them later, and makes random text from the same byte
 * source. HashPassword draws a fresh salt, and PasswordMatches repeats the derivation with the
 * salt and iteration count kept in the stored record. Each helper has two bodies behind one
 * signature: Emscripten builds call the platform's own functions, other builds call OpenSSL.
 */
#include "PasswordHash.h"

#ifdef __EMSCRIPTEN__
#include "platform/device/Sha256.h"
#else
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#endif

#include <stdexcept>

namespace lockstep {

namespace {
// About 40 ms per sign-in on a desktop: slow for a guesser, unnoticed by a player.
constexpr int Iterations = 100000;
constexpr size_t SaltBytes = 16;
// Both the length Derive produces and the number of bytes SameHash compares; stored hashes of
// another length no longer match if this changes.
constexpr size_t HashBytes = 32;

std::vector<unsigned char> RandomBytes(size_t count) {
#ifdef __EMSCRIPTEN__
    return SystemRandomBytes(count);
#else
    std::vector<unsigned char> bytes(count);
    // Anything but 1 means the buffer was not filled, and going on would hand out its initial
    // zeros as random bytes.
    if (RAND_bytes(bytes.data(), static_cast<int>(count)) != 1)
        throw std::runtime_error("no random numbers");
    return bytes;
#endif
}

std::vector<unsigned char> Derive(std::string_view password, const std::vector<unsigned char>& salt,
                                  int iterations) {
#ifdef __EMSCRIPTEN__
    return Pbkdf2HmacSha256(password, {reinterpret_cast<const char*>(salt.data()), salt.size()},
                            iterations, HashBytes);
#else
    std::vector<unsigned char> hash(HashBytes);
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(),
                          static_cast<int>(hash.size()), hash.data()) != 1)
        throw std::runtime_error("password hashing failed");
    return hash;
#endif
}

// Reads HashBytes from both sides without looking at their sizes, so the caller checks the lengths
// first.
bool SameHash(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
#ifdef __EMSCRIPTEN__
    return SameBytes(a.data(), b.data(), HashBytes);
#else
    return CRYPTO_memcmp(a.data(), b.data(), HashBytes) == 0;
#endif
}
}  // namespace

PasswordHash HashPassword(std::string_view password) {
    PasswordHash result{RandomBytes(SaltBytes), {}, Iterations};
    result.Hash = Derive(password, result.Salt, result.Iterations);
    return result;
}

bool PasswordMatches(std::string_view password, const PasswordHash& stored) {
    // A default PasswordHash, with no iterations and an empty hash, matches no password.
    if (stored.Iterations <= 0 || stored.Hash.size() != HashBytes) return false;
    const auto hash = Derive(password, stored.Salt, stored.Iterations);
    return SameHash(hash, stored.Hash);
}

// The text is twice `bytes` long, high half of each byte first: 0xA7 gives "a7" and 0x05 gives
// "05".
std::string RandomHex(size_t bytes) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string hex;
    for (const unsigned char byte : RandomBytes(bytes)) {
        hex += Digits[byte >> 4];
        hex += Digits[byte & 0xF];
    }
    return hex;
}

std::string RandomAlphanumeric(size_t length) {
    static constexpr char Alphabet[] =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    constexpr unsigned Size = sizeof(Alphabet) - 1;
    std::string text;
    while (text.size() < length) {
        // With 62 characters the limit is 248: byte 200 gives index 14, 'E', while 248 to 255 are
        // skipped. Skipped bytes leave the text short, so the outer loop draws again.
        for (const unsigned char byte : RandomBytes(length)) {
            // Bytes past the last whole multiple of 62 are dropped, so every character is as
            // likely as every other.
            if (byte >= 256 / Size * Size || text.size() == length) continue;
            text += Alphabet[byte % Size];
        }
    }
    return text;
}

}  // namespace lockstep
