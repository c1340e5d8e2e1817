// The loading curtain: a fade to black, a change made under it, and a fade back. Every change of
// level or screen happens under it.
#pragma once

#include <functional>

#include "game/ui/UIScreen.h"

namespace lockstep {

class Image;

class UILoading : public UIScreen {
  public:
    Image* Loading = nullptr;  // laid over the whole canvas; only its alpha changes

    // Catches pointers at once, fades to black in `duration` seconds, runs `callBack` (if any; a
    // failure of it goes to the error log), fades back in `duration`, then lets pointers through
    // again. The trace tells each phase:
    // {"ev":"curtain","phase":"cover","duration"}, then "black", then "clear".
    void Show(std::function<void()> callBack, float duration);
    void Hide() { SetActive(false); }

    void OnCreate() override;
};

}  // namespace lockstep
