// The settings screen: the music and effect volumes, stored and heard as the sliders move, patient
// moves, the language, a reset of the progress, and the application's version. Each change is
// kept at once; closing only hides it.
#pragma once

#include "game/ui/UIScreen.h"
#include "platform/scene/Listeners.h"

namespace lockstep {

class Button;
class Label;
class Slider;
class Toggle;

class UISetting : public UIScreen {
  public:
    Button* CloseButton = nullptr;
    Slider* MusicSlider = nullptr;
    Slider* SoundSlider = nullptr;
    Toggle* PatientToggle = nullptr;
    Button* LanguageButton = nullptr;
    Button* ResetButton = nullptr;
    Label* VersionText = nullptr;
    Label* MusicText = nullptr;
    Label* SoundText = nullptr;
    float _musicValue = 1;
    float _soundValue = 1;

    void Show() { SetActive(true); }
    void Hide();

    // The sliders' listeners: each movement is stored at once and heard at once.
    void MusicValueChange(float value);
    void SoundValueChange(float value);
    // Stored at once; the pieces read it each time they are about to set off.
    void PatientValueChange(bool on);
    // Steps to the next language and shows every text on screen in it.
    void LanguageClick();
    // Asks first; only a yes starts the player over.
    void ResetClick();

    void OnCreate() override;
    // Filled once, from the stores, after every component was created.
    void OnStart() override;
    void OnFrame(float dt) override;

  private:
    // This screen's texts, and the home list's beneath it, in the current language.
    void ShowTexts();
    void ResetProgress();

    Subscription _closeListener;
    Subscription _musicListener;
    Subscription _soundListener;
    Subscription _patientListener;
    Subscription _languageListener;
    Subscription _resetListener;
    Subscription _keyListener;
    // Whether the reset's question stood over the screen as the frame began: the Escape that
    // closes the dialog, which hears it first, is not also for this screen.
    bool _underDialog = false;
};

}  // namespace lockstep
