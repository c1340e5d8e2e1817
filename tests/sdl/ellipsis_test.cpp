// Cutting a line to a width with an ellipsis: whole code points, spaces before the mark dropped.
#include <gtest/gtest.h>

#include "platform/sdl/Ellipsis.h"
#include "platform/sdl/Utf8.h"

namespace lockstep {
namespace {

// Every code point 10 pixels wide, the ellipsis included.
int Measure(const std::string& text) {
    return static_cast<int>(DecodeUtf8(text).size()) * 10;
}

TEST(Ellipsis, ALineIsCutOnlyWhenItIsTooWide) {
    struct Case {
        const char* text;
        int width;
        const char* shown;
    };
    const Case cases[] = {
        {"abcdef", 60, "abcdef"},
        {"abcdef", 1000, "abcdef"},
        {"abcdef", 59, "abcd…"},
        {"abcdef", 30, "ab…"},
        {"ab cdef", 40, "ab…"},  // "ab " and the mark would fit; the space goes
        {"关卡名字很长", 40, "关卡名…"},
        {"abc", 9, "…"},  // not even one letter fits
        {"", 10, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.width));
        EXPECT_EQ(CutWithEllipsis(c.text, c.width, Measure), c.shown);
    }
}

TEST(Ellipsis, AVeryLongNameTakesAFewMeasurementsOnly) {
    const std::string name(100000, 'x');
    int measured = 0;
    const auto counting = [&measured](const std::string& text) {
        ++measured;
        return Measure(text);
    };
    EXPECT_EQ(CutWithEllipsis(name, 50, counting), "xxxx…");
    EXPECT_LT(measured, 40);
}

}  // namespace
}  // namespace lockstep
