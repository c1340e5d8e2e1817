/*
 * Turns a level into a short text code and back. Encoding lists the kinds of both grids, packs two
 * cells into seven bits, cuts the bit stream into five-bit digits and adds a two-digit checksum.
 * Decoding drops separators, turns characters into digits, then tests version, size, length and
 * checksum in an order that picks the most telling fault. Only then does it unpack the cells and
 * pass them to ReadLevelRecord as a JSON record. Both directions rely on the same packing
 * constants and on Checksum, so they have to change together.
 */
#include "puzzle/ShareCode.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "puzzle/LevelRecord.h"

namespace lockstep {

namespace {

// Crockford's base32: no I, L, O or U, which read as other characters or words.
constexpr std::string_view Alphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr std::string_view Prefix = "LS";
constexpr int Version = 1;
// Two cells of nine kinds fit seven bits (81 of 128 values).
constexpr int Kinds = 9;
constexpr int PairBits = 7;
constexpr int DigitBits = 5;
// The checksum is two digits. A prime modulus with position weights below it changes the sum for
// any single changed digit and any swap of two neighbours.
constexpr int CheckModulus = 1021;
// Two digits hold 32 * 32 = 1024 values, enough for the remainders 0 to 1020.
constexpr size_t CheckDigits = 2;
constexpr size_t HeaderDigits = 3;  // version, rows, columns
constexpr size_t GroupLength = 5;

using Digits = std::vector<int>;

// Weights start at 1, so the version digit counts too: digits 1, 5, 5 give 1 * 1 + 2 * 5 + 3 * 5 =
// 26.
int Checksum(const Digits& digits, size_t count) {
    int sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum = static_cast<int>((sum + static_cast<long>(i + 1) * digits[i]) % CheckModulus);
    return sum;
}

// Both maps together hold rows * cols pairs of cells, hence one PairBits for each position. The
// division rounds up: 3 x 3 needs 63 bits, which take 13 digits.
size_t CellDigits(int rows, int cols) {
    const size_t bits = static_cast<size_t>(rows) * static_cast<size_t>(cols) * PairBits;
    return (bits + DigitBits - 1) / DigitBits;
}

// The digit a character stands for, -1 for none. Look-alikes read as the digit they resemble.
int DigitOf(char c) {
    // Expects upper case, which DecodeShareCode provides. These three letters are not in Alphabet
    // and would otherwise be refused, as U is.
    if (c == 'O') return 0;
    if (c == 'I' || c == 'L') return 1;
    const size_t at = Alphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

bool Ignored(char c) {
    return c == ' ' || c == '-' || c == '\t' || c == '\r' || c == '\n';
}

// Both grids, Map1 first, each in row-major order.
std::vector<int> CellsOf(const LevelData& level) {
    if (level.Row < 1 || level.Row > MaxLevelSize || level.Col < 1 || level.Col > MaxLevelSize)
        throw std::invalid_argument("a level of " + std::to_string(level.Row) + " x " +
                                    std::to_string(level.Col) + " has no share code");
    std::vector<int> cells;
    for (const MapType map : BothMaps)
        for (int r = 0; r < level.Row; ++r)
            for (int c = 0; c < level.Col; ++c) {
                const CellRef cell = level.GetFormationCell(map, r, c);
                // A kind of 9 or more would spill into its neighbour: the pair 0, 9 packs to 9,
                // which reads back as 1, 0.
                if (!cell || cell->BlockId < 0 || cell->BlockId >= Kinds)
                    throw std::invalid_argument(
                        "a level with an unfilled or unknown cell has "
                        "no share code");
                cells.push_back(cell->BlockId);
            }
    return cells;
}

// Expects exactly two full grids in `cells`. For 3 x 3, index 13 falls in the second map at place
// 4, which is row 1, column 1.
nlohmann::json RecordOf(int rows, int cols, const std::vector<int>& cells) {
    nlohmann::json maps[2] = {nlohmann::json::array(), nlohmann::json::array()};
    const size_t perMap = static_cast<size_t>(rows) * static_cast<size_t>(cols);
    for (size_t i = 0; i < cells.size(); ++i) {
        const int at = static_cast<int>(i % perMap);
        maps[i / perMap].push_back(
            {{"RowIndex", at / cols}, {"ColIndex", at % cols}, {"BlockId", cells[i]}});
    }
    return {{"row", rows},     {"col", cols},      {"map1", maps[0]},  {"map2", maps[1]},
            {"public", false}, {"checked", false}, {"runnable", false}};
}

ShareCodeResult Refused(ShareCodeFault fault) {
    return {nullptr, fault};
}

}  // namespace

std::string EncodeShareCode(const LevelData& level) {
    const std::vector<int> cells = CellsOf(level);
    Digits digits{Version, level.Row, level.Col};
    unsigned bits = 0;
    int held = 0;
    // Two maps of equal size make the count even, so cells[i + 1] exists. On a board with an odd
    // number of cells one pair spans both maps: for 3 x 3, the last cell of Map1 goes with the
    // first of Map2.
    for (size_t i = 0; i < cells.size(); i += 2) {
        // Only the lowest `held` bits still matter; older ones may shift out of the top. Kinds 3
        // and 4 give 3 * 9 + 4 = 31, or 0011111: the first digit is 00111, and the bits 11 wait
        // for the next pair.
        bits = (bits << PairBits) | static_cast<unsigned>(cells[i] * Kinds + cells[i + 1]);
        for (held += PairBits; held >= DigitBits; held -= DigitBits)
            digits.push_back(static_cast<int>((bits >> (held - DigitBits)) & 31u));
    }
    // Bits left over are padded with zeros on the right, as the decoder reads from the high end.
    // For 3 x 3, 63 bits leave three over, shifted up by two.
    if (held > 0) digits.push_back(static_cast<int>((bits << (DigitBits - held)) & 31u));
    const int check = Checksum(digits, digits.size());
    digits.push_back(check / 32);
    digits.push_back(check % 32);

    std::string code(Prefix);
    code += Alphabet[static_cast<size_t>(digits[0])];
    for (size_t i = 1; i < digits.size(); ++i) {
        // The version digit joins the prefix as "LS1"; dashes then come before digits 1, 6, 11 and
        // so on.
        if ((i - 1) % GroupLength == 0) code += '-';
        code += Alphabet[static_cast<size_t>(digits[i])];
    }
    return code;
}

ShareCodeResult DecodeShareCode(std::string_view text) {
    std::string packed;
    for (const char c : text)
        if (!Ignored(c)) packed += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!packed.starts_with(Prefix)) return Refused(ShareCodeFault::NotACode);
    Digits digits;
    for (const char c : std::string_view(packed).substr(Prefix.size())) {
        const int digit = DigitOf(c);
        if (digit < 0) return Refused(ShareCodeFault::NotACode);
        digits.push_back(digit);
    }
    if (digits.empty()) return Refused(ShareCodeFault::CutShort);
    // Tested before any length, because the layout assumed below holds for this version only.
    if (digits[0] != Version) return Refused(ShareCodeFault::WrongVersion);
    // Guards the reads of both size digits and of the two checksum digits.
    if (digits.size() < HeaderDigits + CheckDigits) return Refused(ShareCodeFault::CutShort);

