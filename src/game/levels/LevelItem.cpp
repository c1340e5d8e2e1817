#include "game/levels/LevelItem.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "game/core/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/core/LanguageManager.h"
#include "game/core/Managers.h"
#include "game/core/PlayerData.h"
#include "game/core/UIManager.h"
#include "game/levels/UIHome.h"
#include "game/ui/DragScrollViewCheck.h"
#include "game/ui/UIGame.h"
#include "game/ui/UIGuide.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIPopTips.h"
#include "platform/engine/Engine.h"
#include "platform/tween/Tweens.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Label.h"
#include "puzzle/Solver.h"
#include "puzzle/Stars.h"

namespace lockstep {

namespace {
// The component T on the row's descendant of that name; the row template must have both.
Node& RowNode(const Node& row, const char* name) {
    Node* node = row.FindDescendant(name);
    if (!node) throw std::runtime_error(row.Name() + "/" + name + " is missing");
    return *node;
}

template <class T>
T& RowPart(const Node& row, const char* name) {
    const Node* node = row.FindDescendant(name);
    T* component = node ? node->Get<T>() : nullptr;
    if (!component)
        throw std::runtime_error(row.Name() + "/" + name + " is missing or lacks its widget");
    return *component;
}

// Three swings either way, dying away to rest where the row belongs at t = 1.
constexpr float ShakeWidth = 14;    // canvas units at the start
constexpr double ShakeTime = 0.36;  // seconds
float ShakeOffset(float t) {
    return ShakeWidth * static_cast<float>(std::sin(t * 3 * 2 * std::numbers::pi)) * (1 - t);
}

// A failed request shows no guide and reaches only the error log; the level stays in play.
Task<void> ShowGuideToNewPlayer() {
    // Awaited on a line of its own: g++ 12 drops an await written inside the condition.
    const int guide = co_await Managers::Instance()->PlayerData->GetIsGuide();
    if (guide == 0) Managers::Instance()->UIManager->Guide->Show();
}
}  // namespace

void LevelItem::OnCreate() {
    EnterButton = &RowPart<Button>(Owner(), "EnterButton");
    LockImage = &RowPart<Image>(Owner(), "LockImage");
    LevelIdText = &RowPart<Label>(Owner(), "LevelIdText");
    EnterText = &RowPart<Label>(Owner(), "EnterText");
    Body = &RowNode(Owner(), "Body");
    Highlight = &RowNode(Owner(), "Highlight");
    Stars = &RowNode(Owner(), "Stars");
    _nameY = LevelIdText->Owner().LocalPosition.y;
    _enterListener = EnterButton->AddListener([this] { EnterLevel(); });
    _refusedListener = EnterButton->AddRefusedListener([this] { RefuseLocked(); });
    // The card around the button is part of the row too.
    if (auto* trigger = Owner().Get<DragScrollViewCheck>())
        _rowClickListener = trigger->On(PointerKind::Click, [this](const PointerEvent&) {
            if (!EnterButton->Interactable) RefuseLocked();
        });
}

void LevelItem::Init(LevelRef data, int levelId) {
    LevelData = std::move(data);
    LevelId = levelId;
    // A shake belongs to the level it was for, not to the next one the row shows.
    StopShaking();
    const LanguageManager& texts = *Managers::Instance()->LanguageManager;
    LevelIdText->SetText(std::to_string(levelId) + "-" + LevelData->NameIn(texts.IsChinese()));
    EnterText->SetText(texts.GetText(LanguageManager::Enter));
    UpdateLockState();
    const int stars = ShowStars();
    GetEngine().GetTrace().Emit("row", {{"list", "UIHome"},
                                        {"index", levelId - 1},
                                        {"text", LevelIdText->GetText()},
                                        {"open", EnterButton->Interactable},
                                        {"stars", stars}});
}

namespace {
constexpr float DimmedStar = 0.15f;
}  // namespace

// The par is solved for anew at each setup: a level takes well under a millisecond, and the
// list sets up only the rows in sight. A level without a known par earns one star when won.
int LevelItem::ShowStars() {
    const bool open = EnterButton->Interactable;
    const auto best = Managers::Instance()->PlayerData->GetBestMoves(LevelData->ObjectId);
    int stars = 0;
    if (open && best) {
        const auto par = Solve(*LevelData);
        stars = par ? StarsFor(*best, static_cast<int>(par->size()), false) : 1;
    }
    // The name makes room for the stars on an open row and sits in the middle of a locked one.
    Stars->SetActive(open);
    LevelIdText->Owner().LocalPosition.y = open ? _nameY : 0;
    for (int k = 1; k <= MaxStars; ++k)
        if (Node* star = Stars->FindDescendant("Star" + std::to_string(k)))
            if (auto* image = star->Get<Image>()) image->Tint.a = k <= stars ? 1.0f : DimmedStar;
    return stars;
}

void LevelItem::UpdateLockState() {
    const bool open = Managers::Instance()->PlayerData->UnlockLevelId >= LevelId;
    EnterButton->Interactable = open;
    LockImage->Sprite = open ? "Unlock" : "Lock";
    // The lock alone is easy to miss; a faded button tells at a glance that it will not react.
    if (Image* face = EnterButton->Owner().Get<Image>()) face->Tint.a = open ? 1.0f : LockedAlpha;
}

void LevelItem::SetHighlighted(bool highlighted) {
    Highlight->SetActive(highlighted);
}

void LevelItem::StopShaking() {
    if (_shake) _shake->Kill();
    _shake.reset();
    Body->LocalPosition.x = 0;
}

void LevelItem::RefuseLocked() {
    StopShaking();
    Node& body = *Body;
    _shake = GetEngine().Tweens().Play(
        std::make_shared<ValueTween<float>>(
            [] { return 0.0f; }, [&body](float t) { body.LocalPosition.x = ShakeOffset(t); }, 1.0f,
            ShakeTime)
            ->SetEase(Ease::Linear));
    Managers& managers = *Managers::Instance();
    std::string text = managers.LanguageManager->GetText(LanguageManager::Locked_Level);
    if (const auto at = text.find("{}"); at != std::string::npos)
        text.replace(at, 2, std::to_string(LevelId - 1));
    managers.UIManager->PopTips->ShowPop(text);
}

void LevelItem::EnterLevel() {
    Managers& managers = *Managers::Instance();
    PlayButtonSound();
    // Taken now: a glide still running under the curtain may bind this row to another level
    // before the curtain is black.
    managers.UIManager->Loading->Show(
        [level = LevelData, id = LevelId, &engine = GetEngine()] {
            Managers& m = *Managers::Instance();
            m.GameManager->SetGameModel(GameModel::Normal);
            if (!m.GameManager->StartLevel(level, id)) return;
            m.UIManager->Home->SetActive(false);
            m.UIManager->Game->SetActive(true);
            // Not waited for: the curtain lifts and the level is playable while the flag is
            // on its way.
            engine.Spawn(ShowGuideToNewPlayer());
        },
        0.4f);
}

}  // namespace lockstep
