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
    // The hint's answer where no win is left.
    {LanguageManager::No_Win_Left, "当前局面已无法过关。", "You can't win from here."},
    {LanguageManager::Undo, "撤销", "Undo"},
    {LanguageManager::Restart, "重新开始", "Restart"},
    // Said of a board rather than a piece's colour: the dark board's piece is the light one.
    {LanguageManager::Fail_Off_Black, "棋子走出了黑色棋盘", "Off the edge of the black board."},
    {LanguageManager::Fail_Off_White, "棋子走出了白色棋盘", "Off the edge of the white board."},
    {LanguageManager::Fail_Gap_Black, "棋子掉进了黑色棋盘的空洞", "Into a gap on the black board."},
    {LanguageManager::Fail_Gap_White, "棋子掉进了白色棋盘的空洞", "Into a gap on the white board."},
    {LanguageManager::Fail_Alone_Black, "只有黑色棋盘的棋子到了终点",
     "Only the black board's piece reached its goal."},
    {LanguageManager::Fail_Alone_White, "只有白色棋盘的棋子到了终点",
     "Only the white board's piece reached its goal."},
    // The help panel and the cards that introduce a cell: one short sentence a line.
    {LanguageManager::Help_Title, "玩法", "How to play"},
    {LanguageManager::Help_Road, "道路：棋子可以走上去。", "Road: a piece can step onto it."},
    {LanguageManager::Help_Wall, "墙：棋子撞上后留在原地。",
     "Wall: a piece bumps into it and stays."},
    {LanguageManager::Help_Gap, "空洞：走进去或走出棋盘就失败。",
     "Gap: stepping in, or off the board, fails."},
    {LanguageManager::Help_Arrow, "箭头：把到达的棋子再推一格。",
     "Arrow: pushes an arriving piece one more cell."},
    {LanguageManager::Help_Start, "起点：棋子从这里出发。", "Start: the piece sets off from here."},
    {LanguageManager::Help_Goal, "终点：棋子要停在这里。", "Goal: the piece has to end up here."},
    {LanguageManager::Help_Rule, "两个棋子必须同时停在各自的终点上；只有一个到达就算失败。",
     "Both pieces must rest on their goals at the same time. One there alone fails."},
    {LanguageManager::Help_Keys_Move, "方向键或 W A S D：移动", "Arrow keys or W A S D: move"},
    {LanguageManager::Help_Keys_Undo, "U、Backspace 或 Ctrl+Z：撤销",
     "U, Backspace or Ctrl+Z: undo"},
    {LanguageManager::Help_Keys_More, "H 提示 · R 重来 · Esc 返回 · F1 帮助",
     "H hint · R restart · Esc back · F1 help"},
    // Under the editor's grids, one line in both languages.
    {LanguageManager::Solvable_In, "最少 {} 步即可过关", "Solvable in {} moves"},
    {LanguageManager::Black_No_Start, "黑色地图还没有起点", "The Black map has no Start"},
    {LanguageManager::Black_No_End, "黑色地图还没有终点", "The Black map has no End"},
    {LanguageManager::White_No_Start, "白色地图还没有起点", "The White map has no Start"},
    {LanguageManager::White_No_End, "白色地图还没有终点", "The White map has no End"},
    {LanguageManager::No_Winning_Swipes, "怎么滑动都无法让两枚棋子同时到达终点",
     "No swipes lead both pieces home"},
    {LanguageManager::Solvable_In_One, "只需 1 步即可过关", "Solvable in 1 move"},
    // The editor's clear, which undo takes back.
    {LanguageManager::Clear_Level_Ensure, "清空两张地图吗？可以撤销。",
     "Clear both maps? You can undo this."},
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
    // The editor's own levels.
    {LanguageManager::Status_Draft, "草稿", "Draft"},
    {LanguageManager::Status_Passed, "已试玩通关", "Passed"},
    {LanguageManager::Status_Waiting, "等待审核", "Waiting for review"},
    {LanguageManager::Status_Published, "已发布", "Published"},
    {LanguageManager::Status_Rejected, "未通过审核", "Rejected"},
    {LanguageManager::Status_Rejected_For, "未通过审核：{}", "Rejected: {}"},
    {LanguageManager::Delete_Level_Ensure, "删除“{}”吗？已提交审核的副本会保留。",
     "Delete \"{}\"? A copy sent for review stays there."},
    {LanguageManager::Rename_Level, "重命名", "Rename"},
    {LanguageManager::Level_Change_Failed, "操作失败，请稍后重试", "Couldn't change the level."},
    // The name rule, told when the dialog refuses a name.
    {LanguageManager::Level_Name_Rule, "最多 24 个文字、数字、空格、- 或 _",
     "Up to 24 letters, digits, spaces, - or _"},
    // A browser that keeps no files; the dialog's other button reloads to ask again.
    {LanguageManager::No_Storage, "这个浏览器不允许保存，关闭页面后进度会丢失",
     "This browser won't let the game save. Your progress ends when you close the page."},
    {LanguageManager::Play_Anyway, "继续玩", "Play anyway"},
    // Playing without the server.
    {LanguageManager::Offline_Mark, "离线：进度先保存在本机",
     "Offline: progress saved on this device"},
    {LanguageManager::Send_Waiting, "已保存在本机，联网后会自动提交审核",
     "Saved on this device. It will be sent for review once the server is back."},
    // An own level whose sent copy has not reached the server yet.
    {LanguageManager::Status_Unsent, "等待发送", "Waiting to send"},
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
