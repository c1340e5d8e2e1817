/*
 * Checks how the language manager picks Chinese or English from the name of a language and which
 * text each id then gives. Most cases drive a bare manager: ChooseLanguage sets the language, and
 * GetText answers in it until the next choice, so every lookup needs the right choice before it.
 * The last two tests put the component in a scene instead, where it makes its choice from the
 * application's language during the first frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/core/LanguageManager.h"
#include "platform/engine/Engine.h"

namespace lockstep {
namespace {

// A language manager of its own for each case: choosing and looking up need no scene.
struct Texts : ::testing::Test {
    LanguageManager texts;
};

// The name only has to contain "Chinese", so the simplified and traditional variants match as
// well. Japanese falls to English like any other language.
TEST_F(Texts, OnlyLanguageNamesContainingChineseChooseChinese) {
    struct Case {
        const char* language;
        const char* ok;
    };
    for (Case c : {Case{"English", "OK"}, Case{"German", "OK"}, Case{"Japanese", "OK"},
                   Case{"Chinese", "确定"}, Case{"ChineseSimplified", "确定"},
                   Case{"ChineseTraditional", "确定"}}) {
        SCOPED_TRACE(c.language);
        texts.ChooseLanguage(c.language);
        EXPECT_EQ(texts.GetText(LanguageManager::Ok), c.ok);
    }
}

TEST_F(Texts, IdsOutsideTheTableAreEmptyInBothLanguages) {
    for (const char* language : {"Chinese", "English"}) {
        texts.ChooseLanguage(language);
        // An unknown id gives an empty text, not an error; negative ids and the gap at 27 are
        // included.
        for (int id : {0, 27, 99, 1000, -1}) {
            SCOPED_TRACE(std::string(language) + " " + std::to_string(id));
            EXPECT_EQ(texts.GetText(id), "");
        }
    }
}

// Added ids come in blocks that may skip numbers; whatever id has a text has it in both languages.
TEST_F(Texts, EveryIdHasATextInEachLanguage) {
    std::vector<int> ids;
    // Every id from Ok to Down must have a text, so they are listed without looking.
    for (int id = LanguageManager::Ok; id <= LanguageManager::Down; ++id) ids.push_back(id);
    for (int id = LanguageManager::Start_Failed; id < 1000; ++id) {
        texts.ChooseLanguage("Chinese");
        const bool chinese = !texts.GetText(id).empty();
        texts.ChooseLanguage("English");
        // From Start_Failed on, an id empty in both languages is a gap and is passed over; an id
        // with a text in only one fails here.
        EXPECT_EQ(chinese, !texts.GetText(id).empty()) << id;
        if (chinese) ids.push_back(id);
    }
    for (int id : ids) {
        SCOPED_TRACE(id);
        texts.ChooseLanguage("Chinese");
        const std::string chinese = texts.GetText(id);
        texts.ChooseLanguage("English");
        const std::string english = texts.GetText(id);
        EXPECT_FALSE(chinese.empty());
        EXPECT_FALSE(english.empty());
        // Equal texts would mean that an entry was left untranslated.
        EXPECT_NE(chinese, english);
    }
}

TEST_F(Texts, TextsAreExactInBothLanguages) {
    struct Case {
        int id;
        const char* chinese;
        const char* english;
    };
    const Case cases[] = {
        {LanguageManager::Ok, "确定", "OK"},
        {LanguageManager::Exit_Level_Ensure, "你确定要退出关卡吗？",
         "Are you sure exit the level?"},
        {LanguageManager::Congratulations, "恭喜你通关！", "Congratulations on your clearance!"},
        {LanguageManager::Only_One_Type, "只能有一个这种类型的格子", "Only one this type"},
        {LanguageManager::Exit_EditorLevel_Ensure, "退出前记得保存更改，以免丢失数据",
         "Remember to save your changes before logging out to avoid data loss during your next "
         "login"},
        {LanguageManager::Send_Tips, "恭喜你过关，你要把自定义关卡发送到服务器，让其他玩家体验吗",
         "Congratulations on your passing, do you want to send the custom level to the server for "
         "other players to play"},
        {LanguageManager::Send_Success, "非常感谢，请等待审核通过",
         "Thank you. Please wait for approval"},
        {LanguageManager::Down, "下", "Down"},
        {LanguageManager::Delete, "删除", "Delete"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        texts.ChooseLanguage("Chinese");
        EXPECT_EQ(texts.GetText(c.id), c.chinese);
        texts.ChooseLanguage("English");
        EXPECT_EQ(texts.GetText(c.id), c.english);
    }
}

TEST_F(Texts, TheChineseGuideSeparatesItsPhrasesWithTwoPlainSpaces) {
    texts.ChooseLanguage("Chinese");
    const std::string guide = texts.GetText(LanguageManager::Guide_Tips);
    // Two spaces part three phrases. Counting bytes is sound in UTF-8, where no byte of a Chinese
    // character equals a plain space.
    EXPECT_EQ(std::count(guide.begin(), guide.end(), ' '), 2);
    EXPECT_EQ(guide.find("\u3000"), std::string::npos);  // no ideographic space
}

TEST_F(Texts, CreatingTheComponentChoosesFromTheSystemLanguage) {
    for (bool chinese : {true, false}) {
        SCOPED_TRACE(chinese);
        Engine engine;
        engine.App().Language = chinese ? "ChineseTraditional" : "French";
        auto& chosen = engine.GetScene().Root().AddChild("Managers").Add<LanguageManager>();
        chosen.ChooseLanguage(chinese ? "English" : "Chinese");  // the opposite, until created
        // The first frame creates the component, which must replace the opposite choice made
        // above. Without that choice, a default that happened to be right would pass.
        engine.Frame(0);
        EXPECT_EQ(chosen.IsChinese(), chinese);
    }
}

// The choice belongs to each scene's component: one scene choosing does not change another's.
TEST_F(Texts, TwoScenesKeepTheLanguagesTheyChose) {
    Engine chinese, english;
    chinese.App().Language = "Chinese";
    english.App().Language = "English";
    auto& inChinese = chinese.GetScene().Root().AddChild("Managers").Add<LanguageManager>();
    auto& inEnglish = english.GetScene().Root().AddChild("Managers").Add<LanguageManager>();
    chinese.Frame(0);
    english.Frame(0);
    // Looked up only after both have chosen: a language shared between the scenes would now be
    // English in both.
    EXPECT_EQ(inChinese.GetText(LanguageManager::Ok), "确定");
    EXPECT_EQ(inEnglish.GetText(LanguageManager::Ok), "OK");
}

}  // namespace
}  // namespace lockstep
