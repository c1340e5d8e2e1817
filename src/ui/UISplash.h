// The splash: the logo grows and fades in and out over 2 s while start-up loads the game data;
// the splash goes once both the 2 s have passed and the data has arrived.
#pragma once

#include "ui/UIScreen.h"

namespace lockstep {

class Image;

class UISplash : public UIScreen {
  public:
    Image* Logo = nullptr;
    bool _selfCanHide = false;
    bool _canHide = false;
    static constexpr float Time = 2.0f;

    void Show();
    // Start-up has loaded the game data.
    void HideSplash();
    // Shows the home screen; hides the splash only once both conditions hold.
    void Hide();
    void SeflDelayHide();

    void OnCreate() override;
    void OnStart() override;
};

}  // namespace lockstep
