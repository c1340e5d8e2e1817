#include "GameScene.h"

#include <stdexcept>

#include "core/AssetManager.h"
#include "core/AudioManager.h"
#include "core/Block.h"
#include "core/GameManager.h"
#include "core/Hero.h"
#include "core/LanguageManager.h"
#include "core/Managers.h"
#include "core/MapManager.h"
#include "core/UIManager.h"
#include "platform/Engine.h"
#include "ui/UIGame.h"

namespace lockstep {

void RegisterGameKinds() {
    Layout::RegisterKind("Block", [](Node& node, LayoutProps&) { node.Add<Block>(); });
    Layout::RegisterKind("Hero", [](Node& node, LayoutProps&) { node.Add<Hero>(); });
}

void BuildGameScene(Engine& engine, const Layout& layout) {
    Scene& scene = engine.GetScene();
    layout.BuildScreens(scene.Root());
    Node* game = scene.Find("UIGame");
    if (!game) throw std::runtime_error("the layout has no UIGame screen");

    // The registry comes first, so that it is in place when the others are created.
    Node& node = scene.Root().AddChild("Managers");
    auto& managers = node.Add<Managers>();
    managers.AssetManager = &node.Add<AssetManager>(layout);
    managers.LanguageManager = &node.Add<LanguageManager>();
    managers.AudioManager = &node.Add<AudioManager>();
    managers.GameManager = &node.Add<GameManager>();
    managers.MapManager = &node.Add<MapManager>();
    managers.UIManager = &node.Add<UIManager>();
    managers.UIManager->Game = &game->Add<UIGame>();
}

}  // namespace lockstep
