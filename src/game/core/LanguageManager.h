// Every text the interface shows from code, in Chinese or English, by a small integer id. The
// language is the player's pick, kept on the device, or else the system's; it is chosen when the
// component is created and again whenever the player picks another.
#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace lockstep {

class LanguageManager : public Component {
  public:
    enum TextId : int {
        Ok = 1,
        Enter = 2,
        Music = 3,
        Sound = 4,
        Exit_Level_Ensure = 5,
        Cancel = 6,
        Congratulations = 7,
        Quit = 8,
        Guide_Tips = 9,
        Named_Tips = 10,
        Input_Tips = 11,
        Wall = 12,
        Road = 13,
        Start = 14,
        End = 15,
        Only_One_Type = 16,
        Save_Success = 17,
        Exit_EditorLevel_Ensure = 18,
        Create_Map_First = 19,
        Send = 20,
        Send_Tips = 21,
        Send_Success = 22,
        Left = 23,
        Right = 24,
        Up = 25,
        Down = 26,
        // Texts added since start at 100, so the ids above keep their meaning.
        Start_Failed = 100,
        Retry = 101,
        Delete = 102,
        // Toasts of a level that cannot be opened, by what is wrong with it.
        Level_Wrong_Size = 103,
        Level_Damaged = 104,
        Level_No_Start = 105,
        Level_Not_Opened = 106,
        Create_Failed = 107,
        // The game screen's move count and the level's par beside it.
        Moves = 108,
        Par = 109,
        // Said when a locked row of the home list is clicked; "{}" stands for a level's number.
        Locked_Level = 110,
        // The win banner's heading, by the stars earned: three, two, one.
        Result_Perfect = 111,
        Result_Good = 112,
        Result_Solved = 113,
        // The settings screen's rows, and the question before the progress is wiped.
        Patient_Moves = 114,
        Language = 115,
        System_Language = 116,
        Reset_Progress = 117,
        Reset_Progress_Ensure = 118,
        // Asked for a hint where no win is left, and the dialog's two ways back.
        No_Win_Left = 119,
        Undo = 120,
        Restart = 121,
        // Why an attempt failed, told on the seam between the boards.
        Fail_Off_Black = 125,
        Fail_Off_White = 126,
        Fail_Gap_Black = 127,
        Fail_Gap_White = 128,
        Fail_Alone_Black = 129,
        Fail_Alone_White = 130,
        // The help panel: its heading, a line for each kind of cell, the rule of the goals and
        // the keys. The cards that introduce a cell reuse the cell lines.
        Help_Title = 132,
        Help_Road = 133,
        Help_Wall = 134,
        Help_Gap = 135,
        Help_Arrow = 136,
        Help_Start = 137,
        Help_Goal = 138,
        Help_Rule = 139,
        Help_Keys_Move = 140,
        Help_Keys_Undo = 141,
        Help_Keys_More = 142,
        // The editor's line under the grids: the par ("{}" stands for it), or why there is none.
        Solvable_In = 150,
        Black_No_Start = 151,
        Black_No_End = 152,
        White_No_Start = 153,
        White_No_End = 154,
        No_Winning_Swipes = 155,
        Solvable_In_One = 156,
        // The editor's question before both maps are emptied.
        Clear_Level_Ensure = 160,
        // Share codes: the editor's copy, the create dialog's paste and why a paste is refused.
        Copy_Code = 165,
        Paste_Code = 166,
        Code_Copied = 167,
        Code_Not_A_Code = 168,
        Code_Damaged = 169,
        Code_Wrong_Version = 170,
        Code_Oversized = 171,
        Shared_Level_Name = 172,
        // The editor's own levels: a row's status ("{}" stands for the operator's reason), the
        // question before a delete ("{}" for the name), the row's actions and why one failed.
        Status_Draft = 173,
        Status_Passed = 174,
        Status_Waiting = 175,
        Status_Published = 176,
        Status_Rejected = 177,
        Status_Rejected_For = 178,
        Delete_Level_Ensure = 179,
        Rename_Level = 180,
        Level_Change_Failed = 182,
        // Why the name dialog refuses a level's name.
        Level_Name_Rule = 183,
        // A browser that keeps no files (a private window): the notice and its button to play on.
        No_Storage = 184,
        Play_Anyway = 185,
        // Playing without the server: the home screen's mark, and the toast of a level sent
        // while the server is away.
        Offline_Mark = 200,
        Send_Waiting = 201,
        // An own level's status while its sent copy waits on the device for the server.
        Status_Unsent = 202,
    };

    // In the order the settings button steps through them.
    enum class Choice { System, English, Chinese };

    // The text of `id` in the chosen language; "" for an id that has none.
    std::string GetText(int id) const;
    bool IsChinese() const { return _isChinese; }
    // The choice: Chinese for every language name containing "Chinese".
    void ChooseLanguage(const std::string& systemLanguage);
    Choice GetChoice() const { return _choice; }
    // Kept on the device and applied to every text asked for from now on; the screens already
    // shown are the caller's to fill again.
    void SetChoice(Choice choice);
    // What the language button says for `choice`: a language by its own name, so that a player
    // who cannot read the current one still finds theirs.
    std::string ChoiceName(Choice choice) const;

    // Chooses from the kept pick, or the platform's system language name.
    void OnCreate() override;

  private:
    void Apply();
    Choice _choice = Choice::System;
    // Texts asked for before the choice come out in Chinese.
    bool _isChinese = true;
};

}  // namespace lockstep
