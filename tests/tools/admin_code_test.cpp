// lockstep-admin's share codes on the embedded store: every published level exports a code that
// imports as a pending level with the same cells, and a damaged code changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "AdminRun.h"

namespace lockstep {
namespace {

using namespace test;

// Strips every newline at the end, so that captured output can be passed back as an argument and
// compared as a bare code. Text made only of newlines comes out empty.
std::string Trimmed(std::string text) {
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

TEST_F(AdminFixture, EveryPublishedLevelTravelsAsACode) {
    Expect({"init"});
    const auto published = List("catalogue");
    ASSERT_FALSE(published.empty());
    for (const auto& level : published) {
        SCOPED_TRACE(level.name);
        Expect({"export-code", level.id});
        // Taken as a copy because `out` holds the next command's output once the import below has
        // run.
        const std::string code = Trimmed(out);
        ASSERT_TRUE(code.starts_with("LS1-")) << code;
        Expect({"import-code", code, "--name", "Copy of " + level.id});
        const auto imported = Parse(out);
        ASSERT_EQ(imported.size(), 1u);
        EXPECT_EQ(imported[0].name, "Copy of " + level.id);
        EXPECT_EQ(imported[0].size, level.size);
        EXPECT_TRUE(imported[0].damaged.empty());
        // The copy has another name and its own record, yet must export the very same code, so a
        // code can carry neither the level's name nor its id.
        Expect({"export-code", imported[0].id});
        EXPECT_EQ(Trimmed(out), code);
    }
    // One pending level for each published one, while the catalogue keeps its length: an import by
    // code never publishes.
    EXPECT_EQ(List("pending").size(), published.size());
    EXPECT_EQ(List("catalogue").size(), published.size());
}

TEST_F(AdminFixture, ACodeInPiecesAndWithoutANameIsTaken) {
    Expect({"init"});
    Expect({"export-code", List("catalogue")[0].id});
    const std::string code = Trimmed(out);
    const size_t half = code.size() / 2;
    // The two halves arrive as separate arguments and must be joined in order before the code is
    // checked.
    Expect({"import-code", code.substr(0, half), code.substr(half)});
    EXPECT_EQ(Names("pending"), (Lines{"Shared level"}));
}

TEST_F(AdminFixture, ABadCodeOrIdChangesNothing) {
    Expect({"init"});
    Expect({"export-code", List("catalogue")[0].id});
    const std::string code = Trimmed(out);
    // Status 1 is a command that was understood but refused, 2 a command line that is incomplete.
    // The changed code gets a 7 at index 8, or an 8 where a 7 stands already, so it differs from
    // the good one whatever the level is.
    const struct {
        const char* what;
        Lines args;
        int status;
        const char* says;
    } cases[] = {
        {"cut short", {"import-code", code.substr(0, code.size() - 3)}, 1, "cut short"},
        {"changed",
         {"import-code", code.substr(0, 8) + (code[8] == '7' ? "8" : "7") + code.substr(9)},
         1,
         "damaged"},
        {"another version", {"import-code", "LS2" + code.substr(3)}, 1, "another version"},
        {"a name too long", {"import-code", code, "--name", std::string(25, 'n')}, 1, "--name"},
        {"no code", {"import-code"}, 2, "import-code needs a code"},
        {"a name missing", {"import-code", code, "--name"}, 2, "--name needs a name"},
        {"an unknown id", {"export-code", "NoSuchId00"}, 1, "NoSuchId00"},
        {"no id", {"export-code"}, 2, "export-code needs an id"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Run(c.args), c.status);
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
    EXPECT_TRUE(List("pending").empty());
}

}  // namespace
}  // namespace lockstep
