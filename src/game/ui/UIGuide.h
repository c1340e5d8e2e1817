// The first-play guide: four arrows swing, one for each way a swipe moves the pieces, over the
// rules. It catches every pointer while shown, so the first click only dismisses it, and that
// click stores that the player has seen it.
#pragma once

#include <array>

#include "game/ui/UIScreen.h"
#include "platform/scene/Listeners.h"
#include "platform/scene/Math.h"
#include "platform/tween/Tween.h"

namespace lockstep {

class Label;

class UIGuide : public UIScreen {
  public:
    Node* Left = nullptr;
    Node* Right = nullptr;
    Node* Up = nullptr;
    Node* Down = nullptr;
    Label* Tips = nullptr;

    void Show();
    void Hide() { SetActive(false); }
    // Hiding also stops the swing: endless tweens would keep the frame loop awake for the rest
    // of the run, for arrows nobody sees.
    void SetActive(bool active) override;

    void OnCreate() override;
    bool Handles(PointerKind kind) const override { return kind == PointerKind::Click; }
    void OnPointer(const PointerEvent& event) override;

    static constexpr size_t Arrows = 4;

  private:
    void StartArrows();
    void StopArrows();
    void Dismiss();
    std::array<Vec3, Arrows> _placed{};  // where the layout put each arrow
    std::array<TweenRef, Arrows> _swings{};
    Subscription _keyListener;
};

}  // namespace lockstep
