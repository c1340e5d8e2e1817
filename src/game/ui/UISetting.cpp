#include "game/ui/UISetting.h"

#include "game/core/AudioManager.h"
#include "game/core/LanguageManager.h"
#include "game/core/Managers.h"
#include "game/core/PlayerData.h"
#include "platform/engine/Engine.h"
#include "platform/scene/ScreenGroup.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Slider.h"

namespace lockstep {

namespace {
AudioManager& Audio() {
    return *Managers::Instance()->AudioManager;
}

PlayerData& Player() {
    return *Managers::Instance()->PlayerData;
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
    _closeListener = CloseButton->AddListener([this] { Hide(); });
    _musicListener = MusicSlider->AddListener([this](float v) { MusicValueChange(v); });
    _soundListener = SoundSlider->AddListener([this](float v) { SoundValueChange(v); });
    // Escape closes it as the close button does, for players on the keyboard.
    _keyListener = GetEngine().GetInput().AddKeyListener([this](const std::string& key) {
        if (key == "Escape" && ScreenGroup->BlocksPointers) CloseButton->Click();
    });
}

void UISetting::OnStart() {
    _musicValue = Player().GetMusicValue();
    _soundValue = Player().GetSoundValue();
    VersionText->SetText("V " + GetEngine().App().Version);
    // A slider moved here tells its listener, which stores and applies the value as a
    // player's move would; one already standing there says nothing.
    MusicSlider->SetValue(_musicValue);
    SoundSlider->SetValue(_soundValue);
    const LanguageManager& texts = *Managers::Instance()->LanguageManager;
    MusicText->SetText(texts.GetText(LanguageManager::Music));
    SoundText->SetText(texts.GetText(LanguageManager::Sound));
}

void UISetting::Hide() {
    PlayButtonSound();
    SetActive(false);
}

void UISetting::MusicValueChange(float value) {
    _musicValue = value;
    Player().SetMusicValue(value);
    Audio().SetMusicVolume(value);
}

void UISetting::SoundValueChange(float value) {
    _soundValue = value;
    Player().SetSoundValue(value);
    Audio().SetSoundVolume(value);
}

}  // namespace lockstep
