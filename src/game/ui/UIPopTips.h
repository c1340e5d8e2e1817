// Toasts: short messages that rise and vanish by themselves. Items are made on demand and reused.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "platform/scene/Component.h"

namespace lockstep {

class Label;
class Node;

class UIPopItem : public Component {
  public:
    Label* Text = nullptr;
    static constexpr double RiseTime = 0.8;
    static constexpr float RiseHeight = 100;

    // Active, shows the text and rises 100 units in 0.8 s; then `cb` runs and the item goes back
    // to the origin, inactive.
    void Show(const std::string& text, std::function<void()> cb);

    void OnCreate() override;
};

class UIPopTips : public Component {
  public:
    Node* PopParent = nullptr;
    std::deque<UIPopItem*> _popItems;  // idle items, in the order they finished

    void ShowPop(const std::string& text);

    void OnCreate() override;
};

}  // namespace lockstep
