// The game screen: the level label and four buttons above the two boards, the move count below.
// Every swipe on it becomes one move of both pieces; arrow keys and W, A, S, D do the same, R
// restarts, U, Backspace and Ctrl+Z take the last swipe back, H asks for a hint, and Escape leaves.
// F1 and "?" open the help panel, which Escape closes again.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "game/ui/GameFeedback.h"
#include "game/ui/UIScreen.h"
#include "platform/scene/Listeners.h"
#include "platform/scene/Math.h"
#include "puzzle/Types.h"

namespace lockstep {

class Button;
class Label;
class Tween;
class UICellCard;
class UIHelp;

class UIGame : public UIScreen {
  public:
    Button* ResetButton = nullptr;
    Button* BackButton = nullptr;
    Button* UndoButton = nullptr;
    Button* HintButton = nullptr;
    Button* HelpButton = nullptr;
    Label* CurLevelText = nullptr;
    Label* MovesLabel = nullptr;
    // The board containers: grids that place the cells in attach order.
    Node* BlackMap = nullptr;
    Node* WhiteMap = nullptr;
    UICellCard* CellCard = nullptr;
    Vec2 _beginDragPos;
    Vec2 _endDragPos;

    void Show() { SetActive(true); }
    // Leaving the screen puts the help panel away: the next level starts without it.
    void SetActive(bool active) override;
    void Hide() { SetActive(false); }
    void SetLevelIdText(const std::string& text);
    // The moves of this attempt against the level's par; the undo button dims with none to undo.
    void ShowCount(int moves, std::optional<int> par);
    // The stars, moves and par of a level just won, over the boards until the next one is built.
    void ShowResult(int stars, int moves, std::optional<int> par);
    void HideResult();
    // The failure's reason and the win's light over the boards.
    GameFeedback& Feedback() { return *_feedback; }
    // The hinted swipe's arrow pulsing over each resting piece, until it is hidden.
    void ShowHint(MoveDirection direction);
    void HideHint();

    void ResetGame();
    // The restart behind the curtain, without the button's sound.
    void Restart();
    void UndoMove();
    void GiveHint();
    void ExitGame();
    // Made at its first opening, after the pieces, so that it is drawn above them.
    void OpenHelp();
    bool IsHelpOpen() const;
    void MoveLeft();
    void MoveRight();
    void MoveUp();
    void MoveDown();

    void OnCreate() override;
    // The panels behind the boards follow the size of the level on them, and the pieces follow
    // the boards when the canvas turns.
    void OnLayout() override;
    bool Handles(PointerKind kind) const override;
    void OnPointer(const PointerEvent& event) override;

  private:
    void OnKey(const std::string& key);
    // Every move, by swipe or key, also puts away the card of a new cell.
    void Move(MoveDirection direction);
    Node* _blackPanel = nullptr;
    Node* _whitePanel = nullptr;
    Node* _undoIcon = nullptr;
    std::optional<Vec3> _boardAt;  // where the Black board was at the last layout
    // Made at the first win, after the pieces, so that it is drawn above them; placed where the
    // layout's `ResultSpot` is in the current arrangement.
    Node* _resultBanner = nullptr;
    void PlaceResult();
    void PlaceHint();
    std::unique_ptr<GameFeedback> _feedback;
    // Made at the first hint, after the pieces, for the same reason; one for each board.
    std::array<Node*, 2> _hintArrows{};
    std::array<std::shared_ptr<Tween>, 4> _hintPulse;
    Subscription _resetListener;
    Subscription _backListener;
    Subscription _undoListener;
    Subscription _hintListener;
    UIHelp* _help = nullptr;
    Subscription _helpListener;
    Subscription _keyListener;
};

}  // namespace lockstep
