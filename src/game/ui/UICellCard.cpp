#include "game/ui/UICellCard.h"

#include <string>

#include "game/core/Const.h"
#include "game/core/LanguageManager.h"
#include "game/core/Managers.h"
#include "game/core/MapManager.h"
#include "game/core/PlayerData.h"
#include "game/core/UIManager.h"
#include "game/ui/UIGame.h"
#include "platform/scene/Node.h"
#include "platform/scene/ScreenGroup.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Label.h"

namespace lockstep {

namespace {
// The kinds a card introduces, in the order a level with several shows them (one a build), drawn
// as the White board draws them. The four roads with an arrow are one kind, kept under LeftRoad.
struct Intro {
    BlockType kind;
    const char* sprite;  // none: a gap shows only the board beneath
    bool arrow;
    int text;
};
constexpr Intro Intros[] = {
    {BlockType::Wall, "White_Wall", false, LanguageManager::Help_Wall},
    {BlockType::None, "White_Gap", false, LanguageManager::Help_Gap},
    {BlockType::LeftRoad, "White_Road", true, LanguageManager::Help_Arrow},
};

BlockType IntroKind(BlockType type) {
    return type >= BlockType::LeftRoad ? BlockType::LeftRoad : type;
}

int Bit(BlockType kind) {
    return 1 << static_cast<int>(kind);
}

bool Shows(const LevelData& level, BlockType kind) {
    for (MapType map : BothMaps)
        for (int r = 0; r < level.Row; ++r)
            for (int c = 0; c < level.Col; ++c)
                if (const CellRef cell = level.GetFormationCell(map, r, c);
                    cell && IntroKind(static_cast<BlockType>(cell->BlockId)) == kind)
                    return true;
    return false;
}

template <class T>
T* Widget(const Node& root, const char* name) {
    Node* node = root.FindDescendant(name);
    return node ? node->Get<T>() : nullptr;
}
}  // namespace

void UICellCard::OnCreate() {
    _panel = Owner().FindDescendant("CellCardPanel");
}

void UICellCard::OnFrame(float) {
    // Away from the game screen the card is put away, and the next entry looks at its level anew.
    if (!Managers::Instance()->UIManager->Game->ScreenGroup->BlocksPointers) {
        _seen.reset();
        return Dismiss();
    }
    const LevelRef& level = Managers::Instance()->MapManager->LevelData;
    if (!level || level == _seen) return;
    _seen = level;
    Introduce(*level);
}

void UICellCard::Introduce(const LevelData& level) {
    PlayerData& player = *Managers::Instance()->PlayerData;
    const int met = player.GetMetCells();
    for (const Intro& intro : Intros) {
        if ((met & Bit(intro.kind)) || !Shows(level, intro.kind)) continue;
        player.SetMetCells(met | Bit(intro.kind));
        if (auto* cell = Widget<Image>(Owner(), "CellCardCell")) {
            cell->Sprite = intro.sprite ? intro.sprite : "";
            cell->Owner().SetActive(intro.sprite != nullptr);
        }
        if (Node* arrow = Owner().FindDescendant("CellCardArrow")) {
            arrow->SetActive(intro.arrow);
            if (auto* image = arrow->Get<Image>()) image->Tint = Const::WhiteHero;
        }
        if (auto* text = Widget<Label>(Owner(), "CellCardText"))
            text->SetText(Managers::Instance()->LanguageManager->GetText(intro.text));
        if (_panel) _panel->SetActive(true);
        return;
    }
}

void UICellCard::Dismiss() {
    if (_panel) _panel->SetActive(false);
}

bool UICellCard::IsShown() const {
    return _panel && _panel->ActiveSelf();
}

}  // namespace lockstep
