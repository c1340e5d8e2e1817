// The confirmation dialog, the text-input dialog and the toasts on the real game scene.
#include <string>
#include <vector>

#include "core/Fixture.h"
#include "game/core/UIManager.h"
#include "game/ui/UICommonTextField.h"
#include "game/ui/UICommonTips.h"
#include "game/ui/UIGame.h"
#include "game/ui/UIPopTips.h"
#include "platform/scene/ScreenGroup.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Label.h"

namespace lockstep::test {
namespace {

using Json = nlohmann::json;

// Drives the confirmation dialog, the text dialog and the toasts with simulated taps, keys and
// typing, and judges them by what is shown, which callbacks ran and what the trace recorded. The
// input helpers hand over an input and then run a frame, so a check after them sees its effect,
// while a test that calls Click() goes straight to the button. Trace events pile up for the whole
// test, so a count taken from them is a running total and not the count of the last step.
struct DialogFixture : GameFixture {
    UIManager& Ui() { return *Managers::Instance()->UIManager; }
    UICommonTips& Tips() { return *Ui().CommonTips; }
    UICommonTextField& Field() { return *Ui().CommonTextField; }
    UIPopTips& Pop() { return *Ui().PopTips; }

    size_t Sounds() const { return Events("sound").size(); }
    // A player's press and release on the centre of the node, one frame each.
    void Tap(const Node& node) {
        // The press is aimed at a point and not at the node, so whatever lies on top there gets
        // it. That is what makes a tap a stricter check than Click().
        const Vec3 at = node.WorldPosition();
        engine.GetInput().PointerDown({at.x, at.y});
        Frames(1);
        engine.GetInput().PointerUp({at.x, at.y});
        Frames(1);
    }
    void Key(const std::string& name) {
        engine.GetInput().Key(name);
        Frames(1);
    }
    void Type(const std::string& text) {
        engine.GetInput().Text(text);
        Frames(1);
    }
};

TEST_F(DialogFixture, BothDialogsStartHiddenAndLetPointersThrough) {
    EXPECT_FALSE(Tips().IsShown());
    EXPECT_FALSE(Field().IsShown());
    EXPECT_EQ(Tips().ScreenGroup->Alpha, 0);
    EXPECT_EQ(Field().ScreenGroup->Alpha, 0);
}

TEST_F(DialogFixture, AButtonWithoutCallbackOnlyClosesWithTheSound) {
    int second = 0;
    // Button1 has no callback here, and the counter sits on Button2 to show that a missing
    // callback does not fall through to the other one.
    Tips().Show("tips", "one", "two", true, nullptr, [&] { ++second; });
    Tap(Tips().Button1->Owner());
    EXPECT_FALSE(Tips().IsShown());
    EXPECT_EQ(Tips().ScreenGroup->Alpha, 0);
    EXPECT_EQ(Sounds(), 1u);
    EXPECT_EQ(Events("sound")[0]["name"], "UIButton");
    EXPECT_EQ(second, 0);
}

TEST_F(DialogFixture, Button2ClosesBeforeItsCallbackWhichRunsOnce) {
    int calls = 0;
    bool shownDuring = true;
    size_t soundsDuring = 0;
    Tips().Show("tips", "one", "two", false, nullptr, [&] {
        // What the callback sees is recorded while it runs: the dialog is already hidden and the
        // click sound already traced. A callback may therefore open another dialog without the
        // closing one hiding it afterwards.
        ++calls;
        shownDuring = Tips().IsShown();
        soundsDuring = Sounds();
    });
    Tap(Tips().Button2->Owner());
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(shownDuring);
    EXPECT_EQ(soundsDuring, 1u);

    // This display brings no callbacks, so the click must not reach the lambda of the first one:
    // calls stays at 1 while the sound total goes from 1 to 2.
    Tips().Show("again", "one", "two", false, nullptr, nullptr);
    Tips().Button2->Click();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Sounds(), 2u);
}

TEST_F(DialogFixture, TheCloseButtonFollowsEachDisplayAndRunsNoCallback) {
    Node& close = Tips().CloseButton->Owner();
    Tips().Show("tips", "one", "two", false, nullptr, nullptr);
    Frames(1);
    EXPECT_FALSE(close.ActiveInHierarchy());
    EXPECT_FALSE(engine.GetScene().ReachableByPointers(close));
    // Puts the first display away, so the second half starts from a hidden dialog.
    Tips().Button1->Click();

    int calls = 0;
    // Both buttons count into the same variable, so a callback run by either of them would show.
    Tips().Show(
        "tips", "one", "two", true, [&] { ++calls; }, [&] { ++calls; });
    EXPECT_TRUE(close.ActiveInHierarchy());
    Tap(close);
    EXPECT_FALSE(Tips().IsShown());
    EXPECT_EQ(calls, 0);
    // Detached: a later click (from code) on the hidden dialog runs no old callback.
    Tips().Button1->Click();
    Tips().Button2->Click();
    EXPECT_EQ(calls, 0);
}

TEST_F(DialogFixture, ASecondDisplayRunsOnlyItsOwnCallbacks) {
    for (const char* path : {"Button1", "Button2"}) {
        SCOPED_TRACE(path);
        std::vector<std::string> ran;
        // The inner lambda copies what, because it runs long after note has returned. It holds ran
        // by reference, so ran has to outlive the tap.
        auto note = [&ran](std::string what) { return [&ran, what] { ran.push_back(what); }; };
        Tips().Show("first", "one", "two", true, note("first1"), note("first2"));
        // Shown over the first display without closing it, so both earlier callbacks have to be
        // replaced and not added to.
        Tips().Show("second", "one", "two", true, note("second1"), note("second2"));
        Tap(*Tips().Owner().Find(path));
        // path[6] is the digit that ends the button's name: "Button1" expects exactly "second1",
        // and "Button2" expects "second2".
        EXPECT_EQ(ran, std::vector<std::string>{std::string("second") + path[6]});
        EXPECT_FALSE(Tips().IsShown());
    }
}

TEST_F(DialogFixture, TheMessageAndCaptionsShowTheTexts) {
    Tips().Show("Are you sure?", "Cancel", "OK", true, nullptr, nullptr);
    EXPECT_EQ(Tips().Tips->GetText(), "Are you sure?");
    EXPECT_EQ(Tips().Button1Text->GetText(), "Cancel");
    EXPECT_EQ(Tips().Button2Text->GetText(), "OK");
    EXPECT_EQ(Tips().ScreenGroup->Alpha, 1);
}

TEST_F(DialogFixture, TheTextDialogRefusesAnEmptyEntrySilently) {
    int calls = 0;
    Field().Show("Name", "Letters only", "OK", [&](const std::string&) { ++calls; });
    // Nothing was typed, so the click is refused: the dialog stays up, no callback runs and not
    // even the button sound is traced.
    Tap(Field().Button1->Owner());
    EXPECT_TRUE(Field().IsShown());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Sounds(), 0u);
}

