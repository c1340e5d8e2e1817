// A button: click listeners run in the order added, each for as long as its subscription lives;
// a button that is not interactable (itself or through an enclosing screen group) ignores clicks.
#pragma once

#include <functional>

#include "platform/scene/Component.h"
#include "platform/scene/Listeners.h"

namespace lockstep {

class Button : public Component {
  public:
    Subscription AddListener(std::function<void()> listener) {
        return _onClick.Add(std::move(listener));
    }

    // Runs for a player's click while the button itself is switched off but its screens let
    // controls react: a control that will not act can still say why.
    Subscription AddRefusedListener(std::function<void()> listener) {
        return _onRefused.Add(std::move(listener));
    }

    bool Interactable = true;
    // Interactable here and in every enclosing screen group.
    bool IsInteractable() const;
    // Runs the listeners as a player's click would (nothing when not interactable).
    void Click();

    bool Handles(PointerKind kind) const override { return kind == PointerKind::Click; }
    void OnPointer(const PointerEvent& event) override;
    bool IsHitTarget() const override { return true; }

  private:
    Listeners<> _onClick;
    Listeners<> _onRefused;
};

}  // namespace lockstep