    const int rows = digits[1];
    const int cols = digits[2];
    const size_t expected = HeaderDigits + CellDigits(rows, cols) + CheckDigits;
    const size_t body = digits.size() - CheckDigits;
    const bool checked = Checksum(digits, body) == digits[body] * 32 + digits[body + 1];
    const bool buildable = rows >= 1 && rows <= MaxLevelSize && cols >= 1 && cols <= MaxLevelSize;
    // The size is believed only when the checksum agrees; otherwise a mistyped size digit would be
    // reported as an oversized level. Past the Damaged test below, the size is therefore known to
    // be buildable.
    if (checked && !buildable) return Refused(ShareCodeFault::Oversized);
    // A cut code fails its checksum too; its length tells the player more.
    if (digits.size() < expected) return Refused(ShareCodeFault::CutShort);
    if (!checked) return Refused(ShareCodeFault::Damaged);
    if (digits.size() > expected) return Refused(ShareCodeFault::TooLong);

    std::vector<int> cells;
    unsigned bits = 0;
    int held = 0;
    for (size_t i = HeaderDigits; i < body; ++i) {
        bits = (bits << DigitBits) | static_cast<unsigned>(digits[i]);
        held += DigitBits;
        // Digits bring five bits and a pair needs seven, so bits carry over: after two digits ten
        // are held, one pair is taken and three remain.
        if (held < PairBits) continue;
        held -= PairBits;
        const int pair = static_cast<int>((bits >> held) & 127u);
        // Seven bits reach 127, but two kinds below 9 make at most 8 * 9 + 8 = 80.
        if (pair >= Kinds * Kinds) return Refused(ShareCodeFault::BadCell);
        cells.push_back(pair / Kinds);
        cells.push_back(pair % Kinds);
        // Whatever remains in the last digit is padding: for 3 x 3, two of the 65 bits.
        if (cells.size() == 2u * static_cast<size_t>(rows * cols)) break;
    }
    try {
        return {ReadLevelRecord(RecordOf(rows, cols, cells), "share code"), ShareCodeFault::None};
    } catch (const std::runtime_error&) {
        return Refused(ShareCodeFault::BadCell);
    }
}

std::string_view DescribeShareCodeFault(ShareCodeFault fault) {
    switch (fault) {
        case ShareCodeFault::None:
            return "a level";
        case ShareCodeFault::NotACode:
            return "not a level code";
        case ShareCodeFault::WrongVersion:
            return "a code of another version";
        case ShareCodeFault::CutShort:
            return "cut short";
        case ShareCodeFault::TooLong:
            return "longer than its level";
        case ShareCodeFault::Damaged:
            return "damaged: a character was changed";
        case ShareCodeFault::Oversized:
            return "a size the game cannot build";
        case ShareCodeFault::BadCell:
            return "a cell that is no block kind";
    }
    // Reached only for a value outside the enumeration. With no default case, compilers can warn
    // when a new fault lacks its text.
    return "";
}

}  // namespace lockstep
