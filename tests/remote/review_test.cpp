// The operator's review on the server: the same report and the same refusals as on the embedded
// store, and a rejection's reason that only the level's maker reads.
#include <sstream>

#include "admin/AdminCommands.h"
#include "remote/Remote.h"
#include "tools/Drawn.h"

namespace lockstep::test {
namespace {

using nlohmann::json;
using Lines = std::vector<std::string>;

// Runs the admin commands inside the test process and judges them by their exit status and printed
// text. Import writes levels to a file, runs the import command and returns the new ids; ReviewOf
// and Published then look for those ids in what the pending and catalogue commands print. All of
// them go through Admin, which replaces out and err on each call, so a test must read these before
// the next command. Ids gathered in made are withdrawn by TearDown.
struct ServerReview : ::testing::Test {
    TempFolder folder;
    std::string out;
    std::string err;
    std::vector<std::string> made;  // taken out of both lists when the test ends

    void TearDown() override {
        for (const auto& id : made)
            AsOperator("PUT", "/classes/LevelData/" + id, json{{"public", false}});
    }
    int Admin(Lines args) {
        // The server options go before the command's own words. args is a copy, so the caller's
        // list stays as it was.
        args.insert(args.begin(), {"--server", Env("LOCKSTEP_TEST_SERVER"), "--app-id",
                                   Env("LOCKSTEP_TEST_APP_ID")});
        std::ostringstream o, e;
        const int status = RunAdmin(args, o, e);
        out = o.str();
        err = e.str();
        return status;
    }
    // The ids of the levels imported, in the file's order.
    Lines Import(const std::vector<json>& levels, bool approve) {
        const fs::path file = folder.path / "levels.json";
        WriteFileAtomically(file, json(levels).dump());
        Lines args = {"import", file.string()};
        if (approve) args.push_back("--approve");
        EXPECT_EQ(Admin(args), 0) << err;
        Lines ids;
        std::istringstream lines(out);
        // Relies on one printed line per level, opening with an id of exactly ten characters.
        for (std::string line; std::getline(lines, line);) ids.push_back(line.substr(0, 10));
        made.insert(made.end(), ids.begin(), ids.end());
        return ids;
    }
    // What `pending` says of the level after its first five fields.
    std::string ReviewOf(const std::string& id) {
        EXPECT_EQ(Admin({"pending"}), 0) << err;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            if (!line.starts_with(id + "\t")) continue;
            size_t at = 0;
            // Each pass moves just behind the next tab, so after five passes the sixth field
            // begins: "a\tb\tc\td\te\t2\tnot won\t-" leaves "2\tnot won\t-". The line must hold at
            // least five tabs.
            for (int field = 0; field < 5; ++field) at = line.find('\t', at) + 1;
            return line.substr(at);
        }
        return "not listed";
    }
    // Gives the ids in the order asked for, not the catalogue's, so the result can be compared
    // directly with the list passed in.
    Lines Published(const Lines& ids) {
        EXPECT_EQ(Admin({"catalogue"}), 0) << err;
        Lines found;
        for (const auto& id : ids)
            if (out.find(id + "\t") != std::string::npos) found.push_back(id);
        return found;
    }
};

// Shapes no other test publishes, so that what they duplicate is known.
const std::vector<std::string> Black = {"S.#", "..E", "#.."};
const std::vector<std::string> White = {"S._", "..E", "..."};

TEST_F(ServerReview, PendingIsJudgedAndApproveRefusesUnlessForced) {
    REQUIRE_SERVER();
    const std::string tag = Unique("r");
    // Approved before the others are imported, so that "Half" has a published level to duplicate.
    const std::string original = Import({Drawn(tag + "P", Black, White)}, true)[0];
    // "Fresh" passes false as its last argument and is reported as "not won". "Half" is Black and
    // White turned half: rows in reverse order, each read backwards, so Black's last row "#.."
    // becomes the first row "..#".
    const Lines ids = Import({Drawn(tag + "Fresh", {"S.", ".E"}, {"S.", ".E"}, false),
                              Drawn(tag + "Stuck", {"SE"}, {"ES"}),
                              Drawn(tag + "Half", {"..#", "E..", "#.S"}, {"...", "E..", "_.S"})},
                             false);
    EXPECT_EQ(ReviewOf(ids[0]), "2\tnot won\t-");
    EXPECT_EQ(ReviewOf(ids[1]), "unsolvable\twon\t-");
    // Compares from the first tab on, leaving the first of the three fields unchecked for this
    // level.
    EXPECT_EQ(ReviewOf(ids[2]).substr(ReviewOf(ids[2]).find('\t')),
              "\twon\tduplicates " + original + " (turned half)");

    // Each batch pairs the good level with one bad one. The good one must stay out of the
    // catalogue too, as a refusal holds for the whole command.
    for (const auto& bad : {ids[1], ids[2]}) {
        EXPECT_EQ(Admin({"approve", ids[0], bad}), 1) << bad;
        EXPECT_NE(err.find("level " + bad), std::string::npos) << err;
        EXPECT_EQ(Published({ids[0], bad}), Lines{}) << bad;
    }
    EXPECT_EQ(Admin({"approve", ids[0], ids[1], ids[2], "--force"}), 0) << err;
    EXPECT_EQ(Published(ids), ids);
}

TEST_F(ServerReview, ARejectionsReasonIsReadByTheMakerAlone) {
    REQUIRE_SERVER();
    const std::string maker = SignedUp();
    const std::string other = SignedUp();
    const Answer sent = AsClient("POST", "/classes/LevelData",
                                 Drawn(Unique("sent"), {"S.", ".E"}, {"S.", ".E"}).dump(), maker);
    ASSERT_EQ(sent.status, 201) << sent.body;
    const std::string id = sent.body["objectId"];
    // Noted before the review, since the last step makes the level public again and TearDown has
    // to withdraw it.
    made.push_back(id);

    ASSERT_EQ(Admin({"reject", id, "--reason", "Too close to level 3"}), 0) << err;
    const std::string path = "/classes/LevelData/" + id;
    const Answer read = AsClient("GET", path, "", maker);
    EXPECT_EQ(read.status, 200);
    EXPECT_EQ(read.body.value("rejectReason", ""), "Too close to level 3") << read.body;
    // The default is true, so an answer without the field fails.
    EXPECT_EQ(read.body.value("public", true), false);
    EXPECT_EQ(AsClient("GET", path, "", other).status, 404);
    // The maker may send the level again, but not write the operator's words.
    EXPECT_NE(AsClient("PUT", path, json{{"rejectReason", "Fine"}}.dump(), maker).status, 200);
    EXPECT_EQ(AsClient("PUT", path, json{{"public", true}}.dump(), maker).status, 200);
}

}  // namespace
}  // namespace lockstep::test
