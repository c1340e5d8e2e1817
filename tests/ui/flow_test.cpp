// The play loop's timing, measured from the motion that decides, and the screens around it.
#include "core/Fixture.h"
#include "game/core/UIManager.h"
#include "game/levels/UIHome.h"
#include "game/ui/UICommonTips.h"
#include "game/ui/UIGame.h"
#include "game/ui/UILoading.h"
#include "game/ui/UISplash.h"
#include "platform/scene/ScreenGroup.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Label.h"

namespace lockstep::test {
namespace {

// Plays small levels to their end and measures how long after the deciding motion the curtain, the
// new state and the next map come, then checks swipes, leaving and the splash. Decide gives the
// moment of the outcome, and When searches the trace from that moment on. When sees only what has
// already happened, so a test has to let enough time pass between the two.
struct Flow : GameFixture {
    UIManager& Ui() { return *Managers::Instance()->UIManager; }
    bool Shown(UIScreen& screen) { return screen.ScreenGroup->BlocksPointers; }
    // Seconds after `from` at which the first event `ev` came whose `key` is `value`.
    double When(const std::string& ev, double from, const std::string& key = "",
                const std::string& value = "") {
        // The small tolerance lets an event traced at the very moment of `from` count in spite of
        // rounding. An empty key accepts the first event of that name.
        for (const auto& e : Events(ev))
            if (e["t"].get<double>() >= from - 1e-9 && (key.empty() || e[key] == value))
                return e["t"].get<double>() - from;
        // No such event. The delays expected by the callers are positive, so -1 fails their
        // checks.
        return -1;
    }
    std::vector<std::string> Sounds() {
        std::vector<std::string> names;
        for (const auto& e : Events("sound")) names.push_back(e["name"]);
        return names;
    }
    // Plays one swipe to its outcome and gives the game time at which the deciding motion ended.
    double Decide(MoveDirection direction) {
        // Frames run until the state is no longer Gaming, so the result is exact to a frame. A
        // swipe that neither wins nor loses would keep the loop going forever, so the level must
        // be decided by this one direction.
        Game().HeroMove(direction);
        while (Game().GameState == GameState::Gaming) Frames(1);
        return Now();
    }
};

TEST_F(Flow, AFailureRestartsTheLevelUnderAShortCurtain) {
    Build(MakeLevel({"S.E"}, {"S.E"}));
    Ui().Game->SetActive(true);
    // The level has a single row, so a swipe up finds no cell and loses.
    const double t = Decide(MoveDirection::Up);
    EXPECT_EQ(Sounds().back(), "Dead");
    Seconds(1.0);
    // The failure rests for 0.5 s, then the curtain takes 0.2 s to turn black and 0.2 s to clear:
    // 0.5, 0.7 and 0.9. The level must be playable again at 0.7, when nothing of the reset can be
    // seen.
    EXPECT_NEAR(When("curtain", t, "phase", "cover"), 0.5, 1e-3);
    EXPECT_NEAR(When("state", t, "value", "Gaming"), 0.7,
                1e-3);  // Gaming again, under the black curtain
    EXPECT_NEAR(When("curtain", t, "phase", "black"), 0.7, 1e-3);
    EXPECT_NEAR(When("curtain", t, "phase", "clear"), 0.9, 1e-3);
    EXPECT_EQ(Game().GameState, GameState::Gaming);
    // The restart has to put back both the piece's place and its picture.
    EXPECT_EQ(Map().BlackHero->CurBlock, Map().BlackStart);
    EXPECT_EQ(Map().BlackHero->_image->Sprite, "Hero");
}

TEST_F(Flow, AWinLeadsToTheNextLevelUnderTheCurtain) {
    // Five levels, with the third one played as number 3, so the win must lead to number 4 and the
    // label "4/5".
    for (int i = 0; i < 5; ++i) Player().LevelDatas.push_back(MakeLevel({"SE"}, {"SE"}));
    Build(Player().LevelDatas[2], 3);
    const double t = Decide(MoveDirection::Right);
    EXPECT_EQ(Game().GameState, GameState::GameWin);
    EXPECT_EQ(Sounds().back(), "Win");
    Seconds(1.5);
    // The same 0.5 s rest as after a failure, but each half of the curtain takes 0.4 s: black at
    // 0.9, when the next map is built, and clear at 1.3.
    EXPECT_NEAR(When("curtain", t, "phase", "cover"), 0.5, 1e-3);
    const auto maps = Events("map");
    EXPECT_NEAR(maps.back()["t"].get<double>() - t, 0.9, 1e-3);
    EXPECT_EQ(maps.back()["label"], "4/5");
    EXPECT_NEAR(When("curtain", t, "phase", "clear"), 1.3, 1e-3);
    EXPECT_EQ(Game().GameState, GameState::Gaming);
    EXPECT_EQ(Player().UnlockLevelId, 4);
}

TEST_F(Flow, TheLastLevelEndsWithTheClosingDialogAndNoSound) {
    Player().LevelDatas.push_back(MakeLevel({"SE"}, {"SE"}));  // a single-level catalogue
    Build(Player().LevelDatas[0], 1);
    Decide(MoveDirection::Right);
    Frames(60);
    // The move itself may or may not have been heard, but nothing may come after it. The empty
    // check also keeps back() off an empty list.
    EXPECT_TRUE(Sounds().empty() || Sounds().back() == "Move");
    const auto dialogs = Events("dialog");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]["close"], false);
    // The dialog has no close button, and its Button2 leads back to the home screen.
    Ui().CommonTips->Button2->Click();
    EXPECT_EQ(Game().GameState, GameState::Ready);
    EXPECT_TRUE(Shown(*Ui().Home));
    EXPECT_FALSE(Shown(*Ui().Game));
}

