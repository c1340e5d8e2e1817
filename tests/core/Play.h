// Plays swipes through the real game the way the pure rules see them: each one given while both
// pieces rest, then frames until both rest again or the level is decided.
#pragma once

#include "Fixture.h"
#include "puzzle/Print.h"
#include "puzzle/Rules.h"

namespace lockstep::test {

struct Played {
    GameState State = GameState::Gaming;
    bool Settled = true;  // false when a piece still moved after the frames allowed
    RestState Rest;       // where the pieces stand once settled in Gaming
};

inline GridCell CellOf(const Hero& hero) {
    return hero.CurBlock ? GridCell{hero.CurBlock->RowIndex, hero.CurBlock->ColIndex}
                         : GridCell{-1, -1};
}

// `ticks` bounds the play in motions of 0.2 s; each takes at most 13 frames of 1/60 s.
inline Played PlaySwipe(GameFixture& game, MoveDirection swipe, int ticks) {
    Hero& black = *game.Map().BlackHero;
    Hero& white = *game.Map().WhiteHero;
    game.Game().HeroMove(swipe);
    for (int frame = 0; frame < ticks * 13; ++frame) {
        game.Frames(1);
        if (game.Game().GameState != GameState::Gaming) return {game.Game().GameState, true, {}};
        const bool resting = !black.IsMoving() && !white.IsMoving() && black._moveQueue.empty() &&
                             white._moveQueue.empty();
        if (resting) return {GameState::Gaming, true, {CellOf(black), CellOf(white)}};
    }
    return {GameState::Gaming, false, {}};
}

// The real game's state after a swipe as the pure rules would put it.
inline SwipeOutcome OutcomeOf(const Played& played) {
    if (!played.Settled) return SwipeOutcome::Loop;
    switch (played.State) {
        case GameState::GameWin:
            return SwipeOutcome::Win;
        case GameState::GameOver:
            return SwipeOutcome::Fail;
        default:
            return SwipeOutcome::Continue;
    }
}

}  // namespace lockstep::test
