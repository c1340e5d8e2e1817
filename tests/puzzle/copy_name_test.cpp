/*
 * Checks that CopyName appends a space and the first free number from 2 upward, shortening the
 * name so that the result stays within 24 characters. Each case's result is also passed to
 * IsValidLevelName, tying the two rules together.
 */
#include "puzzle/CopyName.h"

#include <gtest/gtest.h>

#include "puzzle/LevelRecord.h"

namespace lockstep {
namespace {

TEST(CopyName, NumbersTheCopyAndKeepsItWithinTheNameRule) {
    const std::string long24 = "abcdefghijklmnopqrstuvwx";
    // 24 characters of three bytes each: cut by characters, never inside one.
    std::string chinese;
    for (int i = 0; i < 24; ++i) chinese += "关";
    std::string chinese22;
    for (int i = 0; i < 22; ++i) chinese22 += "关";
    // The suffix \" 2\" leaves room for 22 characters of the name. In the last case 2 to 9 are
    // taken, so \" 10\" needs three characters and the name is cut to 21.
    const struct {
        std::string name;
        std::vector<std::string> taken;
        std::string copy;
    } cases[] = {
        {"maze", {"maze"}, "maze 2"},
        {"maze", {"maze", "maze 2", "maze 3"}, "maze 4"},
        {long24, {long24}, "abcdefghijklmnopqrstuv 2"},
        {chinese, {chinese}, chinese22 + " 2"},
        {"abcdefghijklmnopqrstuv",
         {"abcdefghijklmnopqrstuv 2", "abcdefghijklmnopqrstuv 3", "abcdefghijklmnopqrstuv 4",
          "abcdefghijklmnopqrstuv 5", "abcdefghijklmnopqrstuv 6", "abcdefghijklmnopqrstuv 7",
          "abcdefghijklmnopqrstuv 8", "abcdefghijklmnopqrstuv 9"},
         "abcdefghijklmnopqrstu 10"},
    };
    for (const auto& c : cases) {
        const std::string copy = CopyName(c.name, c.taken);
        EXPECT_EQ(copy, c.copy) << c.name;
        EXPECT_TRUE(IsValidLevelName(copy)) << copy;
    }
}

}  // namespace
}  // namespace lockstep
