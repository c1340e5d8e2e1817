#include "game/ui/UIGame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "game/core/AssetManager.h"
#include "game/core/AudioManager.h"
#include "game/core/Const.h"
#include "game/core/GameManager.h"
#include "game/core/Hero.h"
#include "game/core/LanguageManager.h"
#include "game/core/Managers.h"
#include "game/core/MapManager.h"
#include "game/core/UIManager.h"
#include "game/ui/UICellCard.h"
#include "game/ui/UICommonTips.h"
#include "game/ui/UIHelp.h"
#include "game/ui/UILoading.h"
#include "platform/engine/Engine.h"
#include "platform/scene/ScreenGroup.h"
#include "platform/tween/Tweens.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Fade.h"
#include "platform/widgets/GridLayout.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Label.h"
#include "puzzle/Stars.h"

namespace lockstep {

namespace {
Managers& Registry() {
    return *Managers::Instance();
}

// The undo icon's opacity while there is nothing to undo.
constexpr float DimmedIcon = 0.3f;
// A star of the banner not earned.
constexpr float DimmedStar = 0.22f;

// "Moves 4   ·   Par 6". A level without a win has no par to aim at; the dash keeps the line's
// shape.
std::string CountText(int moves, std::optional<int> par) {
    using L = LanguageManager;
    const L& texts = *Registry().LanguageManager;
    return texts.GetText(L::Moves) + " " + std::to_string(moves) + "   ·   " +
           texts.GetText(L::Par) + " " + (par ? std::to_string(*par) : std::string("–"));
}

// The banner's heading by the stars earned, from one up.
constexpr std::array<int, MaxStars> ResultTitles{
    LanguageManager::Result_Solved, LanguageManager::Result_Good, LanguageManager::Result_Perfect};
}  // namespace

void UIGame::OnCreate() {
    UIScreen::OnCreate();
    ResetButton = &PartOf<Button>("ResetButton");
    BackButton = &PartOf<Button>("BackButton");
    UndoButton = &PartOf<Button>("UndoButton");
    HintButton = &PartOf<Button>("HintButton");
    HelpButton = &PartOf<Button>("HelpButton");
    CurLevelText = &PartOf<Label>("CurLevelText");
    MovesLabel = &PartOf<Label>("MovesLabel");
    _undoIcon = Owner().FindDescendant("UndoButtonIcon");
    BlackMap = &Part("BlackMap");
    WhiteMap = &Part("WhiteMap");
    CellCard = &Part("CellCard").Add<UICellCard>();
    _blackPanel = Owner().FindDescendant("BlackPanel");
    _whitePanel = Owner().FindDescendant("WhitePanel");
    _feedback = std::make_unique<GameFeedback>(Owner(), GetEngine().Tweens());
    _resetListener = ResetButton->AddListener([this] { ResetGame(); });
    _backListener = BackButton->AddListener([this] { ExitGame(); });
    _undoListener = UndoButton->AddListener([this] { UndoMove(); });
    _hintListener = HintButton->AddListener([this] { GiveHint(); });
    _helpListener = HelpButton->AddListener([this] {
        PlayButtonSound();
        OpenHelp();
    });
    _keyListener =
        GetEngine().GetInput().AddKeyListener([this](const std::string& k) { OnKey(k); });
}

namespace {
// A margin of about half a cell around the board, as the 7 x 7 layout has.
constexpr float PanelMargin = 36;

void FitPanel(Node* panel, const Node& board) {
    const auto* grid = board.Get<GridLayout>();
    if (!panel || !grid) return;
    int cells = 0;
    for (const auto& child : board.Children()) cells += child->ActiveSelf();
    if (cells == 0) return;
    const int cols = std::max(grid->ColumnCount, 1);
    const int rows = (cells + cols - 1) / cols;
    panel->Size = {static_cast<float>(cols) * grid->CellSize.x + PanelMargin,
                   static_cast<float>(rows) * grid->CellSize.y + PanelMargin};
}
}  // namespace

void UIGame::OnLayout() {
    FitPanel(_blackPanel, *BlackMap);
    FitPanel(_whitePanel, *WhiteMap);
    // The pieces and marks are the screen's children, put over their cells by position.
    const Vec3 boardAt = BlackMap->WorldPosition();
    if (_boardAt && *_boardAt != boardAt) {
        Registry().MapManager->FollowBoards();
        _feedback->Follow();
        if (_resultBanner && _resultBanner->ActiveSelf()) PlaceResult();
        PlaceHint();
    }
    _boardAt = boardAt;
}

void UIGame::SetLevelIdText(const std::string& text) {
    CurLevelText->SetText(text);
}

void UIGame::ShowCount(int moves, std::optional<int> par) {
    MovesLabel->SetText(CountText(moves, par));
    if (auto* icon = _undoIcon ? _undoIcon->Get<Image>() : nullptr)
        icon->Tint.a = moves > 0 ? 1.0f : DimmedIcon;
}

void UIGame::ShowResult(int stars, int moves, std::optional<int> par) {
    stars = std::clamp(stars, 1, MaxStars);
    if (!_resultBanner)
        _resultBanner = &Registry().AssetManager->Instantiate("ResultBanner", Owner());
    Node& banner = *_resultBanner;
    PlaceResult();
    for (int k = 1; k <= MaxStars; ++k)
        if (Node* star = banner.FindDescendant("Star" + std::to_string(k)))
            if (auto* image = star->Get<Image>()) image->Tint.a = k <= stars ? 1.0f : DimmedStar;
    const LanguageManager& texts = *Registry().LanguageManager;
    if (Node* title = banner.FindDescendant("ResultTitle"))
        if (auto* label = title->Get<Label>())
            label->SetText(texts.GetText(ResultTitles[static_cast<size_t>(stars - 1)]));
    if (Node* line = banner.FindDescendant("ResultText"))
        if (auto* label = line->Get<Label>()) label->SetText(CountText(moves, par));
    banner.SetActive(true);
}

void UIGame::PlaceResult() {
    const Node* spot = Owner().FindDescendant("ResultSpot");
    _resultBanner->LocalPosition = spot ? spot->LocalPosition : Vec3{};
    _resultBanner->LocalScale = spot ? spot->LocalScale : Vec3{1, 1, 1};
}

void UIGame::HideResult() {
    if (_resultBanner) _resultBanner->SetActive(false);
}

namespace {
// The arrow's turn (counter-clockwise degrees) for each swipe; the sprite points left.
float HintRotation(MoveDirection direction) {
    switch (direction) {
        case MoveDirection::Right:
            return 180;
        case MoveDirection::Up:
            return -90;
        case MoveDirection::Down:
            return 90;
        case MoveDirection::Left:
            break;
    }
    return 0;
}

// A slow breath of size and opacity: noticed, yet calm enough to think beside.
constexpr double PulseTime = 0.6;
constexpr float PulseScale = 1.25f;
constexpr float PulseAlpha = 0.45f;
// Five pulses, then the arrow rests at its full size: the player has seen it by then.
constexpr int PulseHalves = 10;
}  // namespace

void UIGame::ShowHint(MoveDirection direction) {
    HideHint();
    const MapManager& map = *Registry().MapManager;
    const std::array<const Hero*, 2> heroes{map.BlackHero, map.WhiteHero};
    for (size_t k = 0; k < heroes.size(); ++k) {
        const Hero* hero = heroes[k];
        if (!hero || !hero->Owner().ActiveSelf()) continue;
        Node*& arrow = _hintArrows[k];
        if (!arrow) arrow = &Registry().AssetManager->Instantiate("HintArrow", Owner());
        arrow->LocalScale = {1, 1, 1};
        arrow->Rotation = HintRotation(direction);
        auto* image = arrow->Get<Image>();
        // The colour of the board under the piece, so it reads on the piece.
        image->Tint = hero->MapType == MapType::Black ? Const::WhiteHero : Const::BlackHero;
        arrow->SetActive(true);
        PlaceHint();
        TweenManager& tweens = GetEngine().Tweens();
        _hintPulse[2 * k] = tweens.Play(ScaleTo(*arrow, {PulseScale, PulseScale, 1}, PulseTime)
                                            ->SetEase(Ease::InQuad)
                                            .SetLoops(PulseHalves, LoopType::Yoyo)
                                            .SetDecorative());
        _hintPulse[2 * k + 1] = tweens.Play(FadeTo(*image, PulseAlpha, PulseTime)
                                                ->SetEase(Ease::InQuad)
                                                .SetLoops(PulseHalves, LoopType::Yoyo)
                                                .SetDecorative());
    }
}

// Each shown arrow over its board's piece.
void UIGame::PlaceHint() {
    const MapManager& map = *Registry().MapManager;
    const std::array<const Hero*, 2> heroes{map.BlackHero, map.WhiteHero};
    for (size_t k = 0; k < heroes.size(); ++k)
        if (Node* arrow = _hintArrows[k]; arrow && arrow->ActiveSelf() && heroes[k])
            arrow->SetWorldPosition(heroes[k]->Owner().WorldPosition());
}

void UIGame::HideHint() {
    for (auto& pulse : _hintPulse)
        if (pulse) std::exchange(pulse, nullptr)->Kill();
    for (Node* arrow : _hintArrows)
        if (arrow) arrow->SetActive(false);
}

bool UIGame::Handles(PointerKind kind) const {
    return kind == PointerKind::DragBegin || kind == PointerKind::Drag ||
           kind == PointerKind::DragEnd;
}

void UIGame::OnPointer(const PointerEvent& event) {
    if (event.kind == PointerKind::DragBegin) _beginDragPos = event.position;
    if (event.kind != PointerKind::DragEnd) return;
    _endDragPos = event.position;
    const float dx = _endDragPos.x - _beginDragPos.x;
    const float dy = _endDragPos.y - _beginDragPos.y;
    // Equal magnitudes count as vertical; no movement at all gives Down.
    if (std::abs(dx) > std::abs(dy))
        dx > 0 ? MoveRight() : MoveLeft();
    else
        dy > 0 ? MoveUp() : MoveDown();
}

// Keys count only while this screen is the one that takes pointers: not under a dialog, the
// curtain or another screen.
void UIGame::OnKey(const std::string& key) {
    static const std::map<std::string, void (UIGame::*)()> actions = {
        {"Up", &UIGame::MoveUp},       {"W", &UIGame::MoveUp},      {"Down", &UIGame::MoveDown},
        {"S", &UIGame::MoveDown},      {"Left", &UIGame::MoveLeft}, {"A", &UIGame::MoveLeft},
        {"Right", &UIGame::MoveRight}, {"D", &UIGame::MoveRight},
    };
    // "?" arrives as the slash key: Shift alone makes no chord. A script may name the chord.
    static const std::set<std::string> helpKeys = {"F1", "/", "?", "Shift+/"};
    if (!ScreenGroup->BlocksPointers) return;
    const Node* top = GetScene().HitTest({0, 0});
    if (top && top != &Owner() && !Owner().IsAncestorOf(*top)) return;
    // The open panel keeps every key from the level under it; Escape closes only the panel.
    if (IsHelpOpen()) {
        if (key == "Escape" || helpKeys.contains(key)) _help->Close();
        return;
    }
    if (helpKeys.contains(key)) return OpenHelp();
    if (const auto it = actions.find(key); it != actions.end()) return (this->*it->second)();
    if (key == "R") ResetButton->Click();
    if (key == "U" || key == "Backspace" || key == "Ctrl+Z") UndoButton->Click();
    if (key == "H") HintButton->Click();
    if (key == "Escape") BackButton->Click();
}

void UIGame::MoveLeft() {
    Move(MoveDirection::Left);
}
void UIGame::MoveRight() {
    Move(MoveDirection::Right);
}
void UIGame::MoveUp() {
    Move(MoveDirection::Up);
}
void UIGame::MoveDown() {
    Move(MoveDirection::Down);
}

void UIGame::Move(MoveDirection direction) {
    CellCard->Dismiss();
    Registry().GameManager->HeroMove(direction);
}

void UIGame::OpenHelp() {
    if (!_help) {
        Node& panel = Registry().AssetManager->Instantiate("HelpPanel", Owner());
        panel.LocalScale = {1, 1, 1};
        _help = &panel.Add<UIHelp>();
    }
    _help->Open();
}

void UIGame::SetActive(bool active) {
    UIScreen::SetActive(active);
    if (!active && _help) _help->Close();
}

bool UIGame::IsHelpOpen() const {
    return _help && _help->IsOpen();
}

void UIGame::ResetGame() {
    PlayButtonSound();
    Restart();
}

void UIGame::Restart() {
    Registry().UIManager->Loading->Show([] { Registry().MapManager->ResetGame(); }, 0.2f);
}

// Quiet when there is nothing to take back or a piece still moves: the swipe stays.
void UIGame::UndoMove() {
    if (Registry().GameManager->Undo()) PlayButtonSound();
}

// Quiet, as undo is, where the pieces are not ready for one.
void UIGame::GiveHint() {
    if (Registry().GameManager->Hint()) PlayButtonSound();
}

void UIGame::ExitGame() {
    PlayButtonSound();
    auto leave = [] {
        Registry().UIManager->Loading->Show([] { Registry().GameManager->LeaveLevel(); }, 0.4f);
    };
    using L = LanguageManager;
    const L& texts = *Registry().LanguageManager;
    Registry().UIManager->CommonTips->Show(texts.GetText(L::Exit_Level_Ensure),
                                           texts.GetText(L::Cancel), texts.GetText(L::Ok), true,
                                           nullptr, leave);
}

}  // namespace lockstep
