// The level editor in a real launch on the embedded store, driven as a player drives it: taps on
// its buttons and cells, keys and typed names, with the store's records read back.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Launch.h"
#include "game/core/Const.h"
#include "game/core/GameManager.h"
#include "game/core/LanguageManager.h"
#include "game/core/MapManager.h"
#include "game/levels/EditorBlock.h"
#include "game/levels/UIEditorLevel.h"
#include "game/ui/UIGame.h"
#include "game/ui/UIGuide.h"
#include "platform/backend/embedded/StoreAdmin.h"
#include "platform/scene/ScreenGroup.h"
#include "platform/widgets/Button.h"

namespace lockstep::test {

struct EditorRun : ::testing::Test {
    TempFolder folder;
    fs::path data = folder.path / "data";
    std::unique_ptr<Launch> launch;

    void SetUp() override { Relaunch(); }
    // A run that failed a step reaches only the error log; say so here.
    void TearDown() override {
        if (ExpectNoErrors) {
            EXPECT_TRUE(Events("error").empty()) << launch->trace.str();
        }
    }
    bool ExpectNoErrors = true;

    // Ends the run there is and launches again on the same data folder, up to the home screen.
    void Relaunch() {
        launch.reset();
        launch = std::make_unique<Launch>(data, LOCKSTEP_ASSET_DIR "/levels/catalogue.json");
        launch->Start();
        Seconds(2.1);
    }

    Engine& GetEngine() { return launch->engine; }
    UIManager& Ui() { return *Managers::Instance()->UIManager; }
    UIEditorLevel& Screen() { return *Ui().EditorLevel; }
    GameManager& Game() { return *Managers::Instance()->GameManager; }
    static bool Shown(const UIScreen& screen) { return screen.ScreenGroup->BlocksPointers; }

    void Frames(int n) { test::Frames(GetEngine(), n); }
    void Seconds(double s) { test::Seconds(GetEngine(), s); }
    void Tap(const Node& node) { test::Tap(GetEngine(), node); }
    void Tap(const Button* button) { Tap(button->Owner()); }
    void Key(const std::string& name) {
        GetEngine().GetInput().Key(name);
        Frames(1);
    }
    // A finger from `from` to `to` in `steps` moves, one frame each, then lifted.
    void Drag(Vec2 from, Vec2 to, int steps) { test::Drag(GetEngine(), from, to, steps); }

    // From the home screen's button, under the curtain.
    void Open() {
        Tap("UIHome/EditorLevelButton");
        Seconds(0.9);
    }
    void Tap(const std::string& path) {
        const Node* node = GetEngine().GetScene().Find(path);
        if (!node) throw std::runtime_error("no node at " + path);
        Tap(*node);
    }
    // Through the name dialog; runs until the server has stored the level.
    void Create(const std::string& name) {
        const size_t before = Player().EditorLevelDatas.size();
        Tap(Screen().CreateButton);
        GetEngine().GetInput().Text(name);
        Frames(1);
        Tap("UICommonTextField/Button1");
        RunUntil(GetEngine(), [&] { return Player().EditorLevelDatas.size() > before; });
        Frames(1);
    }
    EditorBlock& Cell(MapType map, int row, int col) {
        auto& cells = map == MapType::Black ? Screen()._blackMap : Screen()._whiteMap;
        return *cells.at(static_cast<size_t>(row * 7 + col));
    }
    // Picks the tool with its key and presses the cell.
    void Paint(BlockType tool, MapType map, int row, int col) {
        Key(std::to_string(static_cast<int>(tool)));
        Tap(Cell(map, row, col).Owner());
    }
    // Both pieces one step right of their Start, on their End.
    void PaintSolvable() {
        for (MapType map : {MapType::Black, MapType::White}) {
            Paint(BlockType::Start, map, 3, 2);
            Paint(BlockType::End, map, 3, 3);
        }
    }
    // Test-plays the current level and wins it with one step right, up to the win dialog.
    void PlayAndWin() {
        Tap(Screen().PlayButton);
        Seconds(0.9);
        Key("Right");
        RunUntil(GetEngine(), [&] { return Game().GameState == GameState::GameWin; });
        Frames(1);
    }
    // The clear button, answered OK in its dialog.
    void Clear() {
        Tap(Screen().ClearButton);
        Frames(1);
        Tap("UICommonTips/Button2");
        Frames(1);
    }
    void Leave() {
        Tap(Screen().BackButton);
        Seconds(0.9);
    }

    // Every trace line so far with this "ev", in order.
    std::vector<nlohmann::json> Events(const std::string& ev) const {
        return EventsIn(launch->trace, ev);
    }
    std::vector<std::string> Texts(const std::string& ev, const char* field = "text") const {
        std::vector<std::string> texts;
        for (const auto& e : Events(ev)) texts.push_back(e[field]);
        return texts;
    }

    // The stored record of own level `index`.
    CloudObject Own(size_t index) {
        return launch->Read("LevelData", Player().EditorLevelDatas.at(index)->ObjectId);
    }
    std::vector<StoredLevel> Pending() {
        return StoreAdmin(data / EmbeddedBackend::FileName, launch->engine.Errors()).Pending();
    }
};

}  // namespace lockstep::test
