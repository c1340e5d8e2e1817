#include "game/ui/UIGuide.h"

#include <iterator>

#include "game/core/LanguageManager.h"
#include "game/core/Managers.h"
#include "game/core/PlayerData.h"
#include "platform/engine/Engine.h"
#include "platform/scene/ScreenGroup.h"
#include "platform/tween/Tweens.h"
#include "platform/widgets/Label.h"

namespace lockstep {

namespace {
// Each arrow swings along its own direction, from where the layout put it to this target (local
// coordinates) and back, half a second each way.
struct Swing {
    Node* UIGuide::*arrow;
    Axis axis;
    float target;
};
constexpr Swing Swings[] = {
    {&UIGuide::Left, Axis::X, -200},
    {&UIGuide::Right, Axis::X, 200},
    {&UIGuide::Down, Axis::Y, 0},
    {&UIGuide::Up, Axis::Y, 400},
};
static_assert(std::size(Swings) == UIGuide::Arrows);
constexpr double HalfSwing = 0.5;
// Twelve swings there and back, then the arrows rest where the layout put them until the player
// presses a key: a guide left waiting costs nothing.
constexpr int HalfSwings = 24;
}  // namespace

void UIGuide::OnCreate() {
    UIScreen::OnCreate();
    Left = &Part("Left");
    Right = &Part("Right");
    Up = &Part("Up");
    Down = &Part("Down");
    Tips = &PartOf<Label>("Tips");
    for (size_t i = 0; i < Arrows; ++i) _placed[i] = (this->*Swings[i].arrow)->LocalPosition;
    // A player on the keyboard dismisses it with a key instead of a click.
    _keyListener = GetEngine().GetInput().AddKeyListener([this](const std::string& key) {
        if (!ScreenGroup->BlocksPointers) return;
        if (key == "Return" || key == "Escape" || key == "Space")
            Dismiss();
        else
            StartArrows();  // arrows that came to rest swing again
    });
}

void UIGuide::Show() {
    SetActive(true);
    Tips->SetText(Managers::Instance()->LanguageManager->GetText(LanguageManager::Guide_Tips));
    StartArrows();
}

void UIGuide::SetActive(bool active) {
    UIScreen::SetActive(active);
    if (!active) StopArrows();
}

void UIGuide::StartArrows() {
    // Shown again while shown: the swing already runs, and a second one would fight it.
    if (_swings[0] && _swings[0]->IsPlaying()) return;
    for (size_t i = 0; i < Arrows; ++i) {
        const Swing& swing = Swings[i];
        _swings[i] = GetEngine().Tweens().Play(
            LocalMoveAxis(*(this->*swing.arrow), swing.axis, swing.target, HalfSwing)
                ->SetLoops(HalfSwings, LoopType::Yoyo)
                .SetDecorative());
    }
}

void UIGuide::StopArrows() {
    for (size_t i = 0; i < Arrows; ++i) {
        if (_swings[i]) _swings[i]->Kill();
        _swings[i].reset();
        (this->*Swings[i].arrow)->LocalPosition = _placed[i];
    }
}

void UIGuide::OnPointer(const PointerEvent&) {
    Dismiss();
}

void UIGuide::Dismiss() {
    Managers::Instance()->PlayerData->SetIsGuide(1);
    SetActive(false);
}

}  // namespace lockstep
