#include "game/core/Hero.h"

#include "game/core/AudioManager.h"
#include "game/core/Block.h"
#include "game/core/Const.h"
#include "game/core/GameManager.h"
#include "game/core/Managers.h"
#include "game/core/MapManager.h"
#include "platform/engine/Engine.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweens.h"
#include "platform/widgets/Fade.h"
#include "platform/widgets/Image.h"

namespace lockstep {

namespace {
Trace::Fields Cell(const Block* block) {
    if (!block) return nullptr;
    return {block->RowIndex, block->ColIndex};
}

void PlaySound(const char* name) {
    if (auto* audio = Managers::Instance()->AudioManager) audio->PlaySound(name);
}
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
    if (IsMoving() || _moveQueue.empty()) return;
    const MoveDirection direction = _moveQueue.front();
    _moveQueue.pop_front();
    DoMove(direction);
}

Vec3 Hero::GetDetinationOffset(MoveDirection direction) {
    switch (direction) {
        case MoveDirection::Up:
            return {0, Const::BlockLength, 0};
        case MoveDirection::Left:
            return {-Const::BlockLength, 0, 0};
        case MoveDirection::Right:
            return {Const::BlockLength, 0, 0};
        case MoveDirection::Down:
            return {0, -Const::BlockLength, 0};
    }
    return {};
}

void Hero::DoMove(MoveDirection direction, bool carry) {
    if (!CurBlock) return;  // a piece off its board has nowhere to move from
    _detination = Managers::Instance()->MapManager->GetNeighbor(MapType, CurBlock, direction);
    // From the cell the piece stands on, not from wherever its picture is.
    const Vec3 from = CurBlock->Owner().WorldPosition();
    CurSequence = std::make_shared<Sequence>();
    const char* kind = "step";
    if (!_detination) {
        kind = "off";
        PlaySound(Const::MoveSound);
        CurSequence->Append(MoveTo(Owner(), from + GetDetinationOffset(direction), MoveTime));
    } else if (_detination->BlockType == BlockType::Wall) {
        kind = "bump";
        PlaySound(Const::ImpactSound);
        CurSequence->Append(
            MoveTo(Owner(), from + GetDetinationOffset(direction) * 0.3f, MoveTime / 2));
        CurSequence->Append(MoveTo(Owner(), from, MoveTime / 2));
    } else {
        PlaySound(Const::MoveSound);
        CurSequence->Append(MoveTo(Owner(), _detination->Owner().WorldPosition(), MoveTime));
    }
    CurSequence->OnComplete([this] { OnMoveComplete(); });
    GetEngine().Tweens().Play(CurSequence);
    GetEngine().GetTrace().Emit("move", {{"map", NameOf(MapType)},
                                         {"dir", NameOf(direction)},
                                         {"kind", kind},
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
    if (_detination && _detination->BlockType == BlockType::Wall) {
        announce();
        game.CheckGameResult(this);
        return;
    }
    CurBlock = _detination;
    announce();
    if (CurBlock) {
        if (IsDirectionalRoad(CurBlock->BlockType))
            DoMove(CarryDirection(CurBlock->BlockType), true);
    }
    game.CheckGameResult(this);
}

void Hero::OnFailed() {
    _image->Sprite = "Dead";
    // A blink: out and back twice, opaque again when the 0.8 s are over.
    if (_failFlourish) _failFlourish->Kill();
    _image->Tint.a = 1;
    _failFlourish = GetEngine().Tweens().Play(
        FadeTo(*_image, 0.2f, FailTime / 4)->SetEase(Ease::InQuad).SetLoops(4, LoopType::Yoyo));
    GetEngine().GetTrace().Emit("fail", {{"map", NameOf(MapType)}});
}

}  // namespace lockstep
