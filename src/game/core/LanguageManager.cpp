#include "game/core/LanguageManager.h"

#include <algorithm>
#include <array>
#include <functional>
#include <iterator>

#include "game/core/Const.h"
#include "platform/device/DeviceServices.h"
#include "platform/engine/Engine.h"

namespace lockstep {

namespace {

using Choice = LanguageManager::Choice;

// How each pick is kept; the system's is kept as no key at all, as before there was a pick.
struct Pick {
    Choice choice;
    const char* kept;
    const char* name;  // in its own script; the system's comes from the table
};
constexpr Pick Picks[] = {
    {Choice::System, "", nullptr},
    {Choice::English, "English", "English"},
    {Choice::Chinese, "Chinese", "中文"},
};

const Pick& PickOf(Choice choice) {
    return Picks[static_cast<size_t>(choice)];
}

struct Texts {
    int id;
    const char* chinese;
    const char* english;
};

constexpr std::array<Texts, LanguageManager::Down> Table{{
    {LanguageManager::Ok, "确定", "OK"},
    {LanguageManager::Enter, "进入", "Enter"},
    {LanguageManager::Music, "音乐", "Music"},
    {LanguageManager::Sound, "音效", "Sound"},
    {LanguageManager::Exit_Level_Ensure, "你确定要退出关卡吗？", "Are you sure exit the level?"},
    {LanguageManager::Cancel, "取消", "Cancel"},
    {LanguageManager::Congratulations, "恭喜你通关！", "Congratulations on your clearance!"},
    {LanguageManager::Quit, "退出", "Quit"},
    {LanguageManager::Guide_Tips,
     "通过滑动屏幕同时移动黑白滑块 使他们同时到达目标点即为通过 "
     "如果移出边界或者其中一个滑块率先到达目标点视为失败",
     "By sliding the screen and moving the black and white players so that they both reach the "
     "target point at the same time, it is considered a failure if the boundary is moved out or "
     "one of the them reaches the target point first"},
    {LanguageManager::Named_Tips, "为你的地图起个名字", "Give your map a name"},
    {LanguageManager::Input_Tips, "只包含数字和字母", "Only numbers and letters"},
    {LanguageManager::Wall, "墙", "Wall"},
    {LanguageManager::Road, "路", "Road"},
    {LanguageManager::Start, "起点", "Start"},
    {LanguageManager::End, "终点", "End"},
    {LanguageManager::Only_One_Type, "只能有一个这种类型的格子", "Only one this type"},
    {LanguageManager::Save_Success, "保存成功", "Save success"},
    {LanguageManager::Exit_EditorLevel_Ensure, "退出前记得保存更改，以免丢失数据",
     "Remember to save your changes before logging out to avoid data loss during your next login"},
    {LanguageManager::Create_Map_First, "请先创建地图", "Please create the map first"},
    {LanguageManager::Send, "发送", "Send"},
    {LanguageManager::Send_Tips, "恭喜你过关，你要把自定义关卡发送到服务器，让其他玩家体验吗",
     "Congratulations on your passing, do you want to send the custom level to the server for "
     "other players to play"},
    {LanguageManager::Send_Success, "非常感谢，请等待审核通过",
     "Thank you. Please wait for approval"},
    {LanguageManager::Left, "左", "Left"},
    {LanguageManager::Right, "右", "Right"},
    {LanguageManager::Up, "上", "Up"},
    {LanguageManager::Down, "下", "Down"},
}};

// Ids from 100 on, in ascending order; features add their rows as blocks, so ids may skip.
constexpr Texts Added[] = {
    {LanguageManager::Start_Failed, "无法载入关卡，请检查网络后重试",
     "The levels could not be loaded. Check the connection and try again."},
    {LanguageManager::Retry, "重试", "Retry"},
    // The caption of the editor's tool that empties cells.
    {LanguageManager::Delete, "删除", "Delete"},
    // Toasts are one line: short enough for its width in both languages.
    {LanguageManager::Level_Wrong_Size, "关卡尺寸有误，无法打开", "This level is the wrong size."},
    {LanguageManager::Level_Damaged, "关卡已损坏，无法打开", "This level is damaged."},
    {LanguageManager::Level_No_Start, "关卡缺少起点，无法打开",
     "This level has no starting point."},
    {LanguageManager::Level_Not_Opened, "无法打开这个关卡", "This level can't be opened."},
    {LanguageManager::Create_Failed, "关卡创建失败，请稍后重试", "Couldn't create the level."},
    // Each is followed by a number: "Moves 4", "Par 6".
    {LanguageManager::Moves, "步数", "Moves"},
    {LanguageManager::Par, "最少步数", "Par"},
    // The number is the level just before the locked one.
    {LanguageManager::Locked_Level, "通过第 {} 关即可解锁本关", "Pass level {} to open this one."},
    {LanguageManager::Result_Perfect, "完美！", "Perfect!"},
    {LanguageManager::Result_Good, "干得漂亮！", "Well done!"},
    {LanguageManager::Result_Solved, "过关！", "Solved!"},
    // The settings screen's rows and the reset's question.
    {LanguageManager::Patient_Moves, "稳步移动", "Patient moves"},
    {LanguageManager::Language, "语言", "Language"},
    {LanguageManager::System_Language, "跟随系统", "System"},
    {LanguageManager::Reset_Progress, "重置进度", "Reset progress"},
    {LanguageManager::Reset_Progress_Ensure, "确定要重置进度吗？关卡将重新锁定，最佳步数也会清空。",
     "Reset all progress? The levels will lock again and your best moves will be cleared."},
    // Share codes.
    {LanguageManager::Copy_Code, "复制代码", "Copy code"},
    {LanguageManager::Paste_Code, "粘贴代码", "Paste code"},
    {LanguageManager::Code_Copied, "关卡代码已复制", "Level code copied."},
    {LanguageManager::Code_Not_A_Code, "剪贴板里没有关卡代码",
     "The clipboard holds no level code."},
    {LanguageManager::Code_Damaged, "关卡代码有误或不完整，请重新复制",
     "This code is damaged or cut short. Copy all of it again."},
    {LanguageManager::Code_Wrong_Version, "这个代码来自其他版本的游戏",
     "This code is from another version of the game."},
    {LanguageManager::Code_Oversized, "这个关卡超出了编辑器的大小",
     "This level is too big for the editor."},
    {LanguageManager::Shared_Level_Name, "分享关卡 {}", "Shared level {}"},
};

// GetText looks the first table up by position, so row i must hold id 1 + i.
template <size_t N>
constexpr bool RowsInIdOrder(const std::array<Texts, N>& table) {
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].id != static_cast<int>(i) + 1) return false;
    }
    return true;
}
static_assert(RowsInIdOrder(Table));
static_assert(std::ranges::adjacent_find(Added, std::greater_equal<>(), &Texts::id) ==
                  std::end(Added),
              "the added texts must be in strictly ascending id order");

