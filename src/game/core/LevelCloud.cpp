/*
 * Both overloads use the same key names, so ReadLevelRecord need not know where a level came from;
 * a key added to one belongs in the other too.
 */
#include "game/core/LevelCloud.h"

#include "puzzle/LevelRecord.h"

namespace lockstep {

using nlohmann::json;

json LevelKeys(const CloudObject& record) {
    json keys = json::object();
    // A key the record lacks stays out of the result, so the reader can tell it from one that is
    // there but holds an empty value.
    for (const char* key : {"levelName", "levelNameZh", "row", "col", "map1", "map2", "public",
                            "checked", "runnable", "rejectReason", "sentId"})
        if (record.Has(key)) keys[key] = record.Get(key);
    return keys;
}

json LevelKeys(const LevelData& level) {
    json keys = {{"levelName", level.LevelName},
                 {"row", level.Row},
                 {"col", level.Col},
                 {"map1", EncodeGrid(level, MapType::Black)},
                 {"map2", EncodeGrid(level, MapType::White)},
                 {"public", level.Public},
                 {"checked", level.Checked},
                 {"runnable", level.Runnable}};
    // Left out when empty, as a record without them reads.
    for (const auto& [key, text] :
         {std::pair{"levelNameZh", &level.LevelNameZh},
          std::pair{"rejectReason", &level.RejectReason}, std::pair{"sentId", &level.SentId}})
        if (!text->empty()) keys[key] = *text;
    return keys;
}

}  // namespace lockstep
