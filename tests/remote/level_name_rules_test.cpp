// The server judges a level's name as the game does: the same letters of every script, digits,
// spaces, '-' and '_', and the same refusals.
#include "puzzle/LevelRecord.h"
#include "remote/Remote.h"

namespace lockstep::test {
namespace {

using nlohmann::json;

// Every name is put to the game's own check and then to the server, and both must give the verdict
// in the table.
TEST(LevelNameRules, TheServerTakesExactlyTheNamesTheGameTakes) {
    REQUIRE_SERVER();
    const std::string token = SignedUp();
    const struct {
        const char* what;
        std::string name;
        bool allowed;
    } cases[] = {
        {"letters, digits, a space, '-' and '_'", "Level 2-b_x", true},
        {"Chinese letters", "关卡一", true},
        {"Greek, Cyrillic and Korean", "Ωμέγα Жук 한글", true},
        {"a combining accent", "e\u0301", true},
        {"Hindi with its vowel marks", "हिन्दी", true},
        {"24 letters outside the basic plane",
         [] {
             // One letter in four bytes of UTF-8: the name is 24 letters, but 96 bytes or 48
             // UTF-16 units, so a length counted in either of those would come out too long.
             std::string name;
             for (int i = 0; i < 24; ++i) name += "\xF0\xA0\x80\x80";
             return name;
         }(),
         true},
        {"an emoji", "Level 😀", false},
        {"ASCII punctuation", "Hi!", false},
        {"Chinese punctuation", "关卡，一", false},
        {"a full-width space", "关\u3000卡", false},
        {"a currency sign", "5€", false},
        {"a tab", "a\tb", false},
        {"a zero-width joiner", "a\u200Db", false},
    };
    for (const auto& c : cases) {
        // A mismatch here ends the test, so the server is not measured against a verdict the game
        // doesn't share.
        ASSERT_EQ(IsValidLevelName(c.name), c.allowed) << "the game: " << c.what;
        // The name is replaced in a level that is otherwise the same kind each time, which leaves
        // the name to account for a 400.
        json level = TinyLevel(Unique("names"), false, false);
        level["levelName"] = c.name;
        const Answer answer = AsClient("POST", "/classes/LevelData", level.dump(), token);
        EXPECT_EQ(answer.status, c.allowed ? 201 : 400) << c.what << ": " << answer.body.dump();
    }
}

}  // namespace
}  // namespace lockstep::test
