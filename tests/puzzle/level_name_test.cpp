/*
 * Runs IsValidLevelName over a table of names, each with the answer expected. The limit of 24
 * counts characters, not bytes, and malformed UTF-8 is refused like a forbidden character. An
 * empty name is allowed.
 */
#include <gtest/gtest.h>

#include <string>

#include "puzzle/LevelRecord.h"

namespace lockstep {
namespace {

// The count is of pieces, not bytes: 24 times a three-byte character gives 72 bytes, which is how
// the table separates the two ways of measuring.
std::string Times(int count, const std::string& piece) {
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

struct NameCase {
    const char* what;
    std::string name;
    bool allowed;
};

TEST(LevelName, TheRuleTakesLettersOfAnyScriptDigitsSpacesDashesAndUnderscores) {
    // The last rows are broken UTF-8: a byte that can never occur, a three-byte sequence missing
    // its third byte, '/' written in two bytes, and an encoded surrogate.
    const NameCase cases[] = {
        {"nothing yet", "", true},
        {"24 letters", Times(24, "a"), true},
        {"25 letters", Times(25, "a"), false},
        {"24 Chinese letters, three bytes each", Times(24, "关"), true},
        {"25 Chinese letters", Times(25, "关"), false},
        {"digits, spaces, '-' and '_'", "Level 2-b_final 10", true},
        {"accented Latin, Greek, Cyrillic", "Émile Ωμέγα Жук", true},
        {"Japanese kana and Korean", "ステージ ひかり 한글", true},
        {"Arabic and Hindi with their vowel marks", "مرحلة हिन्दी", true},
        {"a letter built with a combining accent", "e\u0301te", true},
        {"an emoji", "Level 😀", false},
        {"an emoji joined from pieces", "👩‍💻", false},
        {"ASCII punctuation", "Hi!", false},
        {"a slash", "a/b", false},
        {"a quote", "\"x\"", false},
        {"Chinese punctuation", "关卡，一", false},
        {"a full-width space", "关\u3000卡", false},
        {"a tab", "a\tb", false},
        {"a currency sign", "5€", false},
        {"an arrow", "→", false},
        {"malformed bytes", "ab\xff", false},
        {"a sequence cut short", "\xe5\x85", false},
        {"an overlong slash", "\xc0\xaf", false},
        {"a surrogate", "\xed\xa0\x80", false},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(IsValidLevelName(c.name), c.allowed) << c.what << ": " << c.name;
}

}  // namespace
}  // namespace lockstep
