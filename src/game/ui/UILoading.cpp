/*
 * Fades an image to opaque, runs the caller's change and fades back. The steps are chained through
 * completion callbacks: Show itself only starts the first fade, so code after a call to it must
 * not count on the change having been made.
 */
#include "game/ui/UILoading.h"

#include "platform/base/ErrorLog.h"
#include "platform/engine/Engine.h"
#include "platform/tween/Tweens.h"
#include "platform/widgets/Fade.h"
#include "platform/widgets/Image.h"

namespace lockstep {

void UILoading::OnCreate() {
    UIScreen::OnCreate();
    Loading = &PartOf<Image>("Loading");
    Loading->Tint = {0, 0, 0, 0};
}

void UILoading::Show(std::function<void()> callBack, float duration) {
    SetActive(true);
    Trace& trace = GetEngine().GetTrace();
    trace.Emit("curtain", {{"phase", "cover"}, {"duration", Trace::Readable(duration)}});
    GetEngine().Tweens().Play(
        FadeTo(*Loading, 1, duration)
            ->OnComplete([this, callBack = std::move(callBack), duration, &trace] {
                trace.Emit("curtain", {{"phase", "black"}});
                // A change that fails under the curtain still lets the player see the game again.
                try {
                    if (callBack) callBack();
                } catch (...) {
                    GetEngine().Errors().ReportCurrent("the change under the curtain");
                }
                // Pointers stay caught until this second fade ends: with a duration of 0.5 that is
                // about one second in all, plus the time the change takes.
                GetEngine().Tweens().Play(FadeTo(*Loading, 0, duration)->OnComplete([this, &trace] {
                    SetActive(false);
                    trace.Emit("curtain", {{"phase", "clear"}});
                }));
            }));
}

}  // namespace lockstep
