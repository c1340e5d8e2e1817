/*
 * Works on level records as JSON, without touching a store: it tells which records wait for
 * approval, makes storable records of a catalogue file, and makes a file of stored records. Both
 * conversions copy only the keys in LevelKeys, so any other key is dropped either way.
 */
#include "platform/backend/OperatorStore.h"

namespace lockstep {

using nlohmann::json;

namespace {

// The keys of a level in a catalogue file, in the file's order.
constexpr const char* LevelKeys[] = {"levelName", "levelNameZh", "row",     "col",     "map1",
                                     "map2",      "public",      "checked", "runnable"};

}  // namespace

// Needs an object: value() throws on other JSON, null included.
bool IsPendingLevel(const json& data) {
    return data.value("public", json()) == true && data.value("checked", json()) != true;
}

std::vector<json> LevelsToImport(const json& levels, bool approve) {
    if (!levels.is_array()) throw StoreRefusal("not an array of levels");
    std::vector<json> taken;
    for (size_t i = 0; i < levels.size(); ++i) {
        if (!levels[i].is_object())
            throw StoreRefusal("level " + std::to_string(i) + " is not an object");
        json data = json::object();
        for (const char* key : LevelKeys)
            if (levels[i].contains(key)) data[key] = levels[i][key];
        // Set after the copying, so they replace what the file says.
        data["public"] = true;
        data["checked"] = approve;
        taken.push_back(std::move(data));
    }
    return taken;
}

nlohmann::ordered_json CatalogueFile(const std::vector<StoredLevel>& levels) {
    auto file = nlohmann::ordered_json::array();
    for (const auto& level : levels) {
        if (!level.Damage.empty()) continue;
        auto record = nlohmann::ordered_json::object();
        // ordered_json keeps this order of insertion, where json would sort by name.
        for (const char* key : LevelKeys)
            if (level.Data.contains(key))
                record[key] = nlohmann::ordered_json::parse(level.Data[key].dump());
        file.push_back(std::move(record));
    }
    return file;
}

}  // namespace lockstep
