// Runs reactions configured for each kind of pointer notice on its node.
#pragma once

#include <array>
#include <functional>

#include "platform/scene/Component.h"
#include "platform/scene/Listeners.h"

namespace lockstep {

// Keeps a separate list of reactions for each pointer kind: On adds to one, Handles tells whether
// it holds any, and OnPointer runs it.
class PointerTrigger : public Component {
  public:
    Subscription On(PointerKind kind, std::function<void(const PointerEvent&)> reaction) {
        return _reactions[static_cast<size_t>(kind)].Add(std::move(reaction));
    }

    bool Handles(PointerKind kind) const override {
        return _reactions[static_cast<size_t>(kind)].Count() > 0;
    }
    void OnPointer(const PointerEvent& event) override {
        _reactions[static_cast<size_t>(event.kind)].Invoke(event);
    }

  private:
    // The kind's numeric value is the index, so it must stay below PointerKindCount.
    std::array<Listeners<const PointerEvent&>, PointerKindCount> _reactions;
};

}  // namespace lockstep
