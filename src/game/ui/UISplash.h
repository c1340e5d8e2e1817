// The splash: the logo grows and fades in and out over 2 s while start-up loads the game data;
// the splash goes once both the 2 s have passed and the data has arrived. When start-up fails
// it says so on the splash and offers to try again.
#pragma once

#include <functional>

#include "game/ui/UIScreen.h"
#include "platform/scene/Listeners.h"

namespace lockstep {

class Button;
class Image;
class Label;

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

    // The start-up failure message with a Retry button (also the Return key) that hides it and
    // runs `retry`.
    void ShowProblem(std::function<void()> retry);
    bool IsProblemShown() const;

    void OnCreate() override;
    void OnStart() override;

  private:
    // How long the splash takes to dissolve into the home screen once it is hidden.
    static constexpr double HandOverTime = 0.35;
    void FadeAway();
    void Retry();

    Node* _problem = nullptr;
    Button* _retryButton = nullptr;
    std::function<void()> _retry;
    Subscription _retryListener;
    Subscription _keyListener;
};

}  // namespace lockstep
