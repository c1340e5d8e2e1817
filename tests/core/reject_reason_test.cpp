// The operator's reason for turning a level down reaches the level its maker loads, and a record
// without one still loads.
#include <gtest/gtest.h>

#include "game/core/LevelCloud.h"
#include "puzzle/LevelRecord.h"

namespace lockstep {
namespace {

using nlohmann::json;

TEST(RejectReason, IsReadFromTheRecordWhenItIsText) {
    const json cells = json::array({{{"RowIndex", 0}, {"ColIndex", 0}, {"BlockId", 3}},
                                    {{"RowIndex", 0}, {"ColIndex", 1}, {"BlockId", 4}}});
    const struct {
        const char* what;
        json reason;  // null: the key is not in the record
        std::string read;
    } cases[] = {
        {"given", "Too close to level 3", "Too close to level 3"},
        {"never rejected", nullptr, ""},
        {"not text", 3, ""},
    };
    const json keys = {{"levelName", "Mine"}, {"row", 1},        {"col", 2},
                       {"map1", cells},       {"map2", cells},   {"public", false},
                       {"checked", false},    {"runnable", true}};
    for (const auto& c : cases) {
        CloudObject record = CloudObject::New("LevelData");
        for (const auto& [key, value] : keys.items()) record.Set(key, value);
        if (!c.reason.is_null()) record.Set("rejectReason", c.reason);
        EXPECT_EQ(ReadLevelRecord(LevelKeys(record), c.what)->RejectReason, c.read) << c.what;
    }
}

}  // namespace
}  // namespace lockstep
