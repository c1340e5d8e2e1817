// What the editor says of a level: its par, or the first thing that keeps it from being won.
#include <gtest/gtest.h>

#include "TextLevel.h"
#include "puzzle/Solvability.h"

namespace lockstep::test {
namespace {

// `par` and `reason` exclude each other: with a par the reason is left at its default and is not
// compared.
struct Case {
    const char* what;
    std::vector<std::string> black;
    std::vector<std::string> white;
    std::optional<int> par;
    Unsolvable reason;  // when there is no par
};

TEST(Solvability, ParOrTheFirstReasonInTheOrderAMakerMendsThem) {
    // In the detour case Black alone could reach End in two swipes, but White is stopped by the
    // wall at {0, 1}. Down, right, right, up brings both onto End at the same moment, so the par
    // is 4. With "S.E" over "E.S" a swipe to the right takes White off its board and one to the
    // left takes Black off, so no order of swipes wins. Cases that lack two things at once fix
    // which of them is named first.
    const Case cases[] = {
        {"one step right", {"S.E"}, {"S.E"}, 2, {}},
        {"a wall on the White board costs a detour", {"S.E", "..."}, {"S#E", "..."}, 4, {}},
        {"side by side with the goals", {"SE"}, {"SE"}, 1, {}},
        {"Black has no Start", {"..E"}, {"S.E"}, std::nullopt, Unsolvable::BlackNoStart},
        {"Black has no End", {"S.."}, {"S.E"}, std::nullopt, Unsolvable::BlackNoEnd},
        {"White has no Start", {"S.E"}, {"..E"}, std::nullopt, Unsolvable::WhiteNoStart},
        {"White has no End", {"S.E"}, {"S.."}, std::nullopt, Unsolvable::WhiteNoEnd},
        {"Black's missing End comes before White's missing Start",
         {"S.."},
         {"..."},
         std::nullopt,
         Unsolvable::BlackNoEnd},
        {"an empty level lacks Black's Start first",
         {"___"},
         {"___"},
         std::nullopt,
         Unsolvable::BlackNoStart},
        {"the goals lie in opposite ways", {"S.E"}, {"E.S"}, std::nullopt, Unsolvable::NoWin},
        {"a gap swallows the White piece", {"S.E"}, {"S_E"}, std::nullopt, Unsolvable::NoWin},
    };
    for (const Case& c : cases) {
        const Solvability found = CheckSolvability(*MakeLevel(c.black, c.white));
        EXPECT_EQ(found.Par, c.par) << c.what;
        // Reason means something only when there is no par, so it is left unchecked for levels
        // that can be won.
        if (!c.par) {
            EXPECT_EQ(found.Reason, c.reason) << c.what;
        }
    }
}

TEST(Solvability, AGridWithAnUnfilledPositionCannotBeWon) {
    // The complete level can be won in two swipes, so the hole made below is the only thing that
    // can change the answer.
    LevelRef level = MakeLevel({"S.E"}, {"S.E"});
    LevelData holed;
    holed.Row = 1;
    holed.Col = 3;
    // Copies the cells of both boards except the middle one on White. Start and End are still
    // present on each board, so none of the more specific reasons applies and the answer must be
    // NoWin.
    for (MapType map : BothMaps)
        for (int col = 0; col < 3; ++col)
            if (map == MapType::Black || col != 1)
                holed.AddMapCell(map, level->GetFormationCell(map, 0, col));
    const Solvability found = CheckSolvability(holed);
    EXPECT_FALSE(found.Par);
    EXPECT_EQ(found.Reason, Unsolvable::NoWin);
}

// MissingStart looks at Starts alone. In the second case Black has no End, which CheckSolvability
// would report first, but here the answer is White's missing Start.
TEST(Solvability, MissingStartNamesTheFirstMapWithoutOneWhateverLacksAnEnd) {
    struct StartCase {
        const char* what;
        std::vector<std::string> black;
        std::vector<std::string> white;
        std::optional<Unsolvable> missing;
    };
    const StartCase cases[] = {
        {"both Starts, no Ends", {"S.."}, {"S.."}, std::nullopt},
        {"Black lacks its End, White its Start", {"S.."}, {"..E"}, Unsolvable::WhiteNoStart},
        {"both lack a Start", {"..E"}, {"..E"}, Unsolvable::BlackNoStart},
    };
    for (const StartCase& c : cases)
        EXPECT_EQ(MissingStart(*MakeLevel(c.black, c.white)), c.missing) << c.what;
}

}  // namespace
}  // namespace lockstep::test
