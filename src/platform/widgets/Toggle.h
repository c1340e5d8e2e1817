// A toggle and the group that keeps exactly one of its toggles on.
#pragma once

#include <functional>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Listeners.h"

namespace lockstep {

class ToggleGroup;

class Toggle : public Component {
  public:
    bool IsOn() const { return _isOn; }
    // Notifies the listeners when the value changes; turning on a grouped toggle turns the
    // others of its group off.
    void SetIsOn(bool on);
    Subscription AddListener(std::function<void(bool)> listener) {
        return _onChange.Add(std::move(listener));
    }

    bool Interactable = true;
    void SetGroup(ToggleGroup* group);
    // The node that shows the toggle is on: shown while it is, hidden while it is not.
    Node* Graphic() const { return _graphic; }
    void SetGraphic(Node* graphic);
    ToggleGroup* Group() const { return _group; }

    void OnCreate() override;
    bool Handles(PointerKind kind) const override { return kind == PointerKind::Click; }
    void OnPointer(const PointerEvent& event) override;
    bool IsHitTarget() const override { return true; }

  private:
    void ShowGraphic() const;
    bool _isOn = false;
    ToggleGroup* _group = nullptr;
    Node* _graphic = nullptr;
    Listeners<bool> _onChange;
};

class ToggleGroup : public Component {
  public:
    // Whether a click may turn off the toggle that is on, leaving none on.
    bool AllowSwitchOff = false;
    const std::vector<Toggle*>& Toggles() const { return _toggles; }
    Toggle* ActiveToggle() const;

  private:
    friend class Toggle;
    std::vector<Toggle*> _toggles;
};

}  // namespace lockstep