const Texts* Find(int id) {
    if (id >= 1 && id <= static_cast<int>(Table.size())) return &Table[static_cast<size_t>(id - 1)];
    const auto* row = std::ranges::lower_bound(Added, id, std::less<>(), &Texts::id);
    return row != std::end(Added) && row->id == id ? row : nullptr;
}

}  // namespace

std::string LanguageManager::GetText(int id) const {
    const Texts* row = Find(id);
    if (!row) return "";
    return _isChinese ? row->chinese : row->english;
}

void LanguageManager::ChooseLanguage(const std::string& systemLanguage) {
    // Simplified and traditional Chinese are reported as variants of the same name.
    _isChinese = systemLanguage.find("Chinese") != std::string::npos;
}

void LanguageManager::OnCreate() {
    // An unknown value (a later version's pick) falls back to the system's language.
    if (const DeviceServices* device = GetEngine().Device) {
        const std::string kept = device->Prefs.GetString(Const::Language, "");
        for (const Pick& pick : Picks)
            if (kept == pick.kept) _choice = pick.choice;
    }
    Apply();
}

void LanguageManager::Apply() {
    switch (_choice) {
        case Choice::System:
            return ChooseLanguage(GetEngine().App().Language);
        case Choice::English:
            _isChinese = false;
            return;
        case Choice::Chinese:
            _isChinese = true;
            return;
    }
}

void LanguageManager::SetChoice(Choice choice) {
    _choice = choice;
    if (DeviceServices* device = GetEngine().Device) {
        if (choice == Choice::System)
            device->Prefs.DeleteKey(Const::Language);
        else
            device->Prefs.SetString(Const::Language, PickOf(choice).kept);
    }
    Apply();
}

std::string LanguageManager::ChoiceName(Choice choice) const {
    const Pick& pick = PickOf(choice);
    return pick.name ? pick.name : GetText(System_Language);
}

}  // namespace lockstep
