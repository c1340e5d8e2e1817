// A horizontal slider. Its value-change listeners hear every change, whether a player's drag or
// code made it.
#pragma once

#include <functional>

#include "platform/scene/Component.h"
#include "platform/scene/Listeners.h"

namespace lockstep {

class Node;

class Slider : public Component {
  public:
    float MinValue = 0;
    float MaxValue = 1;
    float Value() const { return _value; }
    // Clamps to the range; listeners run when the value changes.
    void SetValue(float value);
    // The value a pointer at this canvas position would give.
    float ValueAt(Vec2 position) const;
    Subscription AddListener(std::function<void(float)> listener) {
        return _onChange.Add(std::move(listener));
    }

    bool Interactable = true;
    // Optional parts: the fill stretches from the left edge to the value, the handle stands on it.
    Node* Fill = nullptr;
    Node* Handle = nullptr;

    bool Handles(PointerKind kind) const override;
    void OnPointer(const PointerEvent& event) override;
    bool IsHitTarget() const override { return true; }
    void OnLayout() override;

  private:
    float _value = 0;
    Listeners<float> _onChange;
};

}  // namespace lockstep
