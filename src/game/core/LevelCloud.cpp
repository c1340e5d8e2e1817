#include "game/core/LevelCloud.h"

namespace lockstep {

using nlohmann::json;

json LevelKeys(const CloudObject& record) {
    json keys = json::object();
    for (const char* key : {"levelName", "levelNameZh", "row", "col", "map1", "map2", "public",
                            "checked", "runnable", "rejectReason", "sentId"})
        if (record.Has(key)) keys[key] = record.Get(key);
    return keys;
}

}  // namespace lockstep
