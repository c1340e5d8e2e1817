// The state of the level being played: it gates the player's moves and turns the outcomes of the
// move rules into a failure or a win.
#pragma once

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

    // One move for both pieces, while a level is being played.
    void HeroMove(MoveDirection direction);
    // Run by a piece after each of its motions.
    void CheckGameResult(Hero* checkHero);
    void GameOver();
    void GameWin();
    // Restart behind the curtain; runs 0.5 s after a failure.
    void ResetGame();
    // The next published level behind the curtain; runs 0.5 s after a won level but the last.
    void NextLevel();

    static constexpr double FollowUpDelay = 0.5;

  private:
    void BackHome();
    void BackToEditor();
    // The test-play win dialog's Send: a copy of the level goes to the server for approval.
    Task<void> SendLevel(LevelRef level);
};

}  // namespace lockstep
