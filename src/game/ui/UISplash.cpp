/*
 * Runs the start-up splash and hands over to the home screen. Two events must happen before the
 * splash leaves, the timer set in Show and the HideSplash call; each raises its own flag and calls
 * Hide, so they may come in either order. OnStart lowers both flags and makes the logo
 * transparent, which is where the fade in Show starts. The failure panel works apart from the
 * flags: ShowProblem stores a callback and Retry runs it.
 */
#include "game/ui/UISplash.h"

#include "game/core/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/core/LanguageManager.h"
#include "game/core/Managers.h"
#include "game/core/UIManager.h"
#include "game/levels/UIHome.h"
#include "platform/engine/Engine.h"
#include "platform/scene/ScreenGroup.h"
#include "platform/tween/Tweens.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Fade.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Label.h"

namespace lockstep {

void UISplash::OnCreate() {
    UIScreen::OnCreate();
    Logo = &PartOf<Image>("Logo");
    _problem = &Part("Problem");
    _retryButton = &PartOf<Button>("RetryButton");
    _retryListener = _retryButton->AddListener([this] { Retry(); });
    _keyListener = GetEngine().GetInput().AddKeyListener([this](const std::string& key) {
        if (key == "Return" && IsProblemShown()) Retry();
    });
}

void UISplash::OnStart() {
    _selfCanHide = false;
    _canHide = false;
    Logo->Owner().LocalScale = {1, 1, 1};
    Logo->Tint = {1, 1, 1, 0};
}

void UISplash::Show() {
    SetActive(true);
    // The logo's tweens run on fixed unscaled steps, so the splash lasts the same on any machine.
    TweenManager& tweens = GetEngine().Tweens();
    // Growing takes the whole of Time, and the two fades fill the same span: 0.5 s in, then 1.5 s
    // out started by OnComplete, 2.0 s together. Changing one means matching the others.
    tweens.Play(
        ScaleTo(Logo->Owner(), {1.1f, 1.1f, 1.1f}, Time)->SetUpdate(UpdateKind::FixedUnscaled));
    tweens.Play(FadeTo(*Logo, 1, 0.5)
                    ->SetEase(Ease::OutQuart)
                    .SetUpdate(UpdateKind::FixedUnscaled)
                    .OnComplete([this] {
                        GetEngine().Tweens().Play(FadeTo(*Logo, 0, 1.5)
                                                      ->SetEase(Ease::InQuad)
                                                      .SetUpdate(UpdateKind::FixedUnscaled));
                    }));
    GetEngine().GetScheduler().After(Time, [this] { SeflDelayHide(); });
}

// Hidden already, and letting pointers through; only the picture dissolves into the home screen.
void UISplash::FadeAway() {
    ::lockstep::ScreenGroup* group = ScreenGroup;
    // The tween to 0 starts from the group's own Alpha, so full opacity is set first.
    group->Alpha = 1;
    GetEngine().Tweens().Play(
        std::make_shared<ValueTween<float>>([group] { return group->Alpha; },
                                            [group](float alpha) { group->Alpha = alpha; }, 0.0f,
                                            HandOverTime)
            ->SetUpdate(UpdateKind::FixedUnscaled));
}

void UISplash::SeflDelayHide() {
    _selfCanHide = true;
    Hide();
}

void UISplash::HideSplash() {
    _canHide = true;
    Hide();
}

void UISplash::ShowProblem(std::function<void()> retry) {
    _retry = std::move(retry);
    const LanguageManager& texts = *Managers::Instance()->LanguageManager;
    PartOf<Label>("ProblemText").SetText(texts.GetText(LanguageManager::Start_Failed));
    PartOf<Label>("RetryText").SetText(texts.GetText(LanguageManager::Retry));
    _problem->SetActive(true);
}

bool UISplash::IsProblemShown() const {
    return _problem->ActiveSelf();
}

void UISplash::Retry() {
    if (!IsProblemShown()) return;
    PlayButtonSound();
    _problem->SetActive(false);
    // Taken out first: the retry may fail again and hand over a new one.
    auto retry = std::move(_retry);
    // A moved-from std::function is in an unspecified state, so it is emptied explicitly, and
    // before the call, which may store a new callback through ShowProblem.
    _retry = nullptr;
    if (retry) retry();
}

void UISplash::Hide() {
    // Only the hiding waits for both flags; the home screen and the Ready state below are reached
    // on each call.
    if (_selfCanHide && _canHide) {
        // Read before SetActive(false), so the dissolve depends on how the splash looked until
        // now.
        const bool shown = ScreenGroup->Alpha > 0;
        SetActive(false);
        if (shown) FadeAway();
    }
    Managers& managers = *Managers::Instance();
    if (UIHome* home = managers.UIManager->Home) home->Show();
    managers.GameManager->SetGameState(GameState::Ready);
}

}  // namespace lockstep
