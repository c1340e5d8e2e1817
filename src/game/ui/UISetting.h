// The settings screen: the music and effect volumes, stored and heard as the sliders move, and
// the application's version. There is nothing to confirm; closing only hides it.
#pragma once

#include "game/ui/UIScreen.h"
#include "platform/scene/Listeners.h"

namespace lockstep {

class Button;
class Label;
class Slider;

class UISetting : public UIScreen {
  public:
    Button* CloseButton = nullptr;
    Slider* MusicSlider = nullptr;
    Slider* SoundSlider = nullptr;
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

    void OnCreate() override;
    // Filled once, from the stores, after every component was created.
    void OnStart() override;

  private:
    Subscription _closeListener;
    Subscription _musicListener;
    Subscription _soundListener;
    Subscription _keyListener;
};

}  // namespace lockstep
