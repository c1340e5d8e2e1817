/*
 * Shows toasts from a pool that grows on demand: ShowPop takes the item that has been idle longest
 * or instantiates one, and the item's completion callback puts it back in the queue. An item still
 * rising is not in the queue, so overlapping messages get separate nodes.
 */
#include "game/ui/UIPopTips.h"

#include <stdexcept>

#include "game/core/AssetManager.h"
#include "game/core/Managers.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Node.h"
#include "platform/tween/Tweens.h"
#include "platform/widgets/Label.h"

namespace lockstep {

void UIPopItem::OnCreate() {
    Node* text = Owner().FindDescendant("Text");
    Text = text ? text->Get<Label>() : nullptr;
    if (!Text) throw std::runtime_error(Owner().Name() + " has no Text label");
}

void UIPopItem::Show(const std::string& text, std::function<void()> cb) {
    Owner().SetActive(true);
    Text->SetText(text);
    GetEngine().Tweens().Play(
        LocalMoveAxis(Owner(), Axis::Y, RiseHeight, RiseTime)->OnComplete([this, cb] {
            if (cb) cb();
            // The rise goes to height 100, not by 100, so an item left up there would not move at
            // its next use.
            Owner().LocalPosition = {0, 0, 0};
            Owner().SetActive(false);
        }));
}

void UIPopTips::OnCreate() {
    PopParent = Owner().FindDescendant("PopParent");
    if (!PopParent) throw std::runtime_error(Owner().Name() + " has no PopParent in the layout");
}

void UIPopTips::ShowPop(const std::string& text) {
    UIPopItem* item = nullptr;
    if (_popItems.empty()) {
        Node& node =
            Managers::Instance()->AssetManager->Instantiate(AssetManager::PopItem, *PopParent);
        node.LocalScale = {1, 1, 1};
        node.LocalPosition = {0, 0, 0};
        item = node.Get<UIPopItem>();
        if (!item)
            throw std::runtime_error(std::string(AssetManager::PopItem) + " has no UIPopItem");
    } else {
        item = _popItems.front();
        _popItems.pop_front();
    }
    GetEngine().GetTrace().Emit("toast", {{"text", text}});
    // A second toast within 0.8 s of the first finds the queue empty and makes a second item; one
    // shown after both have ended reuses the first.
    item->Show(text, [this, item] { _popItems.push_back(item); });
}

}  // namespace lockstep
