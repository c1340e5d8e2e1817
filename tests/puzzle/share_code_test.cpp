// Share codes carry every shipped level there and back, read as typed or pasted, and refuse a
// damaged text with the reason a player can act on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>

#include "Shipped.h"
#include "puzzle/LevelRecord.h"
#include "puzzle/ShareCode.h"
#include "puzzle/Symmetry.h"

namespace lockstep::test {
namespace {

// A default Likeness means no mirror, no turn and no swap, so this asks for equal cells in equal
// places. If the levels are not alike at all the optional is empty, which also compares unequal.
// Names and flags play no part.
bool SameGrids(const LevelData& a, const LevelData& b) {
    return LikenessOf(a, b) == Likeness{};
}

// A level whose cells run through every kind, so every pair value is exercised.
LevelRef EveryKind(int rows, int cols) {
    // `kind` is not reset between the boards: in a 7 x 7 level Black takes 0 to 48 and White
    // starts at 49 % 9 = 4, so the two boards differ and a decoder that mixed them up would be
    // noticed.
    auto level = std::make_shared<LevelData>();
    level->Row = rows;
    level->Col = cols;
    int kind = 0;
    for (const MapType map : BothMaps)
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                level->AddMapCell(map, r, c,
                                  std::make_shared<CellData>(CellData{r, c, kind++ % 9}));
    return level;
}

const std::string& SevenCode() {
    // A function-local static is built on first use and then shared, so the tests can take slices
    // of the same text without encoding it again.
    static const std::string code = EncodeShareCode(*EveryKind(7, 7));
    return code;
}

TEST(ShareCode, CarriesEveryShippedLevelThereAndBack) {
    for (const LevelRef& level : Catalogue()) {
        SCOPED_TRACE(level->LevelName);
        const std::string code = EncodeShareCode(*level);
        const ShareCodeResult read = DecodeShareCode(code);
        // Must be fatal: a decode with a fault returns a null Level, and the next lines
        // dereference it.
        ASSERT_EQ(read.Fault, ShareCodeFault::None) << code;
        EXPECT_TRUE(SameGrids(*read.Level, *level));
        // A shared level starts over as a draft of whoever pastes it.
        EXPECT_FALSE(read.Level->Public || read.Level->Checked || read.Level->Runnable);
        EXPECT_TRUE(read.Level->LevelName.empty());
    }
}

// Each size fills the last character of the cells to a different degree, so running through them
// all exercises the padding at the end as well as the header.
TEST(ShareCode, CarriesEverySizeAndKind) {
    for (int rows = 1; rows <= MaxLevelSize; ++rows)
        for (int cols = 1; cols <= MaxLevelSize; ++cols) {
            const LevelRef level = EveryKind(rows, cols);
            const ShareCodeResult read = DecodeShareCode(EncodeShareCode(*level));
            ASSERT_EQ(read.Fault, ShareCodeFault::None) << rows << " x " << cols;
            EXPECT_TRUE(SameGrids(*read.Level, *level)) << rows << " x " << cols;
        }
}

TEST(ShareCode, UsesOnlyCharactersThatSurviveChat) {
    for (const char c : SevenCode())
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)) ||
                    std::isupper(static_cast<unsigned char>(c)) || c == '-')
            << c;
    // The search starts at 2 to skip the "LS" prefix and look only at the encoded part.
    EXPECT_EQ(SevenCode().find_first_of("IOU", 2), std::string::npos);
}

