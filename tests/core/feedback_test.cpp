// What the boards say at the end of an attempt: the reason of a failure on the seam between them,
// and a win's light on both pieces and goals, gone when the level is built again.
#include "Play.h"
#include "game/core/LanguageManager.h"
#include "game/core/UIManager.h"
#include "game/ui/UIGame.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Label.h"

namespace lockstep::test {
namespace {

using D = MoveDirection;
using L = LanguageManager;

struct Feedback : GameFixture {
    Node& Screen() { return Managers::Instance()->UIManager->Game->Owner(); }
    const Node* Note() { return Screen().FindDescendant("FailNote"); }
    // Gives an empty string both when no note was ever made and when it is hidden, so tests need
    // not know which of the two happened.
    std::string NoteText() {
        const Node* note = Note();
        if (!note || !note->ActiveSelf()) return "";
        return note->FindDescendant("Text")->Get<Label>()->GetText();
    }
    // Collects the active rings among the screen's direct children, in child order. The win test
    // relies on that order, the black goal's ring before the white one's.
    std::vector<Node*> Rings() {
        std::vector<Node*> rings;
        for (const auto& child : Screen().Children())
            if (child->Name() == "WinRing" && child->ActiveSelf()) rings.push_back(child.get());
        return rings;
    }
};

// One failing swipe: the two boards, the direction given to both pieces, and the id of the text
// the note must show.
struct FailureCase {
    const char* what;
    std::vector<std::string> black, white;
    D swipe;
    int text;
};

struct FailureTable : Feedback, ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailureTable, TheNoteNamesTheBoardAndWhy) {
    const FailureCase& c = GetParam();
    Build(MakeLevel(c.black, c.white));
    ASSERT_EQ(PlaySwipe(*this, c.swipe, 10).State, GameState::GameOver);
    // Compared through the language manager rather than with fixed words, so the test holds in
    // whichever language is active.
    EXPECT_EQ(NoteText(), Managers::Instance()->LanguageManager->GetText(c.text));
    // Gone with the restart, before the player can move again.
    Seconds(GameManager::FollowUpDelay + 0.6);
    ASSERT_EQ(Game().GameState, GameState::Gaming);
    EXPECT_EQ(NoteText(), "");
}

// Each row lets one piece fail while the other stays in play, which settles the board to be named.
// In the first, a swipe left takes black from column 0 off the board while white goes from 1 to 0.
// In the carried case white steps onto the road in column 1, which takes it on into the gap in
// column 2. In "black_alone" both pieces reach column 1, but only black's goal is there.
INSTANTIATE_TEST_SUITE_P(
    Table, FailureTable,
    ::testing::Values(
        FailureCase{"black_off_the_edge", {"S.E"}, {".SE"}, D::Left, L::Fail_Off_Black},
        FailureCase{"white_off_the_edge", {".SE"}, {"S.E"}, D::Left, L::Fail_Off_White},
        FailureCase{"black_into_a_gap", {"_S.E"}, {".S.E"}, D::Left, L::Fail_Gap_Black},
        FailureCase{"white_into_a_gap", {".S.E"}, {"_S.E"}, D::Left, L::Fail_Gap_White},
        FailureCase{"white_carried_into_a_gap", {"S..E"}, {"S>_E"}, D::Right, L::Fail_Gap_White},
        FailureCase{"black_alone", {"SE."}, {"S.E"}, D::Right, L::Fail_Alone_Black},
        FailureCase{"white_alone", {"S.E"}, {"SE."}, D::Right, L::Fail_Alone_White}),
    [](const auto& row) { return std::string(row.param.what); });

TEST_F(Feedback, AWinLightsBothGoalsAndPiecesAndLeavesThemAsTheyWere) {
    Build(MakeLevel({"SE"}, {"SE"}));
    ASSERT_EQ(PlaySwipe(*this, D::Right, 10).State, GameState::GameWin);
    const auto rings = Rings();
    ASSERT_EQ(rings.size(), 2u);
    // Each ring must lie on its own goal and share its colour; the red channel is enough to tell a
    // mix-up where the two goals differ in red.
    for (auto [ring, goal] : {std::pair{rings[0], Map().BlackDes}, {rings[1], Map().WhiteDes}}) {
        EXPECT_EQ(ring->WorldPosition(), goal->WorldPosition());
        EXPECT_EQ(ring->Get<Image>()->Tint.r, goal->Get<Image>()->Tint.r);
    }
    // A few frames in, the pulse is under way and the piece is larger than its normal size.
    Frames(6);
    EXPECT_GT(Map().BlackHero->Owner().LocalScale.x, 1.0f);
    // Over before the curtain comes down, 0.5 s after the win.
    Seconds(0.4);
    // Compared exactly: a scale left slightly off would carry over, since the pieces are reused by
    // later builds.
    for (Hero* hero : {Map().BlackHero, Map().WhiteHero})
        EXPECT_EQ(hero->Owner().LocalScale.x, 1.0f);
    // The rings have faded out but may still be active; it is StartCount below that takes them off
    // the screen.
    for (Node* ring : rings) EXPECT_EQ(ring->Get<Image>()->Tint.a, 0.0f);
    Game().StartCount();
    EXPECT_TRUE(Rings().empty());
    EXPECT_EQ(NoteText(), "");
}

}  // namespace
}  // namespace lockstep::test
