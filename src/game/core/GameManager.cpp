#include "game/core/GameManager.h"

#include "game/core/AudioManager.h"
#include "game/core/Block.h"
#include "game/core/Const.h"
#include "game/core/GameHint.h"
#include "game/core/Hero.h"
#include "game/core/LanguageManager.h"
#include "game/core/Managers.h"
#include "game/core/MapManager.h"
#include "game/core/PlayerData.h"
#include "game/core/UIManager.h"
#include "game/levels/UIEditorLevel.h"
#include "game/levels/UIHome.h"
#include "game/ui/UICommonTips.h"
#include "game/ui/UIGame.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIPopTips.h"
#include "platform/base/ErrorLog.h"
#include "platform/engine/Engine.h"
#include "puzzle/Stars.h"
#include "puzzle/Verdict.h"

namespace lockstep {

namespace {
// A board without a Start keeps the piece of an earlier level hidden, on a cell that now shows
// something else: it takes no part, as on a first level without one.
OtherPiece AsOther(const Hero* hero) {
    if (!hero || !hero->Owner().ActiveSelf()) return OtherPiece::Absent();
    if (hero->IsMoving()) return OtherPiece::Moving();
    return OtherPiece::RestingOn(KindOf(hero->CurBlock));
}

// What the player is told of a level that cannot be built.
int ProblemText(const std::exception& error) {
    using L = LanguageManager;
    const auto* unbuildable = dynamic_cast<const UnbuildableLevel*>(&error);
    if (!unbuildable) return L::Level_Not_Opened;
    switch (unbuildable->Why) {
        case UnbuildableLevel::Reason::Size:
            return L::Level_Wrong_Size;
        case UnbuildableLevel::Reason::Cells:
            return L::Level_Damaged;
        case UnbuildableLevel::Reason::NoStart:
            return L::Level_No_Start;
    }
    return L::Level_Not_Opened;
}

// Why a piece failed, from the cell it ended on, for each board.
int FailureText(const Hero& failed) {
    using L = LanguageManager;
    const bool black = failed.MapType == MapType::Black;
    const auto cell = KindOf(failed.CurBlock);
    if (!cell) return black ? L::Fail_Off_Black : L::Fail_Off_White;
    if (*cell == BlockType::None) return black ? L::Fail_Gap_Black : L::Fail_Gap_White;
    return black ? L::Fail_Alone_Black : L::Fail_Alone_White;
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
    Managers::Instance()->UIManager->Game->HideHint();
    History.Count();
    ShowCount();
}

void GameManager::StartCount(std::optional<int> par) {
    Par = par;
    Hinted = false;
    History.Clear();
    Managers::Instance()->UIManager->Game->HideHint();
    Managers::Instance()->UIManager->Game->HideResult();
    Managers::Instance()->UIManager->Game->Feedback().Clear();
    ShowCount();
}

void GameManager::ShowCount() const {
    Managers::Instance()->UIManager->Game->ShowCount(History.Moves(), Par);
    GetEngine().GetTrace().Emit(
        "moves", {{"count", History.Moves()}, {"par", Par ? Trace::Fields(*Par) : nullptr}});
}

namespace {
// A piece that takes part and is still on its way, or has swipes left to carry out.
bool Busy(const Hero* hero) {
    return hero && hero->Owner().ActiveSelf() && (hero->IsMoving() || !hero->_moveQueue.empty());
}

Trace::Fields CellOf(const Block* block) {
    if (!block) return nullptr;
    return {block->RowIndex, block->ColIndex};
}
}  // namespace

bool GameManager::Undo() {
    if (GameState != GameState::Gaming) return false;
    const MapManager& map = *Managers::Instance()->MapManager;
    if (Busy(map.BlackHero) || Busy(map.WhiteHero)) return false;
    const auto cells = History.TakeBack();
    if (!cells) return false;
    for (auto [hero, cell] :
         {std::pair{map.BlackHero, cells->Black}, std::pair{map.WhiteHero, cells->White}})
        if (hero && cell) hero->MoveBack(*cell);
    Managers::Instance()->UIManager->Game->HideHint();
    GetEngine().GetTrace().Emit("undo", {{"black", CellOf(cells->Black)},
                                         {"white", CellOf(cells->White)},
                                         {"count", History.Moves()}});
    ShowCount();
    return true;
}

bool GameManager::Hint() {
    if (GameState != GameState::Gaming) return false;
    const MapManager& map = *Managers::Instance()->MapManager;
    if (Busy(map.BlackHero) || Busy(map.WhiteHero)) return false;
    const auto swipe = NextSwipe(map);
    GetEngine().GetTrace().Emit("hint", {{"dir", swipe ? Trace::Fields(NameOf(*swipe)) : nullptr}});
    if (!swipe) {
        OfferWayBack();
        return true;
    }
    Hinted = true;
    Managers::Instance()->UIManager->Game->ShowHint(*swipe);
    return true;
}

// With nothing to take back, the first choice only closes: a restart would change nothing.
void GameManager::OfferWayBack() {
    using L = LanguageManager;
    const L& texts = *Managers::Instance()->LanguageManager;
    UIGame& screen = *Managers::Instance()->UIManager->Game;
    const bool undoable = History.Moves() > 0;
    Managers::Instance()->UIManager->CommonTips->Show(
        texts.GetText(L::No_Win_Left), texts.GetText(undoable ? L::Undo : L::Cancel),
        texts.GetText(L::Restart), true, undoable ? [this] { Undo(); } : UICommonTips::Callback(),
        [&screen] { screen.Restart(); });
}

// The motion that ends last decides: a check finds nothing while the other piece still moves.
void GameManager::CheckGameResult(Hero* checkHero) {
    const MapManager& map = *Managers::Instance()->MapManager;
    Hero& self = *checkHero;
    Hero* other = self.MapType == MapType::Black ? map.WhiteHero : map.BlackHero;
    switch (CheckResult(KindOf(self.CurBlock), AsOther(other))) {
        case Verdict::GoOn:
            return;
        case Verdict::Win:
            GameWin();
            return;
        case Verdict::SelfFails:
            TellFailure(self);
            self.OnFailed();
            GameOver();
            return;
        case Verdict::OtherFails:
            TellFailure(*other);
            other->OnFailed();
            GameOver();
            return;
    }
}

// The first piece to fail names the reason; one failing in the same frame adds nothing.
void GameManager::TellFailure(const Hero& failed) const {
    if (GameState != GameState::Gaming) return;
    Managers& m = *Managers::Instance();
    m.UIManager->Game->Feedback().ShowFailure(m.LanguageManager->GetText(FailureText(failed)));
}

void GameManager::GameOver() {
    if (GameState == GameState::GameOver || GameState == GameState::GameWin) return;
    SetGameState(GameState::GameOver);
    Managers::Instance()->AudioManager->PlaySound(Const::DeadSound);
    GetEngine().GetScheduler().After(FollowUpDelay, [this] { ResetGame(); });
}

void GameManager::ResetGame() {
    Managers::Instance()->UIManager->Loading->Show(
        [this] {
            Managers::Instance()->MapManager->ResetGame();
            SetGameState(GameState::Gaming);
        },
        0.2f);
}

void GameManager::NextLevel() {
    Managers::Instance()->UIManager->Loading->Show(
        [this] {
            if (Built([] { Managers::Instance()->MapManager->CreateNextMap(); }))
                SetGameState(GameState::Gaming);
        },
        0.4f);
}

bool GameManager::StartLevel(LevelRef level, int levelId) {
    return Built([this, &level, levelId] {
        if (GameModel == GameModel::Normal) MapManager::RequireStarts(*level);
        Managers::Instance()->MapManager->CreateMap(std::move(level), levelId);
    });
}

bool GameManager::Built(const std::function<void()>& build) {
    try {
        build();
        return true;
    } catch (const std::exception& e) {
        GetEngine().Errors().Report(std::string("a level could not be opened: ") + e.what());
        LeaveLevel();
        Managers::Instance()->UIManager->PopTips->ShowPop(
            Managers::Instance()->LanguageManager->GetText(ProblemText(e)));
        return false;
    }
}

void GameManager::LeaveLevel() {
    Managers& m = *Managers::Instance();
    if (GameModel == GameModel::Test)
        m.UIManager->EditorLevel->Show();
    else
        m.UIManager->Home->Show();
    m.MapManager->OnExitMap();
    m.UIManager->Game->HideHint();
    m.UIManager->Game->SetActive(false);
    SetGameState(GameState::Ready);
}

void GameManager::BackHome() {
    UIManager& ui = *Managers::Instance()->UIManager;
    ui.Home->Show();
    ui.Game->SetActive(false);
    SetGameState(GameState::Ready);
}

void GameManager::BackToEditor() {
    UIManager& ui = *Managers::Instance()->UIManager;
    ui.EditorLevel->Show();
    ui.Game->SetActive(false);
    SetGameState(GameState::Ready);
}

// Frames go on while the server answers, with the game screen up and moves ignored. A failure
// stops here and reaches the error log; the back button still leads to the editor.
Task<void> GameManager::SendLevel(LevelRef level) {
    const std::string before = level->SentId;
    co_await Managers::Instance()->PlayerData->SendToServer(level);
    // A copy kept on the device for the server to take later leaves the id as it was.
    const bool sent = level->SentId != before;
    Managers::Instance()->UIManager->PopTips->ShowPop(
        Managers::Instance()->LanguageManager->GetText(sent ? LanguageManager::Send_Success
                                                            : LanguageManager::Send_Waiting));
    // A player who left through the back button meanwhile is in the editor already, or even in
    // another test play, which an answer that came late must not end.
    const MapManager& map = *Managers::Instance()->MapManager;
    if (GameState == GameState::GameWin && map.LevelData == level) BackToEditor();
}

// A level nobody has found a par for still earns a star for being won.
void GameManager::ShowResult() {
    const MapManager& map = *Managers::Instance()->MapManager;
    PlayerData& player = *Managers::Instance()->PlayerData;
    const int moves = History.Moves();
    const std::string id = map.LevelData ? map.LevelData->ObjectId : std::string();
    const std::optional<int> best =
        Hinted ? player.GetBestMoves(id) : std::optional(player.RecordBestMoves(id, moves));
    const int stars = Par ? StarsFor(moves, *Par, Hinted) : 1;
    Managers::Instance()->UIManager->Game->ShowResult(stars, moves, Par);
    GetEngine().GetTrace().Emit("result", {{"id", id},
                                           {"moves", moves},
                                           {"par", Par ? Trace::Fields(*Par) : nullptr},
                                           {"stars", stars},
                                           {"best", best ? Trace::Fields(*best) : nullptr},
                                           {"hinted", Hinted}});
}

void GameManager::GameWin() {
    if (GameState == GameState::GameOver || GameState == GameState::GameWin) return;
    SetGameState(GameState::GameWin);
    MapManager& map = *Managers::Instance()->MapManager;
    if (map.BlackHero) map.BlackHero->ClearMoveQueue();
    if (map.WhiteHero) map.WhiteHero->ClearMoveQueue();
    Managers::Instance()->UIManager->Game->Feedback().LightWin(
        {map.BlackHero ? &map.BlackHero->Owner() : nullptr,
         map.WhiteHero ? &map.WhiteHero->Owner() : nullptr},
        {map.BlackDes, map.WhiteDes});
    UICommonTips& dialog = *Managers::Instance()->UIManager->CommonTips;
    using L = LanguageManager;
    const L& texts = *Managers::Instance()->LanguageManager;
    if (GameModel == GameModel::Test) {
        if (map.LevelData) map.LevelData->Runnable = true;
        dialog.Show(
            texts.GetText(L::Send_Tips), texts.GetText(L::Cancel), texts.GetText(L::Send), false,
            [this] { BackToEditor(); },
            [this] { GetEngine().Spawn(SendLevel(Managers::Instance()->MapManager->LevelData)); });
        return;
    }
    // The result follows the win's own events, so they keep their order.
    if (map.CurLevelId != static_cast<int>(Managers::Instance()->PlayerData->LevelDatas.size())) {
        Managers::Instance()->AudioManager->PlaySound(Const::WinSound);
        GetEngine().GetScheduler().After(FollowUpDelay, [this] { NextLevel(); });
        ShowResult();
        return;
    }
    dialog.Show(
        texts.GetText(L::Congratulations), texts.GetText(L::Quit), texts.GetText(L::Ok), false,
        [this] { BackHome(); }, [this] { BackHome(); });
    ShowResult();
}

}  // namespace lockstep
