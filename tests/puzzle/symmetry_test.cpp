/*
 * Checks how two levels are recognised as the same puzzle when one is mirrored, turned or has its
 * boards swapped. LikenessOf searches for the change that leads from its second level to its
 * first, Describe puts that change into words, and Transformed carries it out, so the first test
 * can check the search and the transformation against each other. The other tests cover pairs that
 * must not match and a level that matches itself in several ways.
 */
#include <gtest/gtest.h>

#include "TextLevel.h"
#include "puzzle/Symmetry.h"

namespace lockstep {
namespace {

using test::MakeLevel;
using Rows = std::vector<std::string>;

// No symmetry of its own, and a road of each direction that turns can tell apart.
const Rows Black = {"S>#", "._E"};
// White differs from Black, so swapping the boards gives a level that cannot pass for the
// original.
const Rows White = {"^.S", "E#_"};

TEST(Symmetry, EachTurnMirrorAndSwapIsFoundAndNamed) {
    const auto original = MakeLevel(Black, White);
    // A Likeness lists mirror, clockwise quarter turns and board swap, with the mirror applied
    // before the turn. Arrows change along with the cells: a quarter turn moves S from the top
    // left to the top right and makes '>' into 'v', while a mirror makes it '<'.
    const struct {
        Rows black;
        Rows white;
        Likeness how;
        const char* words;
    } cases[] = {
        {Black, White, {}, "same"},
        {{"#<S", "E_."}, {"S.^", "_#E"}, {true, 0, false}, "mirror"},
        {{".S", "_v", "E#"}, {"E>", "#.", "_S"}, {false, 1, false}, "turned a quarter"},
        {{"E_.", "#<S"}, {"_#E", "S.v"}, {false, 2, false}, "turned half"},
        {{"#E", "^_", "S."}, {"S_", ".#", "<E"}, {false, 3, false}, "turned three quarters"},
        {White, Black, {false, 0, true}, "boards swapped"},
        {{"E#", "_^", ".S"}, {"_S", "#.", "E>"}, {true, 1, false}, "mirror, turned a quarter"},
        {{"_#E", "S.v"}, {"E_.", "#<S"}, {false, 2, true}, "turned half, boards swapped"},
    };
    for (const auto& c : cases) {
        const auto level = MakeLevel(c.black, c.white);
        const auto found = LikenessOf(*level, *original);
        ASSERT_TRUE(found) << c.words;
        EXPECT_EQ(*found, c.how) << c.words;
        EXPECT_EQ(Describe(*found), c.words);
        // And the other way round: what Transformed makes is the level drawn above.
        EXPECT_EQ(LikenessOf(*Transformed(*original, c.how), *level), Likeness{}) << c.words;
    }
}

TEST(Symmetry, LevelsThatPlayDifferentlyAreNoDuplicates) {
    const auto original = MakeLevel(Black, White);
    // A null `what` marks the control, the one pair that must match; without it a search that
    // found nothing at all would pass.
    const struct {
        Rows black;
        Rows white;
        const char* what;
    } cases[] = {
        {{"S>#", "._."}, White, "one cell changed"},
        {{".S", "_>", "E#"}, {"E^", "#.", "_S"}, "turned without turning the roads"},
        {{"S>#", "._E"}, {"^.S", "E#_"}, nullptr},  // the control: the same level
        {{"S>", "._"}, {"^.", "E#"}, "smaller"},
    };
    for (const auto& c : cases) {
        const bool found = LikenessOf(*MakeLevel(c.black, c.white), *original).has_value();
        EXPECT_EQ(found, c.what == nullptr) << (c.what ? c.what : "same");
    }
}

TEST(Symmetry, ASymmetricLevelIsNamedByItsSimplestLikeness) {
    // With equal boards, this level also matches itself after a board swap, and after a mirror
    // with three quarter turns. The plain likeness must win over these, or an exact copy would be
    // described as a changed one.
    const Rows plain = {"S.", ".E"};
    EXPECT_EQ(LikenessOf(*MakeLevel(plain, plain), *MakeLevel(plain, plain)), Likeness{});
}

}  // namespace
}  // namespace lockstep