struct SwipeCase {
    float dx, dy;
    MoveDirection expected;
};

// The larger distance decides: (31, -30) is Right because 31 is more than 30. At (30, -30) neither
// is larger, so the vertical wins and the negative dy gives Down. No distance at all also counts
// as Down, so every drag gives a move.
TEST_F(Flow, ASwipeGivesOneDirectionEqualMagnitudesVertical) {
    const SwipeCase cases[] = {
        {31, -30, MoveDirection::Right}, {-31, 30, MoveDirection::Left},
        {30, -30, MoveDirection::Down},  {-30, 30, MoveDirection::Up},
        {0, 0, MoveDirection::Down},     {0, 1000, MoveDirection::Up},
    };
    Build(MakeLevel({"S...", "....", "....", "...E"}, {"S...", "....", "....", "...E"}));
    UIGame& screen = *Ui().Game;
    for (const auto& c : cases) {
        // No frame runs between the cases, so the moves stay queued. Clearing first leaves just
        // the one move of this swipe to look at.
        Map().BlackHero->ClearMoveQueue();
        screen.OnPointer({PointerKind::DragBegin, {10, 10}, {}});
        screen.OnPointer({PointerKind::DragEnd, {10 + c.dx, 10 + c.dy}, {}});
        ASSERT_EQ(Map().BlackHero->_moveQueue.size(), 1u);
        EXPECT_EQ(Map().BlackHero->_moveQueue.front(), c.expected) << c.dx << " " << c.dy;
    }
}

struct LeaveCase {
    const char* button;
    GameModel model;
    bool leaves;
};

TEST_F(Flow, LeavingAsksFirstAndOnlyOkLeaves) {
    const LeaveCase cases[] = {
        {"Button1", GameModel::Normal, false},
        {"CloseButton", GameModel::Normal, false},
        {"Button2", GameModel::Normal, true},
        {"Button2", GameModel::Test, true},
    };
    for (const auto& c : cases) {
        Game().SetGameModel(c.model);
        Build(MakeLevel({"S.E"}, {"S.E"}));
        Ui().Game->SetActive(true);
        Ui().Game->BackButton->Click();
        UICommonTips& tips = *Ui().CommonTips;
        ASSERT_TRUE(tips.IsShown());
        // Any name other than the first two falls to the close button, so a new case has to spell
        // its button exactly.
        Button* button = std::string(c.button) == "Button1"   ? tips.Button1
                         : std::string(c.button) == "Button2" ? tips.Button2
                                                              : tips.CloseButton;
        button->Click();
        Seconds(1.0);
        EXPECT_FALSE(tips.IsShown());
        EXPECT_EQ(Shown(*Ui().Game), !c.leaves) << c.button;
        // Staying must leave the level playable and not merely visible, while leaving must end in
        // Ready for both game models.
        EXPECT_EQ(Game().GameState, c.leaves ? GameState::Ready : GameState::Gaming) << c.button;
    }
}

TEST_F(Flow, TheSplashStaysTwoSecondsAndUntilTheDataIsIn) {
    struct Case {
        double dataAt;  // < 0: never
        double hiddenAt;
    };
    // With the data in at 0.8 s the two seconds decide, with the data in at 5 s the data decides,
    // and without data the splash stays.
    for (const Case c : {Case{0.8, 2.0}, Case{5.0, 5.0}, Case{-1, -1}}) {
        UISplash& splash = *Ui().UISplash;
        // All cases share one splash, so what an earlier one set would let the next one hide too
        // soon.
        splash._selfCanHide = splash._canHide = false;
        const double start = Now();
        splash.Show();
        double hidden = -1;
        while (Now() - start < 6.0) {
            // HideSplash is called on the frame that falls on dataAt, within 1e-6. A new case
            // needs a time that the frame clock really reaches, or the call never comes.
            if (c.dataAt >= 0 && std::abs(Now() - start - c.dataAt) < 1e-6) splash.HideSplash();
            Frames(1);
            // Keeps only the first frame on which the splash is gone. The frame length makes this
            // slightly late, which the 0.02 tolerance below allows for.
            if (hidden < 0 && !Shown(splash)) hidden = Now() - start;
        }
        if (c.hiddenAt < 0) {
            EXPECT_TRUE(Shown(splash));
        } else {
            EXPECT_NEAR(hidden, c.hiddenAt, 0.02) << c.dataAt;
            EXPECT_TRUE(Shown(*Ui().Home));
            EXPECT_EQ(Game().GameState, GameState::Ready);
        }
        // The case without data leaves the splash up, so it is put away by hand.
        splash.SetActive(false);
    }
}

}  // namespace
}  // namespace lockstep::test
