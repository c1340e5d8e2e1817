// What the boards tell at the end of an attempt: why a failure failed, in a note at the layout's
// `FailSpot` (on the seam between stacked boards, under boards side by side), and a win, by
// lighting both pieces and goals. Neither takes a pointer or changes a time of the flow; both are
// gone when the level is built or restarted.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace lockstep {

class Node;
class Tween;
class TweenManager;

class GameFeedback {
  public:
    // `screen` is the game screen's node, which the note and the rings are made under.
    GameFeedback(Node& screen, TweenManager& tweens) : _screen(screen), _tweens(tweens) {}
    ~GameFeedback();
    GameFeedback(const GameFeedback&) = delete;
    GameFeedback& operator=(const GameFeedback&) = delete;

    void ShowFailure(const std::string& why);
    // Each piece pops and a ring spreads from each goal; the pieces and goals end as they were.
    void LightWin(const std::vector<Node*>& pieces, const std::vector<Node*>& goals);
    void Clear();
    // Back over what they mark after the boards moved: the note at its spot, each ring at its
    // goal.
    void Follow();

  private:
    Node& Ring(size_t index);
    void PlaceNote();
    Node& _screen;
    TweenManager& _tweens;
    Node* _note = nullptr;
    std::vector<Node*> _rings;
    std::vector<Node*> _ringGoals;  // the goal each shown ring spreads from
    std::vector<Node*> _popped;
    std::vector<std::shared_ptr<Tween>> _running;
};

}  // namespace lockstep