std::string Lower(std::string text) {
    std::ranges::transform(text, text.begin(),
                           [](char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Drops the dashes and breaks the text at other places: a space after index 6, a line break after
// index 13, and so on in turn. The index counts the original text with its dashes, so where a dash
// falls on a breaking index no break is added.
std::string Regrouped(const std::string& code) {
    std::string out;
    for (size_t i = 0; i < code.size(); ++i) {
        if (code[i] == '-') continue;
        out += code[i];
        if (i % 7 == 6) out += i % 14 == 13 ? "\r\n" : " ";
    }
    return out;
}

// Look-alikes read as the digits they resemble; the code itself never holds them.
std::string WithLookAlikes(std::string code) {
    // Starting at 2 leaves the prefix alone. A '1' becomes 'I' at odd and 'l' at even positions,
    // so that both look-alikes can occur in one text.
    for (size_t i = 2; i < code.size(); ++i) {
        if (code[i] == '0') code[i] = 'o';
        if (code[i] == '1') code[i] = i % 2 ? 'I' : 'l';
    }
    return code;
}

TEST(ShareCode, ReadsTheCodeAsPeopleRetypeOrWrapIt) {
    const LevelRef level = EveryKind(7, 7);
    for (const std::string& text : {Lower(SevenCode()), Regrouped(SevenCode()),
                                    WithLookAlikes(SevenCode()), "  " + SevenCode() + "\n"}) {
        const ShareCodeResult read = DecodeShareCode(text);
        ASSERT_EQ(read.Fault, ShareCodeFault::None) << text;
        EXPECT_TRUE(SameGrids(*read.Level, *level));
    }
}

// A code whose checksum was made again after a change, as a careful forger would.
std::string Resealed(std::string digits) {
    // The alphabet leaves out I, L, O and U. Each digit's value is weighted by its position
    // counted from 1 and summed modulo 1021, which is below 32 * 32 and so fits two characters.
    // For "107" the sum is 1 * 1 + 2 * 0 + 3 * 7 = 22, written as "0P", giving "LS1070P". This has
    // to stay in step with the encoder, or the cases built with it would be refused as Damaged
    // before reaching the check they aim at.
    constexpr std::string_view Alphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    int sum = 0;
    for (size_t i = 0; i < digits.size(); ++i)
        sum = static_cast<int>((sum + (i + 1) * Alphabet.find(digits[i])) % 1021);
    return "LS" + digits + Alphabet[static_cast<size_t>(sum / 32)] +
           Alphabet[static_cast<size_t>(sum % 32)];
}

// What remains is the version, the rows, the columns and the cells: the prefix, the dashes and the
// two checksum characters are removed. That is the form Resealed expects.
std::string Body() {
    std::string digits = SevenCode().substr(2);
    std::erase(digits, '-');
    return digits.substr(0, digits.size() - 2);
}

std::string ChangedAt(size_t at) {
    std::string code = SevenCode();
    // The choice between X and Y makes sure the character really differs from the one it replaces.
    code[at] = code[at] == 'X' ? 'Y' : 'X';
    return code;
}

TEST(ShareCode, RefusesDamagedTextWithItsReason) {
    const std::string code = SevenCode();
    // Keeps the three header digits and sets all cell digits to zero, which is a valid pair
    // throughout, so the "ZZ" put in below is the only thing wrong.
    const std::string noBadPair = Body().substr(0, 3) + std::string(Body().size() - 3, '0');
    // Cases that aim at a check behind the checksum are resealed, so that the checksum holds and
    // the later reason comes out. "187" reads as version 1, eight rows and seven columns. Two
    // boards of 56 cells make 56 pairs of seven bits, 392 bits, and at five bits a character that
    // takes 79, hence 56 * 7 / 5 + 1. 'Z' is 31, so "ZZ" sets all bits of the first pair: 127,
    // while nine kinds make only 81 pairs.
    const struct {
        const char* what;
        std::string text;
        ShareCodeFault fault;
    } cases[] = {
        {"empty", "", ShareCodeFault::NotACode},
        {"another text", "hello there", ShareCodeFault::NotACode},
        {"a character outside the alphabet", code.substr(0, 10) + "U" + code.substr(11),
         ShareCodeFault::NotACode},
        {"the prefix alone", "LS", ShareCodeFault::CutShort},
        {"another version", "LS2" + code.substr(3), ShareCodeFault::WrongVersion},
        {"cut in the cells", code.substr(0, code.size() / 2), ShareCodeFault::CutShort},
        {"the last character lost", code.substr(0, code.size() - 1), ShareCodeFault::CutShort},
        {"a character changed in the cells", ChangedAt(code.size() / 2), ShareCodeFault::Damaged},
        {"a checksum character changed", ChangedAt(code.size() - 1), ShareCodeFault::Damaged},
        {"two neighbours swapped", code.substr(0, 22) + code[23] + code[22] + code.substr(24),
         ShareCodeFault::Damaged},
        {"a character added", code.substr(0, 20) + "7" + code.substr(20), ShareCodeFault::Damaged},
        {"eight rows", Resealed("187" + std::string(56 * 7 / 5 + 1, '0')),
         ShareCodeFault::Oversized},
        {"thirty-one columns", Resealed("17Z" + std::string(200, '0')), ShareCodeFault::Oversized},
        {"no rows", Resealed("107"), ShareCodeFault::Oversized},
        {"digits after the cells", Resealed(Body() + "00"), ShareCodeFault::TooLong},
        {"a pair that is no two cells",
         Resealed(noBadPair.substr(0, 3) + "ZZ" + noBadPair.substr(5)), ShareCodeFault::BadCell},
    };
    for (const auto& [what, text, fault] : cases) {
        SCOPED_TRACE(what);
        const ShareCodeResult read = DecodeShareCode(text);
        EXPECT_EQ(read.Fault, fault) << text;
        // A refused text yields no partial level, so callers can rely on Level being null whenever
        // there is a fault.
        EXPECT_EQ(read.Level, nullptr);
    }
}

// 1021 is prime and larger than any position or digit difference here, so changing one digit
// cannot leave the weighted sum as it was. Dashes are skipped because they carry no value.
TEST(ShareCode, EveryChangedCharacterIsCaught) {
    const std::string code = SevenCode();
    for (size_t at = 2; at < code.size(); ++at) {
        if (code[at] == '-') continue;
        EXPECT_NE(DecodeShareCode(ChangedAt(at)).Fault, ShareCodeFault::None) << at;
    }
}

TEST(ShareCode, RefusesToEncodeWhatTheGameCannotBuild) {
    // This grid has one of its 18 cells. Unlike the decoder, which reports a fault, the encoder
    // throws, since a level like this is the caller's mistake and not a player's typing.
    LevelData unfilled;
    unfilled.Row = unfilled.Col = 3;
    unfilled.AddMapCell(MapType::Black, 0, 0, std::make_shared<CellData>());
    LevelData oversized;
    oversized.Row = oversized.Col = MaxLevelSize + 1;
    for (const LevelData* level : {&unfilled, &oversized})
        EXPECT_THROW(EncodeShareCode(*level), std::invalid_argument);
}

}  // namespace
}  // namespace lockstep::test
