/*
 * Hashes bytes in 64-byte blocks and builds the keyed and the iterated hash on top of that. Hasher
 * collects input and folds each full block into its state; Hmac keeps two hashers that have
 * already taken in the key and copies them for each message; PBKDF2 signs repeatedly with one
 * Hmac. The byte comparison and the random bytes stand apart and share no state with these.
 */
#include "platform/device/Sha256.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace lockstep {

namespace {
constexpr size_t BlockSize = 64;

constexpr std::array<uint32_t, 64> RoundConstants{
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// Good for one message: Finish pads the block in place and changes the state, so nothing may be
// added afterwards. A copy taken earlier carries on independently.
class Hasher {
  public:
    // May be called repeatedly; where the input is split makes no difference. A full block is
    // compressed at once, so _filled is below 64 between calls and Finish has room for its marker
    // byte.
    void Add(std::string_view data) {
        for (const char c : data) {
            _block[_filled++] = static_cast<unsigned char>(c);
            if (_filled == BlockSize) Compress();
        }
        _length += data.size();
    }

    Sha256Digest Finish() {
        const uint64_t bits = _length * 8;
        _block[_filled++] = 0x80;
        // The last 8 bytes are for the length. A 55-byte message fills 56 with its marker and
        // fits; one of 56 bytes fills 57, so this block is closed with zeros and the length goes
        // into another.
        if (_filled > BlockSize - 8) {
            std::fill(_block.begin() + static_cast<ptrdiff_t>(_filled), _block.end(), 0);
            Compress();
        }
        std::fill(_block.begin() + static_cast<ptrdiff_t>(_filled), _block.end() - 8, 0);
        // Highest byte first, written from the end backwards: for "abc" the length is 24 bits, so
        // byte 63 becomes 24 and the seven before it 0.
        for (size_t i = 0; i < 8; ++i)
            _block[BlockSize - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
        Compress();
        Sha256Digest digest{};
        // Each word gives its highest byte first: byte 5 is word 1 shifted right by 16.
        for (size_t i = 0; i < digest.size(); ++i)
            digest[i] = static_cast<unsigned char>(_state[i / 4] >> (24 - 8 * (i % 4)));
        return digest;
    }

  private:
    void Compress() {
        std::array<uint32_t, 64> w{};
        // Widened to 32 bits before shifting, since a plain byte would become a signed int and a
        // high one would reach its sign bit.
        for (size_t i = 0; i < 16; ++i)
            w[i] = uint32_t{_block[4 * i]} << 24 | uint32_t{_block[4 * i + 1]} << 16 |
                   uint32_t{_block[4 * i + 2]} << 8 | uint32_t{_block[4 * i + 3]};
        for (size_t i = 16; i < 64; ++i) {
            const uint32_t s0 =
                std::rotr(w[i - 15], 7) ^ std::rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const uint32_t s1 =
                std::rotr(w[i - 2], 17) ^ std::rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        // A copy, not a reference: _state must keep its old words for the addition after the
        // rounds.
        auto [a, b, c, d, e, f, g, h] = _state;
        for (size_t i = 0; i < 64; ++i) {
            const uint32_t t1 = h + (std::rotr(e, 6) ^ std::rotr(e, 11) ^ std::rotr(e, 25)) +
                                ((e & f) ^ (~e & g)) + RoundConstants[i] + w[i];
            const uint32_t t2 = (std::rotr(a, 2) ^ std::rotr(a, 13) ^ std::rotr(a, 22)) +
                                ((a & b) ^ (a & c) ^ (b & c));
            // Moved from h down to a, so that each variable takes its neighbour's old value before
            // that is replaced.
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        const std::array<uint32_t, 8> add{a, b, c, d, e, f, g, h};
        for (size_t i = 0; i < 8; ++i) _state[i] += add[i];
        _filled = 0;
    }

    std::array<uint32_t, 8> _state{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                   0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::array<unsigned char, BlockSize> _block{};
    size_t _filled = 0;
    uint64_t _length = 0;
};

// Copies nothing, so the digest must outlive the view.
std::string_view View(const Sha256Digest& digest) {
    return {reinterpret_cast<const char*>(digest.data()), digest.size()};
}

// The key's inner and outer pads, hashed once for the many messages PBKDF2 signs with them.
class Hmac {
  public:
    explicit Hmac(std::string_view key) {
        std::array<unsigned char, BlockSize> padded{};
        // A key over 64 bytes is replaced by its hash, a shorter one is filled up with zeros: 100
        // bytes become 32 and 32 zeros. The digest has a name because `used` may point into it.
        const Sha256Digest shortened = key.size() > BlockSize ? Sha256(key) : Sha256Digest{};
        const std::string_view used = key.size() > BlockSize ? View(shortened) : key;
        std::copy(used.begin(), used.end(), padded.begin());
        std::string inner(BlockSize, '\0'), outer(BlockSize, '\0');
        for (size_t i = 0; i < BlockSize; ++i) {
            inner[i] = static_cast<char>(padded[i] ^ 0x36);
            outer[i] = static_cast<char>(padded[i] ^ 0x5c);
        }
        _inner.Add(inner);
        _outer.Add(outer);
    }

    Sha256Digest Sign(std::string_view data) const {
        // Works on copies, so the keyed hashers stay ready for the next message. A 32-byte message
        // then costs two compressions instead of four.
        Hasher inner = _inner;
        inner.Add(data);
        Hasher outer = _outer;
        outer.Add(View(inner.Finish()));
        return outer.Finish();
    }

  private:
    Hasher _inner, _outer;
};
}  // namespace

Sha256Digest Sha256(std::string_view data) {
    Hasher hasher;
    hasher.Add(data);
    return hasher.Finish();
}

Sha256Digest HmacSha256(std::string_view key, std::string_view data) {
    return Hmac(key).Sign(data);
}

std::vector<unsigned char> Pbkdf2HmacSha256(std::string_view password, std::string_view salt,
                                            int iterations, size_t length) {
    const Hmac hmac(password);
    std::vector<unsigned char> out;
    // Blocks count from 1, and each gives up to 32 bytes: for a length of 40, the first gives 32
    // and the second 8. A length of 0 gives an empty result.
    for (uint32_t block = 1; out.size() < length; ++block) {
        std::string first(salt);
        // Appends the block number highest byte first, so block 1 adds 0, 0, 0, 1 to the salt.
        for (int shift = 24; shift >= 0; shift -= 8)
            first += static_cast<char>((block >> shift) & 0xFF);
        Sha256Digest u = hmac.Sign(first);
        Sha256Digest sum = u;
        // The first round is done above, so an iteration count below 1 acts as 1.
        for (int i = 1; i < iterations; ++i) {
            u = hmac.Sign(View(u));
            for (size_t j = 0; j < sum.size(); ++j) sum[j] ^= u[j];
        }
        out.insert(out.end(), sum.begin(),
                   sum.begin() + static_cast<ptrdiff_t>(std::min(sum.size(), length - out.size())));
    }
    return out;
}

bool SameBytes(const unsigned char* a, const unsigned char* b, size_t size) {
    unsigned char differ = 0;
    // Differences are gathered without leaving early; a size of 0 counts as equal.
    for (size_t i = 0; i < size; ++i) differ |= static_cast<unsigned char>(a[i] ^ b[i]);
    return differ == 0;
}

std::vector<unsigned char> SystemRandomBytes(size_t count) {
    // For 600 bytes the calls ask for 256, 256 and 88.
    std::vector<unsigned char> bytes(count);
    // getentropy gives at most 256 bytes a call.
    for (size_t at = 0; at < count; at += 256)
        if (getentropy(bytes.data() + at, std::min<size_t>(256, count - at)) != 0)
            throw std::runtime_error("no random numbers");
    return bytes;
}

}  // namespace lockstep
