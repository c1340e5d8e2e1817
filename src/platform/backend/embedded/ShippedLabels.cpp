/*
 * Brings stored copies of a shipped level up to date without touching the level itself. Records
 * are found by name, kept if their boards equal the shipped ones, and merged with the shipped
 * labels in memory; those that really changed are then written back.
 */
#include "ShippedLabels.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "StoreSchema.h"

namespace lockstep::store {

using nlohmann::json;

namespace {

// What a level is: a player's progress and best moves hold to these.
constexpr const char* Boards[] = {"row", "col", "map1", "map2"};
// How the record stands, the operator's and the store's to say, and the name it is known by.
constexpr const char* Kept[] = {"levelName", "public", "checked", "runnable", "rejectReason"};

// A key in neither list counts as a label, so a new catalogue key is copied unless it is added to
// one of them.
bool IsLabel(const std::string& key) {
    const auto is = [&key](const char* other) { return key == other; };
    return std::none_of(std::begin(Boards), std::end(Boards), is) &&
           std::none_of(std::begin(Kept), std::end(Kept), is);
}

// A board missing on either side counts as a difference, even when both lack it.
bool SameBoards(const json& a, const json& b) {
    return std::all_of(std::begin(Boards), std::end(Boards), [&](const char* key) {
        return a.contains(key) && b.contains(key) && a[key] == b[key];
    });
}

}  // namespace

void RelabelShipped(sqlite::Database& db, const json& shipped, const std::string& now) {
    auto found = db.Prepare(
        "SELECT id, data FROM records WHERE class = ? AND json_valid(data) AND "
        "json_extract(data, '$.levelName') = ?");
    found.Bind(1, LevelClass).Bind(2, shipped["levelName"].get<std::string>());
    // Changes are collected first, so no row is updated while the SELECT is still walking the same
    // table.
    std::vector<std::pair<std::string, json>> changed;
    while (found.Step()) {
        auto data = ReadData(found.Text(1));
        if (!data || !SameBoards(*data, shipped)) continue;
        json relabelled = *data;
        for (const auto& [key, value] : shipped.items())
            if (IsLabel(key)) relabelled[key] = value;
        // An unchanged record keeps its old `updated` time, so a second run with the same level
        // writes nothing.
        if (relabelled != *data) changed.emplace_back(found.Text(0), std::move(relabelled));
    }
    for (const auto& [id, data] : changed)
        db.Prepare("UPDATE records SET data = ?, updated = ? WHERE class = ? AND id = ?")
            .Bind(1, data.dump())
            .Bind(2, now)
            .Bind(3, LevelClass)
            .Bind(4, id)
            .Run();
}

}  // namespace lockstep::store
