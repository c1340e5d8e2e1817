/*
 * Builds and animates the marks for the end of an attempt as children of the screen node: one note
 * and a pool of rings, made on first use and hidden for reuse after that. LightWin begins with
 * Clear, so the tweens, popped pieces and ring goals on record belong to a single win. Ring k is
 * paired with goal k by index, which is how Follow can put each shown ring back after the boards
 * move.
 */
#include "game/ui/GameFeedback.h"

#include "game/core/AssetManager.h"
#include "game/core/Managers.h"
#include "platform/scene/Node.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "platform/widgets/Fade.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Label.h"

namespace lockstep {

namespace {
// The win's light fits in the 0.5 s before the curtain starts to fall.
constexpr double PopTime = 0.12;
constexpr float PopScale = 1.25f;
// The two halves of a pop take 2 x 0.12 = 0.24 s, so the ring is the longest part and the one to
// keep under 0.5 s.
constexpr double RingTime = 0.42;
constexpr float RingStart = 0.7f;
constexpr float RingEnd = 1.7f;

Node& Made(const char* name, Node& parent) {
    Node& node = Managers::Instance()->AssetManager->Instantiate(name, parent);
    node.LocalScale = {1, 1, 1};
    return node;
}
}  // namespace

GameFeedback::~GameFeedback() {
    for (const auto& tween : _running) tween->Kill();
}

void GameFeedback::ShowFailure(const std::string& why) {
    if (!_note) _note = &Made("FailNote", _screen);
    PlaceNote();
    if (Node* text = _note->FindDescendant("Text"))
        if (auto* label = text->Get<Label>()) label->SetText(why);
    _note->SetActive(true);
}

// The note is made after the pieces to be drawn above them, so it copies the place of a layout
// node rather than living under one.
void GameFeedback::PlaceNote() {
    if (const Node* spot = _screen.FindDescendant("FailSpot")) {
        _note->LocalPosition = spot->LocalPosition;
        _note->LocalScale = spot->LocalScale;
    }
}

void GameFeedback::Follow() {
    // A hidden note can be left behind, since ShowFailure places it again before showing it.
    if (_note && _note->ActiveSelf()) PlaceNote();
    // Counts goals, not rings: after a win with three rings, one with two goals moves only rings 0
    // and 1.
    for (size_t k = 0; k < _ringGoals.size(); ++k)
        _rings[k]->SetWorldPosition(_ringGoals[k]->WorldPosition());
}

Node& GameFeedback::Ring(size_t index) {
    while (_rings.size() <= index) _rings.push_back(&Made("WinRing", _screen));
    return *_rings[index];
}

void GameFeedback::LightWin(const std::vector<Node*>& pieces, const std::vector<Node*>& goals) {
    Clear();
    TweenManager& tweens = _tweens;
    for (Node* piece : pieces) {
        if (!piece || !piece->ActiveSelf()) continue;
        _popped.push_back(piece);
        auto pop = std::make_shared<Sequence>();
        pop->Append(ScaleTo(*piece, {PopScale, PopScale, 1}, PopTime));
        pop->Append(ScaleTo(*piece, {1, 1, 1}, PopTime));
        _running.push_back(tweens.Play(pop));
    }
    size_t next = 0;
    for (Node* goal : goals) {
        if (!goal || !goal->ActiveSelf()) continue;
        // The index advances only for goals that are lit, so a null or inactive one leaves no gap
        // in the pairing with _ringGoals.
        Node& ring = Ring(next++);
        _ringGoals.push_back(goal);
        ring.SetActive(true);
        ring.SetWorldPosition(goal->WorldPosition());
        ring.LocalScale = {RingStart, RingStart, 1};
        auto* image = ring.Get<Image>();
        // Light on the dark board, dark on the light one: the goal's own colour.
        if (const auto* mark = goal->Get<Image>(); image && mark) image->Tint = mark->Tint;
        _running.push_back(tweens.Play(ScaleTo(ring, {RingEnd, RingEnd, 1}, RingTime)));
        if (image) _running.push_back(tweens.Play(FadeTo(*image, 0, RingTime)));
    }
}

// Tweens are killed before the scales are put back, as a pop cut off halfway would leave its piece
// enlarged. The popped pieces are raw pointers, so this must run while they still exist.
void GameFeedback::Clear() {
    for (const auto& tween : _running) tween->Kill();
    _running.clear();
    for (Node* piece : _popped) piece->LocalScale = {1, 1, 1};
    _popped.clear();
    for (Node* ring : _rings) ring->SetActive(false);
    _ringGoals.clear();
    if (_note) _note->SetActive(false);
}

}  // namespace lockstep
