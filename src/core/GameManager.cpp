/*
 * Carries a round from a move to its result. HeroMove passes one direction to both pieces,
 * CheckGameResult judges where a piece has come to stand, and GameOver or GameWin records the
 * outcome. The first outcome stands, because both return early once either is set. Changes of
 * state and model go to the trace, but setting the current value again emits nothing.
 */
#include "core/GameManager.h"

#include "core/AudioManager.h"
#include "core/Block.h"
#include "core/Const.h"
#include "core/Hero.h"
#include "core/Managers.h"
#include "core/MapManager.h"
#include "core/PlayerData.h"
#include "platform/Engine.h"

namespace lockstep {

namespace {
bool OnEnd(const Hero& hero) {
    return hero.CurBlock && hero.CurBlock->BlockType == BlockType::End;
}
}  // namespace

void GameManager::SetGameState(::lockstep::GameState state) {
    if (state == GameState) return;
    GameState = state;
    GetEngine().GetTrace().Emit("state", {{"value", NameOf(state)}});
}

void GameManager::SetGameModel(::lockstep::GameModel model) {
    if (model == GameModel) return;
    GameModel = model;
    GetEngine().GetTrace().Emit("model", {{"value", NameOf(model)}});
}

void GameManager::HeroMove(MoveDirection direction) {
    if (GameState != GameState::Gaming) return;
    const MapManager& map = *Managers::Instance()->MapManager;
    if (map.BlackHero) map.BlackHero->Move(direction);
    if (map.WhiteHero) map.WhiteHero->Move(direction);
}

// The motion that ends last decides: a check finds nothing while the other piece still moves.
void GameManager::CheckGameResult(Hero* checkHero) {
    const MapManager& map = *Managers::Instance()->MapManager;
    Hero& self = *checkHero;
    Hero* other = self.MapType == MapType::Black ? map.WhiteHero : map.BlackHero;
    // A piece on no cell or an empty one loses at once, even while the other is still moving.
    if (!self.CurBlock || self.CurBlock->BlockType == BlockType::None) {
        self.OnFailed();
        GameOver();
        return;
    }
    if (!other || other->IsMoving()) return;
    // Both pieces must be on an end cell to win. If just one is, that piece is the one told it
    // failed; if neither is, play goes on.
    if (OnEnd(self)) {
        if (OnEnd(*other)) {
            GameWin();
        } else {
            self.OnFailed();
            GameOver();
        }
    } else if (OnEnd(*other)) {
        other->OnFailed();
        GameOver();
    }
}

void GameManager::GameOver() {
    if (GameState == GameState::GameOver || GameState == GameState::GameWin) return;
    SetGameState(GameState::GameOver);
    Managers::Instance()->AudioManager->PlaySound(Const::DeadSound);
}

void GameManager::GameWin() {
    if (GameState == GameState::GameOver || GameState == GameState::GameWin) return;
    SetGameState(GameState::GameWin);
    MapManager& map = *Managers::Instance()->MapManager;
    if (map.BlackHero) map.BlackHero->ClearMoveQueue();
    if (map.WhiteHero) map.WhiteHero->ClearMoveQueue();
    // A test run marks the level as runnable and plays no win sound.
    if (GameModel == GameModel::Test) {
        if (map.LevelData) map.LevelData->Runnable = true;
        return;
    }
    // The win sound is left out when the level's id equals the number of levels: with 30 levels,
    // winning level 30 is silent here.
    if (map.CurLevelId != static_cast<int>(PlayerData::LevelDatas.size()))
        Managers::Instance()->AudioManager->PlaySound(Const::WinSound);
}

}  // namespace lockstep