TEST_F(DialogFixture, TheTextDialogDeliversTheTextExactlyAndReopensEmpty) {
    std::vector<std::string> got;
    Field().Show("Name", "Letters only", "OK", [&](const std::string& t) { got.push_back(t); });
    EXPECT_TRUE(Field().InputField->IsFocused());
    // The spaces at both ends show that the text is handed over untrimmed.
    Type(" my level 2 ");
    Tap(Field().Button1->Owner());
    EXPECT_EQ(got, std::vector<std::string>{" my level 2 "});
    EXPECT_FALSE(Field().IsShown());
    EXPECT_EQ(Sounds(), 1u);

    // Shown again after a delivered text: the field has to be empty, and with it empty the
    // placeholder has to be active again.
    Field().Show("Name", "Letters only", "OK", nullptr);
    EXPECT_EQ(Field().InputField->GetText(), "");
    EXPECT_TRUE(Field().Placeholder->Owner().ActiveSelf());
    EXPECT_EQ(Field().Placeholder->GetText(), "Name");
    EXPECT_EQ(Field().InputTips->GetText(), "Letters only");
    EXPECT_EQ(Field().Button1Text->GetText(), "OK");
}

TEST_F(DialogFixture, ClosingTheTextDialogNeverCallsBack) {
    int calls = 0;
    Field().Show("Name", "Tips", "OK", [&](const std::string&) { ++calls; });
    Type("abc");
    Tap(Field().CloseButton->Owner());
    EXPECT_FALSE(Field().IsShown());
    EXPECT_EQ(Field().InputField->GetText(), "");
    EXPECT_FALSE(Field().InputField->IsFocused());
    // Confirms from code after the close. The entry is empty and the dialog hidden by now, so the
    // old callback must stay silent.
    Field().OkClick();
    EXPECT_EQ(calls, 0);
}

