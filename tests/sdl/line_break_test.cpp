// Line breaking: English at spaces, Chinese between characters, punctuation kept in place.
#include <gtest/gtest.h>

#include "platform/sdl/LineBreak.h"
#include "platform/sdl/Utf8.h"

namespace lockstep {
namespace {

using Lines = std::vector<std::string>;

// Every code point 10 pixels wide.
int Measure(const std::string& text) {
    // Counts code points and not bytes: a Chinese character is three bytes in UTF-8 but still 10
    // wide, so a width of 30 means three characters of either script.
    return static_cast<int>(DecodeUtf8(text).size()) * 10;
}

TEST(LineBreak, EnglishBreaksAtSpacesAndDropsThem) {
    // "the quick" takes 90, and adding " brown" would make 150.
    EXPECT_EQ(BreakLines("the quick brown fox", 100, Measure), (Lines{"the quick", "brown fox"}));
    EXPECT_EQ(BreakLines("the quick brown fox", 1000, Measure), (Lines{"the quick brown fox"}));
}

TEST(LineBreak, ChineseBreaksBetweenCharacters) {
    EXPECT_EQ(BreakLines("确定取消确定取消", 30, Measure), (Lines{"确定取", "消确定", "取消"}));
}

TEST(LineBreak, ClosingPunctuationNeverStartsALine) {
    // Two characters fill the line, which would leave the comma to start the next one, so the
    // break moves back before 好.
    EXPECT_EQ(BreakLines("你好，世界", 20, Measure), (Lines{"你", "好，", "世界"}));
    // The closing bracket would start a line after 好, and a break before 好 would strand the
    // opening one, so the whole quotation moves down.
    EXPECT_EQ(BreakLines("说「好」", 30, Measure), (Lines{"说", "「好」"}));
}

TEST(LineBreak, MixedTextBreaksAtEitherKind) {
    EXPECT_EQ(BreakLines("确定 OK", 30, Measure), (Lines{"确定", "OK"}));
    EXPECT_EQ(BreakLines("第3关ABC", 30, Measure), (Lines{"第3关", "ABC"}));
}

TEST(LineBreak, AWordTooLongIsCutByCodePoints) {
    EXPECT_EQ(BreakLines("abcdefghij", 40, Measure), (Lines{"abcd", "efgh", "ij"}));
    EXPECT_EQ(BreakLines("确", 5, Measure), (Lines{"确"}));  // never an empty line for it
}

TEST(LineBreak, NewlinesAlwaysBreak) {
    // The blank line between two newlines is kept, while empty text gives no line at all.
    EXPECT_EQ(BreakLines("a\n\nb c", 1000, Measure), (Lines{"a", "", "b c"}));
    EXPECT_TRUE(BreakLines("", 100, Measure).empty());
}

TEST(Utf8, MalformedBytesBecomeReplacementCharacters) {
    // The literal is split because a hexadecimal escape would take the following b as one more
    // digit. The three bytes after "a" are one character, and the lone 0xFF costs one replacement
    // before decoding goes on at "b".
    const auto points = DecodeUtf8(
        "a\xE7\xA1\xAE\xFF"
        "b");
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[1].value, U'确');
    EXPECT_EQ(points[1].length, 3u);
    EXPECT_EQ(points[2].value, 0xFFFDu);
    EXPECT_EQ(points[3].value, U'b');
}

}  // namespace
}  // namespace lockstep
