// The music, the effects and the settings screen on the real game scene with the device's stores
// on disk: what is heard at start, what a slider changes at once, and what a restart keeps.
#include <optional>
#include <string>

#include "game/core/AudioManager.h"
#include "game/core/Const.h"
#include "game/levels/UIHome.h"
#include "game/ui/UISetting.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Slider.h"
#include "ui/DeviceRun.h"

namespace lockstep::test {
namespace {

// Members are destroyed in reverse order, so the run ends before the folder it stores its data in.
// SetUp launches the first run, and a test that launches again gets a new trace while the stored
// data stays.
struct Settings : ::testing::Test {
    TempFolder data;
    std::optional<DeviceRun> run;

    void SetUp() override { Launch(); }
    // Every test also fails on an error event in the run that is current at its end, so a test
    // need not check for errors itself.
    void TearDown() override { EXPECT_TRUE(run->Events("error").empty()) << run->trace.str(); }
    // Ends the run there is and starts another on the same data folder.
    void Launch(const std::string& version = "0.1.0") {
        run.reset();
        run.emplace(data.path, version);
        // The home screen has to be up, because Open taps a button on it.
        run->Ui().Home->Show();
    }
    UISetting& Screen() { return *run->Ui().Setting; }
    AudioManager& Audio() { return *Managers::Instance()->AudioManager; }
    // Opens the settings screen as a player does, from the home screen's button.
    void Open() { run->Tap("UIHome/SettingButton"); }
    // A press on the slider's bar where it stands for `value`; the frame it was felt in.
    int64_t Press(Slider& slider, float value) {
        const Rect bar = slider.Owner().WorldRect();
        // Measured from the bar's left end: on a bar 400 wide centred at 0, a value of 0.25 lies
        // at -200 + 100 = -100.
        const float x = bar.center.x - bar.size.x / 2 + value * bar.size.x;
        run->engine.GetInput().PointerDown({x, bar.center.y});
        run->Frames(1);
        // Read before the release, as the next frame would move the count past the one that felt
        // the press.
        const int64_t felt = run->engine.GetClock().Frame();
        run->engine.GetInput().PointerUp({x, bar.center.y});
        run->Frames(1);
        return felt;
    }
    nlohmann::json LastOf(const std::string& ev) {
        const auto events = run->Events(ev);
        // With no such event the result is a null value, whose fields compare unequal to what a
        // test expects, so the check fails instead of reading past the end of the list.
        return events.empty() ? nlohmann::json() : events.back();
    }
};

TEST_F(Settings, AFirstRunHearsAndShowsBothVolumesAtFull) {
    const auto music = run->Events("music");
    // Exactly one music event: the music is started once, at its final volume, with no correction
    // after it.
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0]["f"], 0);
    EXPECT_EQ(music[0]["volume"], 1.0);
    EXPECT_EQ(music[0]["playing"], true);
    EXPECT_EQ(Screen().MusicSlider->Value(), 1.0f);
    EXPECT_EQ(Screen().SoundSlider->Value(), 1.0f);
    EXPECT_EQ(Screen()._musicValue, 1.0f);
    EXPECT_EQ(Screen()._soundValue, 1.0f);
    EXPECT_EQ(Screen().MusicText->GetText(), "Music");
    EXPECT_EQ(Screen().SoundText->GetText(), "Sound");

    Open();
    // The tap that opens the screen makes the button sound itself, so its event shows the effect
    // volume in use.
    EXPECT_EQ(LastOf("sound")["name"], "UIButton");
    EXPECT_EQ(LastOf("sound")["volume"], 1.0);
}

TEST_F(Settings, AMovedSliderIsHeardAtOnceAndKeptAfterARestart) {
    Open();
    // 0.25 and 0.5 are exact in binary, so a float that has been through the slider and the store
    // can be compared for equality.
    const int64_t musicFelt = Press(*Screen().MusicSlider, 0.25f);
    EXPECT_EQ(LastOf("music")["f"], musicFelt);
    EXPECT_EQ(LastOf("music")["volume"], 0.25);
    EXPECT_EQ(LastOf("music")["playing"], true);
    Press(*Screen().SoundSlider, 0.5f);
    EXPECT_EQ(Audio().SoundVolume(), 0.5f);
    // Moving the effects slider is checked through the manager; the next button sound then shows
    // the volume as it is heard.
    run->Tap(Screen().CloseButton->Owner());
    EXPECT_EQ(LastOf("sound")["volume"], 0.5);

    Launch();
    const auto music = run->Events("music");
    // The new run logs a single music event, already at the kept volume, so the music does not
    // start at full and drop afterwards.
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0]["volume"], 0.25);
    EXPECT_EQ(music[0]["playing"], true);
    EXPECT_EQ(Screen().MusicSlider->Value(), 0.25f);
    EXPECT_EQ(Screen().SoundSlider->Value(), 0.5f);
    EXPECT_EQ(Screen()._musicValue, 0.25f);
    Open();
    EXPECT_EQ(LastOf("sound")["volume"], 0.5);
}