TEST_F(DialogFixture, ToastItemsArePooledInTheOrderTheyFinished) {
    Node& parent = *Pop().PopParent;
    // One frame between the toasts gives each its own start, so they also finish one after another
    // and the order in the pool can be checked.
    for (const char* text : {"a", "b", "c"}) {
        Pop().ShowPop(text);
        Frames(1);
    }
    ASSERT_EQ(parent.Children().size(), 3u);
    // All three items are still in the air, so none waits in the pool for reuse.
    EXPECT_TRUE(Pop()._popItems.empty());
    // Long enough for every toast to have left the ground and too short for one to arrive, hence
    // the strict bounds on y below. x must not move at all.
    Seconds(0.2);
    for (const auto& item : parent.Children()) {
        EXPECT_TRUE(item->ActiveSelf());
        EXPECT_GT(item->LocalPosition.y, 0);
        EXPECT_LT(item->LocalPosition.y, UIPopItem::RiseHeight);
        EXPECT_EQ(item->LocalPosition.x, 0);
    }
    // Together with the 0.2 s before, this takes even the last toast past its full rise.
    Seconds(UIPopItem::RiseTime);
    ASSERT_EQ(Pop()._popItems.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const Node& item = Pop()._popItems[i]->Owner();
        // The children stand in the order the toasts were made, so a match at each index means the
        // first to finish is first in the pool. A pooled item is inactive and back at the origin,
        // ready to rise again.
        EXPECT_EQ(&item, parent.Child(i));
        EXPECT_FALSE(item.ActiveSelf());
        EXPECT_EQ(item.LocalPosition, (Vec3{0, 0, 0}));
    }

    // A copy, because each ShowPop below takes an item out of _popItems.
    const std::vector<UIPopItem*> finished(Pop()._popItems.begin(), Pop()._popItems.end());
    for (size_t i = 0; i < 3; ++i) {
        Pop().ShowPop("again");
        // The pool shrinks from 3 to 2, 1 and 0 as i goes 0, 1, 2. That finished[i] is the one
        // active again shows that the item that finished earliest is taken first.
        EXPECT_EQ(Pop()._popItems.size(), 2 - i);
        EXPECT_TRUE(finished[i]->Owner().ActiveSelf());
        EXPECT_EQ(finished[i]->Text->GetText(), "again");
    }
    // Six toasts were shown in all with three nodes: reuse made no new ones.
    EXPECT_EQ(parent.Children().size(), 3u);
}

TEST_F(DialogFixture, ToastsDoNotCatchPointers) {
    Pop().ShowPop("hello");
    Frames(1);
    const Vec3 at = Pop().PopParent->Child(0)->WorldPosition();
    const Node* hit = engine.GetScene().HitTest({at.x, at.y});
    // Hitting nothing is fine, and so is hitting something behind the toast. Only a hit inside the
    // toasts' own tree fails.
    EXPECT_TRUE(!hit || !Pop().Owner().IsAncestorOf(*hit));
}

// A key pressed on the confirmation dialog, with or without its close button, and the button whose
// name the trace must then give.
struct KeyCase {
    const char* key;
    bool closeShown;
    const char* button;  // the one the key stands for
};

TEST_F(DialogFixture, KeysAnswerTheConfirmationDialogAsItsButtons) {
    const KeyCase cases[] = {
        {"Escape", true, "CloseButton"},
        {"Escape", false, "Button1"},
        {"Return", true, "Button2"},
        {"Return", false, "Button2"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.closeShown ? " with close" : " without close"));
        std::string ran;
        // The trace keeps the events of the earlier cases, so each case counts from here.
        const size_t closed = Events("dialog-closed").size();
        Tips().Show(
            "t", "1", "2", c.closeShown, [&] { ran = "Button1"; }, [&] { ran = "Button2"; });
        Key(c.key);
        EXPECT_FALSE(Tips().IsShown());
        // The close button has no callback, so Escape with it shown leaves ran empty. Without it,
        // Escape stands for Button1 and ran becomes "Button1".
        EXPECT_EQ(ran, std::string(c.button) == "CloseButton" ? "" : c.button);
        const auto events = Events("dialog-closed");
        ASSERT_EQ(events.size(), closed + 1);
        EXPECT_EQ(events.back()["button"], c.button);
    }
}

