// One movable piece. It keeps its own queue of directions and carries them out one at a time as
// a motion of 0.2 s; when a motion ends it applies the cell rules and asks for the result check.
// With the patient moves setting, it starts a swipe only together with the other piece.
#pragma once

#include <deque>
#include <memory>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "puzzle/Types.h"

namespace lockstep {

class Block;
class Image;
class Sequence;
class Tween;

class Hero : public Component {
  public:
    ::lockstep::MapType MapType = MapType::Black;
    Image* _image = nullptr;
    Block* CurBlock = nullptr;  // none once the piece has left its board
    std::deque<MoveDirection> _moveQueue;
    std::shared_ptr<Sequence> CurSequence;  // the running motion; none while idle
    Block* _detination = nullptr;  // target of the last motion; none when it left the board

    // Every motion lasts this long, a bump's two halves included.
    static constexpr double MoveTime = 0.2;
    static constexpr double FailTime = 0.8;
    // Taking a swipe back is quicker than the swipe was.
    static constexpr double UndoTime = 0.15;

    void Init(::lockstep::MapType mapType, Block* block);
    void ResetHero();
    void SetBlock(Block* block) { CurBlock = block; }
    void ClearMoveQueue() { _moveQueue.clear(); }
    void Move(MoveDirection direction) { _moveQueue.push_back(direction); }
    bool IsMoving() const { return CurSequence != nullptr; }

    void DoMove(MoveDirection direction) { DoMove(direction, false); }
    void OnMoveComplete();
    void OnFailed();
    // Glides back to a cell it rested on, without the cell rules: a resting place it had needs
    // no new check. Counts as moving until it arrives.
    void MoveBack(Block& cell);
    static Vec3 GetDetinationOffset(MoveDirection direction);

    // Announces in the trace that the piece was put on its cell.
    void AnnouncePlaced() const;

    void OnCreate() override;
    void OnFrame(float dt) override;

  private:
    void DoMove(MoveDirection direction, bool carry);
    // With patient moves the pieces set off on each swipe together: one at rest waits while the
    // other still carries out an earlier swipe, a carry included. Without, each keeps its pace.
    bool WaitsForPartner() const;
    std::shared_ptr<Tween> _failFlourish;
};

}  // namespace lockstep
