#include "GameScene.h"

#include <stdexcept>
#include <string>

#include "game/core/AssetManager.h"
#include "game/core/AudioManager.h"
#include "game/core/Block.h"
#include "game/core/GameManager.h"
#include "game/core/Hero.h"
#include "game/core/LanguageManager.h"
#include "game/core/Managers.h"
#include "game/core/MapManager.h"
#include "game/core/PlayerData.h"
#include "game/core/UIManager.h"
#include "game/levels/EditorBlock.h"
#include "game/levels/EditorLevelItem.h"
#include "game/levels/LevelItem.h"
#include "game/levels/UIEditorLevel.h"
#include "game/levels/UIHome.h"
#include "game/ui/DragScrollViewCheck.h"
#include "game/ui/UICommonTextField.h"
#include "game/ui/UICommonTips.h"
#include "game/ui/UIGame.h"
#include "game/ui/UIGuide.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIPopTips.h"
#include "game/ui/UISetting.h"
#include "game/ui/UISplash.h"
#include "platform/engine/Engine.h"

namespace lockstep {

void RegisterGameKinds() {
    Layout::RegisterKind("Block", [](Node& node, LayoutProps&) { node.Add<Block>(); });
    Layout::RegisterKind("Hero", [](Node& node, LayoutProps&) { node.Add<Hero>(); });
    Layout::RegisterKind("LevelItem", [](Node& node, LayoutProps&) { node.Add<LevelItem>(); });
    Layout::RegisterKind("EditorBlock", [](Node& node, LayoutProps&) { node.Add<EditorBlock>(); });
    Layout::RegisterKind("EditorLevelItem",
                         [](Node& node, LayoutProps&) { node.Add<EditorLevelItem>(); });
    Layout::RegisterKind("UIPopItem", [](Node& node, LayoutProps&) { node.Add<UIPopItem>(); });
    Layout::RegisterKind("DragScrollViewCheck",
                         [](Node& node, LayoutProps&) { node.Add<DragScrollViewCheck>(); });
}

namespace {
// The screen component on the layout's screen of that name, recorded in the registry.
template <class T>
void Attach(Scene& scene, const char* name, T*& field) {
    Node* node = scene.Find(name);
    if (!node) throw std::runtime_error(std::string("the layout has no ") + name + " screen");
    field = &node->Add<T>();
}
}  // namespace

void BuildGameScene(Engine& engine, const Layout& layout, Backend* client) {
    Scene& scene = engine.GetScene();
    layout.BuildScreens(scene.Root());

    // The registry comes first, so that it is in place when the others are created.
    Node& node = scene.Root().AddChild("Managers");
    auto& managers = node.Add<Managers>();
    managers.AssetManager = &node.Add<AssetManager>(layout);
    managers.LanguageManager = &node.Add<LanguageManager>();
    managers.AudioManager = &node.Add<AudioManager>();
    managers.GameManager = &node.Add<GameManager>();
    managers.MapManager = &node.Add<MapManager>();
    managers.UIManager = &node.Add<UIManager>();
    managers.PlayerData = &node.Add<PlayerData>(client);

    // One line a screen.
    UIManager& ui = *managers.UIManager;
    Attach(scene, "UIGame", ui.Game);
    Attach(scene, "UIHome", ui.Home);
    // Before the dialogs: a key that closes a dialog over the editor reaches the editor first,
    // while it is still covered, and so does nothing more there.
    Attach(scene, "UIEditorLevel", ui.EditorLevel);
    Attach(scene, "UICommonTips", ui.CommonTips);
    Attach(scene, "UICommonTextField", ui.CommonTextField);
    Attach(scene, "UIPopTips", ui.PopTips);
    Attach(scene, "UILoading", ui.Loading);
    Attach(scene, "UISplash", ui.UISplash);
    Attach(scene, "UISetting", ui.Setting);
    Attach(scene, "UIGuide", ui.Guide);
}

}  // namespace lockstep