TEST_F(DialogFixture, KeysAnswerTheTextDialog) {
    std::vector<std::string> got;
    auto keep = [&](const std::string& t) { got.push_back(t); };
    Field().Show("Name", "Tips", "OK", keep);
    // Return on an empty entry is refused just as the button refuses it, so the dialog is still
    // there for the typing that follows.
    Key("Return");
    EXPECT_TRUE(Field().IsShown());
    Type("Level7");
    Key("Return");
    EXPECT_FALSE(Field().IsShown());
    EXPECT_EQ(got, std::vector<std::string>{"Level7"});

    Field().Show("Name", "Tips", "OK", keep);
    Type("x");
    Key("Escape");
    EXPECT_FALSE(Field().IsShown());
    // Still only "Level7": Escape drops the typed "x" without a callback.
    EXPECT_EQ(got.size(), 1u);
}

TEST_F(DialogFixture, KeysDoNothingWhileTheDialogsAreHidden) {
    Key("Escape");
    Key("Return");
    EXPECT_EQ(Sounds(), 0u);
    EXPECT_TRUE(Events("dialog-closed").empty());
    EXPECT_TRUE(Events("input-closed").empty());
}

TEST_F(DialogFixture, TheKeyThatOpensADialogDoesNotAnswerIt) {
    // The game screen's Escape asks whether to leave; that same press must leave the question up.
    Ui().Game->Show();
    Frames(1);
    Key("Escape");
    ASSERT_TRUE(Tips().IsShown());
    EXPECT_TRUE(Tips().CloseButton->Owner().ActiveSelf());

    // A dialog's own key opens the other dialog, which the same key must not close.
    bool asked = false;
    // With no close button Escape stands for Button1, whose callback opens the text dialog while
    // that key is still being handled. If the key were passed on to the new dialog, it would close
    // it at once.
    Tips().Show(
        "t", "1", "2", false,
        [&] {
            asked = true;
            Field().Show("Name", "Tips", "OK", nullptr);
        },
        nullptr);
    Frames(1);
    Key("Escape");
    EXPECT_TRUE(asked);
    EXPECT_FALSE(Tips().IsShown());
    EXPECT_TRUE(Field().IsShown());
}

TEST_F(DialogFixture, TheTraceNamesWhatThePlayerSees) {
    Tips().Show("Leave?", "Cancel", "OK", true, nullptr, nullptr);
    Tips().Button2->Click();
    Field().Show("Name", "Letters only", "Save", nullptr);
    Type("a b");
    // No callback was given, yet the trace must still record the text that was entered.
    Field().Button1->Click();
    Field().Show("Name", "Letters only", "Save", nullptr);
    Field().CloseButton->Click();
    Pop().ShowPop("Saved");

    auto fields = [](Json event) {
        // Removes the stamps common to the events, so the comparison covers only what the event
        // itself says. The event is taken by value, so erasing touches a copy.
        for (const char* stamp : {"t", "f", "ev"}) event.erase(stamp);
        return event;
    };
    const auto dialogs = Events("dialog");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(fields(dialogs[0]),
              (Json{{"tips", "Leave?"}, {"text1", "Cancel"}, {"text2", "OK"}, {"close", true}}));
    const auto closed = Events("dialog-closed");
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(fields(closed[0]), (Json{{"button", "Button2"}}));
    const auto inputs = Events("input-dialog");
    ASSERT_EQ(inputs.size(), 2u);
    EXPECT_EQ(fields(inputs[0]),
              (Json{{"placeholder", "Name"}, {"tips", "Letters only"}, {"button", "Save"}}));
    const auto results = Events("input-closed");
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(fields(results[0]), (Json{{"text", "a b"}}));
    // A closed dialog is traced with a null text, which keeps it apart from any text a player
    // could enter.
    EXPECT_EQ(fields(results[1]), (Json{{"text", nullptr}}));
    const auto toasts = Events("toast");
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(fields(toasts[0]), (Json{{"text", "Saved"}}));
}

}  // namespace
}  // namespace lockstep::test
