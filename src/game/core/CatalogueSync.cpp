#include "game/core/CatalogueSync.h"

#include <algorithm>
#include <map>
#include <set>

#include "game/core/LevelCloud.h"
#include "platform/backend/Backend.h"

namespace lockstep {

namespace {

const char* const LevelClass = "LevelData";

// Every page of it: asked whole, so a full last page costs no empty one after it.
Task<std::vector<CloudObject>> AllPages(Backend& client, CloudQuery query) {
    query.Whole = true;
    co_return co_await client.Find(std::move(query));
}

CachedLevel Cached(const CloudObject& record) {
    return {record.ObjectId(), record.CreatedAt(), record.UpdatedAt(), LevelKeys(record)};
}

bool IsPublished(const CloudObject& record) {
    return record.Get("public") == true && record.Get("checked") == true;
}

// The server's own clock decides what counts as changed, never the device's.
std::string Latest(const std::vector<CloudObject>& records, std::string since) {
    for (const auto& record : records) since = std::max(since, record.UpdatedAt());
    return since;
}

Task<void> DownloadAll(Backend& client, CatalogueCopy& cache) {
    const auto records = co_await AllPages(client, Published());
    std::vector<CachedLevel> levels;
    for (const auto& record : records) levels.push_back(Cached(record));
    cache.Replace(levels, Latest(records, ""));
}

}  // namespace

CloudQuery Published() {
    CloudQuery query;
    query.ClassName = LevelClass;
    query.EqualTo.emplace_back("public", true);
    query.EqualTo.emplace_back("checked", true);
    query.AscendingBy = "createdAt";
    return query;
}

CloudQuery FirstSyncQuery(const CatalogueCopy& cache) {
    CloudQuery query = Published();
    query.Whole = true;
    // A listing: any one key will do, as the ids and times come with every record.
    if (!cache.LastSync().empty()) query.Keys = {"public"};
    return query;
}

Task<void> SyncCatalogue(Backend& client, CatalogueCopy& cache) {
    const std::string last = cache.LastSync();
    if (last.empty()) co_return co_await DownloadAll(client, cache);

    const auto listed = co_await AllPages(client, FirstSyncQuery(cache));
    std::map<std::string, std::string> kept;
    for (const auto& level : cache.Levels()) kept[level.ObjectId] = level.UpdatedAt;
    std::set<std::string> stale;
    std::set<std::string> published;
    for (const auto& record : listed) {
        published.insert(record.ObjectId());
        const auto it = kept.find(record.ObjectId());
        if (it == kept.end() || it->second != record.UpdatedAt()) stale.insert(record.ObjectId());
    }
    std::vector<std::string> withdrawn;
    for (const auto& [id, updated] : kept)
        if (!published.contains(id)) withdrawn.push_back(id);
    if (stale.empty()) {
        cache.Update({}, withdrawn, last);
        co_return;
    }

    // Not filtered on publication: a level taken back is among the changed ones too, and is
    // dropped here.
    CloudQuery changes;
    changes.ClassName = LevelClass;
    changes.UpdatedAfter = last;
    changes.AscendingBy = "updatedAt";
    const auto changed = co_await AllPages(client, changes);
    std::vector<CachedLevel> fresh;
    for (const auto& record : changed) {
        stale.erase(record.ObjectId());
        if (IsPublished(record))
            fresh.push_back(Cached(record));
        else
            withdrawn.push_back(record.ObjectId());
    }
    // A listed change the query did not return (stamped no later than the last sync, by a
    // server whose clock lags): only a complete download is sure to hold it.
    if (!stale.empty()) co_return co_await DownloadAll(client, cache);
    cache.Update(fresh, withdrawn, Latest(changed, last));
}

}  // namespace lockstep
