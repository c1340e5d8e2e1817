// The state of the level being played: it gates the player's moves and turns the outcomes of the
// move rules into a failure or a win.
#pragma once

#include <functional>
#include <optional>

#include "game/core/UndoHistory.h"
#include "platform/base/Task.h"
#include "platform/scene/Component.h"
#include "puzzle/LevelData.h"
#include "puzzle/Types.h"

namespace lockstep {

class Hero;

class GameManager : public Component {
  public:
    ::lockstep::GameState GameState = GameState::Ready;
    ::lockstep::GameModel GameModel = GameModel::Normal;

    // Assignments that announce the new value in the trace.
    void SetGameState(::lockstep::GameState state);
    void SetGameModel(::lockstep::GameModel model);

    // The swipes of this attempt, and the shortest win of the level on the boards (none when
    // it cannot be won).
    UndoHistory History;
    std::optional<int> Par;
    // Whether a hint helped this attempt: its result earns one star and never stands as the
    // player's best. Cleared at each build and restart.
    bool Hinted = false;

    // One move for both pieces, while a level is being played.
    void HeroMove(MoveDirection direction);
    // A fresh count for a level just built or restarted.
    void StartCount(std::optional<int> par);
    void StartCount() { StartCount(Par); }
    // Takes the last swipe back, while playing and with both pieces at rest and nothing queued.
    // Whether there was one.
    bool Undo();
    // Under the same conditions: shows the next swipe of a shortest win, or, where none is left,
    // tells the player so and offers undo and restart. Whether the player was answered.
    bool Hint();
    // Run by a piece after each of its motions.
    void CheckGameResult(Hero* checkHero);
    void GameOver();
    void GameWin();
    // Restart behind the curtain; runs 0.5 s after a failure.
    void ResetGame();
    // The next published level behind the curtain; runs 0.5 s after a won level but the last.
    void NextLevel();

    // Puts a level on the boards to be played, under the curtain, after the model is set; a
    // published level (model Normal) needs a Start on each board. A level that cannot be built
    // takes the player back where leaving a level leads, with a toast that names the problem,
    // instead of an empty game screen. Whether the level is on the boards.
    bool StartLevel(LevelRef level, int levelId);
    // Takes the level off the boards and shows the home screen, or the editor after a test play.
    void LeaveLevel();

    static constexpr double FollowUpDelay = 0.5;

  private:
    void ShowCount() const;
    void TellFailure(const Hero& failed) const;
    // The dialog of a position from which no win can be reached.
    void OfferWayBack();
    // Rates a won published level, keeps its best moves, and puts up the banner.
    void ShowResult();
    // Runs a build of the boards; a failure goes to the error log and leaves the level.
    bool Built(const std::function<void()>& build);
    void BackHome();
    void BackToEditor();
    // The test-play win dialog's Send: a copy of the level goes to the server for approval.
    Task<void> SendLevel(LevelRef level);
};

}  // namespace lockstep
