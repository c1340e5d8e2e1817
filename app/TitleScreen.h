// The first screen the game shows: its title on a background. A stand-in until the splash and
// the home screen exist.
#pragma once

#include "platform/Engine.h"
#include "platform/ScreenGroup.h"

namespace lockstep {

class TitleScreen : public Component {
  public:
    void OnStart() override { SetActive(true); }

    void SetActive(bool active) {
        if (auto* group = Owner().Get<ScreenGroup>()) {
            group->Alpha = active ? 1.0f : 0.0f;
            group->BlocksPointers = active;
        }
        GetEngine().GetTrace().Emit("screen", {{"name", Owner().Name()}, {"shown", active}});
    }
};

}  // namespace lockstep