TEST_F(Settings, ZeroEffectVolumeSilencesTheButtonWhileTheMusicGoesOn) {
    Open();
    Press(*Screen().SoundSlider, 0.0f);
    // Confirms the press reached the very end of the bar, without which the silence below would
    // prove nothing.
    ASSERT_EQ(Screen().SoundSlider->Value(), 0.0f);
    run->Tap(Screen().CloseButton->Owner());
    EXPECT_EQ(LastOf("sound")["name"], "UIButton");
    // The button still logs its sound; silence here means a volume of zero, not a missing event.
    EXPECT_EQ(LastOf("sound")["volume"], 0.0);
    EXPECT_TRUE(run->engine.Audio().MusicPlaying());
    EXPECT_EQ(run->engine.Audio().MusicVolume(), 1.0f);
    EXPECT_EQ(run->Events("music").size(), 1u);
}

TEST_F(Settings, TheVersionLabelReadsACapitalVASpaceAndTheVersion) {
    for (const char* version : {"1.2.0", "0.1.0"}) {
        Launch(version);
        EXPECT_EQ(Screen().VersionText->GetText(), std::string("V ") + version);
    }
}

TEST_F(Settings, TheHomeButtonOpensItOverTheHomeScreenAndCloseOnlyHidesIt) {
    EXPECT_FALSE(DeviceRun::Shown(Screen()));
    Open();
    EXPECT_TRUE(DeviceRun::Shown(Screen()));
    EXPECT_TRUE(DeviceRun::Shown(*run->Ui().Home));
    // The home screen's buttons lie beneath it and hear nothing.
    const size_t sounds = run->Events("sound").size();
    run->Tap("UIHome/EditorLevelButton");
    EXPECT_EQ(run->Events("sound").size(), sounds);

    run->Tap(Screen().CloseButton->Owner());
    EXPECT_FALSE(DeviceRun::Shown(Screen()));
    EXPECT_EQ(run->Events("sound").size(), sounds + 1);
    EXPECT_EQ(LastOf("screen")["name"], "UISetting");
    EXPECT_EQ(LastOf("screen")["shown"], false);
    EXPECT_TRUE(DeviceRun::Shown(*run->Ui().Home));
    EXPECT_EQ(run->Events("music").size(), 1u);

    // Escape closes it too, and only while it is shown.
    Open();
    run->engine.GetInput().Key("Escape");
    run->Frames(1);
    EXPECT_FALSE(DeviceRun::Shown(Screen()));
    // Three more than the count taken above: the tap on the close button, the second opening and
    // this Escape.
    EXPECT_EQ(run->Events("sound").size(), sounds + 3);
    run->engine.GetInput().Key("Escape");
    run->Frames(1);
    EXPECT_EQ(run->Events("sound").size(), sounds + 3);
}

TEST_F(Settings, StoredVolumesOutsideTheRangeAreHeardAtTheNearestEnd) {
    // Written straight to the preferences, since a slider could not produce such values; the next
    // launch then reads 5 as 1 and -1 as 0.
    run->device.Prefs.SetFloat(Const::Music, 5.0f);
    run->device.Prefs.SetFloat(Const::Sound, -1.0f);
    Launch();
    EXPECT_EQ(LastOf("music")["volume"], 1.0);
    EXPECT_EQ(Audio().SoundVolume(), 0.0f);
    EXPECT_EQ(Screen().MusicSlider->Value(), 1.0f);
    EXPECT_EQ(Screen().SoundSlider->Value(), 0.0f);
}

TEST_F(Settings, AnUnknownEffectPlaysNothingAndTwoInOneFrameBothPlay) {
    Audio().PlaySound("NoSuchSound");
    Audio().PlaySound(Const::MoveSound);
    Audio().PlaySound(Const::MoveSound);
    const auto sounds = run->Events("sound");
    // Two events for three calls, so the unknown name logged none. No frame runs between the
    // calls, which is why both carry the same frame number.
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0]["name"], "Move");
    EXPECT_EQ(sounds[1]["f"], sounds[0]["f"]);
}

}  // namespace
}  // namespace lockstep::test
