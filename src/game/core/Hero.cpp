#include "game/core/Hero.h"

#include "game/core/AudioManager.h"
#include "game/core/Block.h"
#include "game/core/Const.h"
#include "game/core/GameManager.h"
#include "game/core/Managers.h"
#include "game/core/MapManager.h"
#include "game/core/PlayerData.h"
#include "platform/engine/Engine.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweens.h"
#include "platform/widgets/Image.h"
#include "puzzle/Motion.h"

namespace lockstep {

namespace {
Trace::Fields Cell(const Block* block) {
    if (!block) return nullptr;
    return {block->RowIndex, block->ColIndex};
}

void PlaySound(const char* name) {
    if (auto* audio = Managers::Instance()->AudioManager) audio->PlaySound(name);
}

constexpr const char* TraceNames[] = {"step", "bump", "off"};  // by MotionKind

// Side to side in canvas units, back to rest at the end; done well inside the 0.8 s of a failure.
constexpr float ShakeAmplitudes[] = {9, -9, 6, -6, 3, 0};
constexpr double ShakeStep = 0.05;
}  // namespace

void Hero::OnCreate() {
    _image = Owner().Get<Image>();
}

void Hero::Init(::lockstep::MapType mapType, Block* block) {
    MapType = mapType;
    CurBlock = block;
    if (mapType == MapType::White) _image->Tint = Const::WhiteHero;
    if (mapType == MapType::Black) _image->Tint = Const::BlackHero;
    ResetHero();
}

void Hero::ResetHero() {
    _image->Sprite = "Hero";
    if (CurSequence) CurSequence->Kill();
    CurSequence = nullptr;
    if (_failFlourish) {
        _failFlourish->Kill();
        _failFlourish = nullptr;
        _image->Tint.a = 1;
    }
    _moveQueue.clear();
}

void Hero::AnnouncePlaced() const {
    GetEngine().GetTrace().Emit("hero", {{"map", NameOf(MapType)},
                                         {"row", CurBlock ? CurBlock->RowIndex : -1},
                                         {"col", CurBlock ? CurBlock->ColIndex : -1}});
}

void Hero::OnFrame(float) {
    if (Managers::Instance()->GameManager->GameState != GameState::Gaming) return;
    if (IsMoving() || _moveQueue.empty() || WaitsForPartner()) return;
    const MoveDirection direction = _moveQueue.front();
    _moveQueue.pop_front();
    Managers::Instance()->GameManager->History.Leaving(MapType, CurBlock);
    DoMove(direction);
}

bool Hero::WaitsForPartner() const {
    const MapManager& map = *Managers::Instance()->MapManager;
    const Hero* other = MapType == MapType::Black ? map.WhiteHero : map.BlackHero;
    if (!other || !other->Owner().ActiveSelf() || !other->IsMoving()) return false;
    // Fewer swipes left than this one: it has just set off on the swipe this one is to start.
    if (other->_moveQueue.size() < _moveQueue.size()) return false;
    const PlayerData* player = Managers::Instance()->PlayerData;
    return player && player->GetPatientMoves();
}

void Hero::MoveBack(Block& cell) {
    CurBlock = &cell;
    _detination = &cell;
    CurSequence = std::make_shared<Sequence>();
    CurSequence->Append(MoveTo(Owner(), cell.Owner().WorldPosition(), UndoTime));
    CurSequence->OnComplete([this] { CurSequence = nullptr; });
    GetEngine().Tweens().Play(CurSequence);
}

// Rows grow downwards and the screen's y upwards.
Vec3 Hero::GetDetinationOffset(MoveDirection direction) {
    const GridOffset step = NeighborOffset(direction);
    return {static_cast<float>(step.Cols) * Const::BlockLength,
            static_cast<float>(-step.Rows) * Const::BlockLength, 0};
}

void Hero::DoMove(MoveDirection direction, bool carry) {
    if (!CurBlock) return;  // a piece off its board has nowhere to move from
    _detination = Managers::Instance()->MapManager->GetNeighbor(MapType, CurBlock, direction);
    // From the cell the piece stands on, not from wherever its picture is.
    const Vec3 from = CurBlock->Owner().WorldPosition();
    CurSequence = std::make_shared<Sequence>();
    const MotionKind motion = MotionTo(KindOf(_detination));
    switch (motion) {
        case MotionKind::Off:
            PlaySound(Const::MoveSound);
            CurSequence->Append(MoveTo(Owner(), from + GetDetinationOffset(direction), MoveTime));
            break;
        case MotionKind::Bump:
            PlaySound(Const::ImpactSound);
            CurSequence->Append(
                MoveTo(Owner(), from + GetDetinationOffset(direction) * 0.3f, MoveTime / 2));
            CurSequence->Append(MoveTo(Owner(), from, MoveTime / 2));
            break;
        case MotionKind::Step:
            PlaySound(Const::MoveSound);
            CurSequence->Append(MoveTo(Owner(), _detination->Owner().WorldPosition(), MoveTime));
            break;
    }
    CurSequence->OnComplete([this] { OnMoveComplete(); });
    GetEngine().Tweens().Play(CurSequence);
    GetEngine().GetTrace().Emit("move", {{"map", NameOf(MapType)},
                                         {"dir", NameOf(direction)},
                                         {"kind", TraceNames[static_cast<size_t>(motion)]},
                                         {"carry", carry},
                                         {"from", Cell(CurBlock)},
                                         {"to", Cell(_detination)}});
}

void Hero::OnMoveComplete() {
    CurSequence = nullptr;
    GameManager& game = *Managers::Instance()->GameManager;
    auto announce = [this] {
        GetEngine().GetTrace().Emit(
            "moved", {{"map", NameOf(MapType)},
                      {"cell", Cell(CurBlock)},
                      {"block", CurBlock ? Trace::Fields(NameOf(CurBlock->BlockType)) : nullptr}});
    };
    // Asked again of the target as it is now: its view may show another cell since the start.
    if (MotionTo(KindOf(_detination)) == MotionKind::Bump) {
        announce();
        game.CheckGameResult(this);
        return;
    }
    CurBlock = _detination;
    announce();
    // Carried on at once, without the queue; the check below still sees the road it arrived on.
    if (const auto carry = CurBlock ? CarryDirection(CurBlock->BlockType) : std::nullopt)
        DoMove(*carry, true);
    game.CheckGameResult(this);
}

void Hero::OnFailed() {
    _image->Sprite = "Dead";
    GetEngine().GetTrace().Emit("fail", {{"map", NameOf(MapType)}});
    // A shake that dies down, the mark opaque all through, so it reads until the reset.
    if (_failFlourish) _failFlourish->Kill();
    _failFlourish = nullptr;
    _image->Tint.a = 1;
    // A piece still on its way is left to arrive; shaking it would pull it back to here.
    if (IsMoving()) return;
    const Vec3 rest = Owner().WorldPosition();
    auto shake = std::make_shared<Sequence>();
    for (const float amplitude : ShakeAmplitudes)
        shake->Append(MoveTo(Owner(), rest + Vec3{amplitude, 0, 0}, ShakeStep));
    _failFlourish = GetEngine().Tweens().Play(shake);
}

}  // namespace lockstep
