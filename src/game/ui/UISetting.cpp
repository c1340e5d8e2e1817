/*
 * Ties the settings widgets to the player's stored data, the audio volumes and the language.
 * OnCreate finds the parts and subscribes to them; OnStart then puts the stored values on the
 * widgets, relying on those listeners to apply them. Later changes take the same path, each
 * written to the store by its own handler.
 */
#include "game/ui/UISetting.h"

#include "game/core/AudioManager.h"
#include "game/core/LanguageManager.h"
#include "game/core/Managers.h"
#include "game/core/PlayerData.h"
#include "game/core/UIManager.h"
#include "game/levels/UIHome.h"
#include "game/ui/UICommonTips.h"
#include "platform/engine/Engine.h"
#include "platform/scene/ScreenGroup.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Toggle.h"

namespace lockstep {

namespace {
AudioManager& Audio() {
    return *Managers::Instance()->AudioManager;
}

PlayerData& Player() {
    return *Managers::Instance()->PlayerData;
}

LanguageManager& Texts() {
    return *Managers::Instance()->LanguageManager;
}

// The language button steps through these and starts over.
LanguageManager::Choice NextChoice(LanguageManager::Choice choice) {
    using C = LanguageManager::Choice;
    switch (choice) {
        case C::System:
            return C::English;
        case C::English:
            return C::Chinese;
        case C::Chinese:
            return C::System;
    }
    // Reached only by a value outside the three named choices, which then starts the cycle over.
    return C::System;
}
}  // namespace

void UISetting::OnCreate() {
    UIScreen::OnCreate();
    CloseButton = &PartOf<Button>("CloseButton");
    MusicSlider = &PartOf<Slider>("MusicSlider");
    SoundSlider = &PartOf<Slider>("SoundSlider");
    VersionText = &PartOf<Label>("VersionText");
    MusicText = &PartOf<Label>("MusicText");
    SoundText = &PartOf<Label>("SoundText");
    PatientToggle = &PartOf<Toggle>("PatientToggle");
    LanguageButton = &PartOf<Button>("LanguageButton");
    ResetButton = &PartOf<Button>("ResetButton");
    _closeListener = CloseButton->AddListener([this] { Hide(); });
    _musicListener = MusicSlider->AddListener([this](float v) { MusicValueChange(v); });
    _soundListener = SoundSlider->AddListener([this](float v) { SoundValueChange(v); });
    _patientListener = PatientToggle->AddListener([this](bool on) { PatientValueChange(on); });
    _languageListener = LanguageButton->AddListener([this] { LanguageClick(); });
    _resetListener = ResetButton->AddListener([this] { ResetClick(); });
    // Escape closes it as the close button does, for players on the keyboard.
    _keyListener = GetEngine().GetInput().AddKeyListener([this](const std::string& key) {
        // Hiding changes only the screen group, so this listener still hears keys on a hidden
        // screen; BlocksPointers tells whether it is shown.
        if (key == "Escape" && ScreenGroup->BlocksPointers && !_underDialog) CloseButton->Click();
    });
}

void UISetting::OnStart() {
    // The two fields are set here as well as in the listeners: a slider already standing at a
    // stored 0.4 stays silent, and the field would keep its default of 1.
    _musicValue = Player().GetMusicValue();
    _soundValue = Player().GetSoundValue();
    VersionText->SetText("V " + GetEngine().App().Version);
    // A slider moved here tells its listener, which stores and applies the value as a
    // player's move would; one already standing there says nothing.
    MusicSlider->SetValue(_musicValue);
    SoundSlider->SetValue(_soundValue);
    PatientToggle->SetIsOn(Player().GetPatientMoves());
    ShowTexts();
}

void UISetting::ShowTexts() {
    using L = LanguageManager;
    const L& texts = Texts();
    MusicText->SetText(texts.GetText(L::Music));
    SoundText->SetText(texts.GetText(L::Sound));
    // This label and the three below have no field and are looked up at each call, so a layout
    // that lacks one throws from OnStart, not from OnCreate.
    PartOf<Label>("PatientText").SetText(texts.GetText(L::Patient_Moves));
    PartOf<Label>("LanguageText").SetText(texts.GetText(L::Language));
    PartOf<Label>("LanguageButtonText").SetText(texts.ChoiceName(texts.GetChoice()));
    PartOf<Label>("ResetButtonText").SetText(texts.GetText(L::Reset_Progress));
}

void UISetting::OnFrame(float) {
    // Sampled once a frame because the dialog has already handled the Escape when this screen
    // hears it, and asking then could find it closed. With the question open, the first Escape
    // closes only the dialog; one in a later frame closes the settings.
    _underDialog = Managers::Instance()->UIManager->CommonTips->IsShown();
}

void UISetting::Hide() {
    PlayButtonSound();
    SetActive(false);
}

void UISetting::MusicValueChange(float value) {
    _musicValue = value;
    // Runs for OnStart's SetValue as well as for a drag; at the start it writes back the value
    // just read, and the call that matters is the one that brings the audio to it.
    Player().SetMusicValue(value);
    Audio().SetMusicVolume(value);
}

void UISetting::SoundValueChange(float value) {
    _soundValue = value;
    Player().SetSoundValue(value);
    Audio().SetSoundVolume(value);
}

void UISetting::PatientValueChange(bool on) {
    // The stored value put on the toggle at the start is no change.
    if (on == Player().GetPatientMoves()) return;
    Player().SetPatientMoves(on);
    GetEngine().GetTrace().Emit("setting", {{"name", "patient"}, {"on", on}});
}

void UISetting::LanguageClick() {
    PlayButtonSound();
    // The choice has to change before ShowTexts, which reads the texts and the button's own
    // caption from it. Starting at System, three clicks pass through English and Chinese and
    // return to System.
    Texts().SetChoice(NextChoice(Texts().GetChoice()));
    ShowTexts();
    // The only screen beneath this one; its rows say "Enter" in the language too.
    if (UIHome* home = Managers::Instance()->UIManager->Home; home && home->_isShow) home->Show();
}

void UISetting::ResetClick() {
    PlayButtonSound();
    using L = LanguageManager;
    const L& texts = Texts();
    // This only opens the question and returns; the progress stays as it is until the dialog runs
    // the last callback.
    Managers::Instance()->UIManager->CommonTips->Show(
        texts.GetText(L::Reset_Progress_Ensure), texts.GetText(L::Cancel), texts.GetText(L::Ok),
        true, nullptr, [this] { ResetProgress(); });
}

void UISetting::ResetProgress() {
    // The store is reset before the home screen is shown again, so that its rows reflect the
    // cleared progress. A home screen that is not up is left alone.
    Player().ResetProgress();
    // The rows beneath lock again at once.
    if (UIHome* home = Managers::Instance()->UIManager->Home; home && home->_isShow) home->Show();
}

}  // namespace lockstep
