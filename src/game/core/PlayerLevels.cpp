// The player's own levels on the backend, and the copies sent for approval.
#include <algorithm>
#include <stdexcept>

#include "game/core/LevelCloud.h"
#include "game/core/PlayerData.h"
#include "platform/backend/Backend.h"
#include "platform/backend/OfflineCopy.h"
#include "platform/base/Outcome.h"
#include "platform/engine/Engine.h"
#include "puzzle/CopyName.h"
#include "puzzle/LevelRecord.h"

namespace lockstep {

namespace {

constexpr const char* LevelClass = "LevelData";

nlohmann::json GridsAndFlags(const LevelData& level, bool isPublic) {
    return {{"map1", EncodeGrid(level, MapType::Black)},
            {"map2", EncodeGrid(level, MapType::White)},
            {"public", isPublic},
            {"runnable", level.Runnable},
            {"checked", level.Checked}};
}

// Every key of the level for a new record; name and size are written only here.
nlohmann::json NewKeys(const LevelData& level, bool isPublic) {
    nlohmann::json keys = GridsAndFlags(level, isPublic);
    keys["levelName"] = level.LevelName;
    keys["row"] = level.Row;
    keys["col"] = level.Col;
    return keys;
}

// What an own level's write-back writes.
nlohmann::json WrittenKeys(const LevelData& level) {
    nlohmann::json keys = GridsAndFlags(level, level.Public);
    if (!level.SentId.empty()) keys["sentId"] = level.SentId;
    return keys;
}

CloudObject With(CloudObject record, const nlohmann::json& keys) {
    for (const auto& [key, value] : keys.items()) record.Set(key, value);
    return record;
}

CloudObject NewRecord(const LevelData& level, bool isPublic) {
    return With(CloudObject::New(LevelClass), NewKeys(level, isPublic));
}

// Cells of its own: the cells of a level are shared by whoever holds them.
LevelRef CopyOf(const LevelData& level, const std::string& name) {
    auto copy = std::make_shared<LevelData>();
    copy->LevelName = name;
    copy->Row = level.Row;
    copy->Col = level.Col;
    for (const MapType map : BothMaps)
        for (int row = 0; row < level.Row; ++row)
            for (int col = 0; col < level.Col; ++col)
                if (const CellRef cell = level.GetFormationCell(map, row, col))
                    copy->AddMapCell(map, std::make_shared<CellData>(*cell));
    return copy;
}

}  // namespace

LevelRef SentCopy(const LevelData& level, const std::string& id) {
    LevelRef sent = CopyOf(level, level.LevelName);
    sent->ObjectId = id;
    sent->Public = true;
    sent->Runnable = level.Runnable;
    return sent;
}

Backend& PlayerData::SignedInClient() const {
    if (!Client || !CurrentUser) throw std::runtime_error("no player is signed in");
    return *Client;
}

Task<void> PlayerData::CreateLevelData(LevelRef levelData) {
    Backend& client = SignedInClient();
    CloudObject record = NewRecord(*levelData, levelData->Public);
    co_await client.Save(record);
    // Appended through a reference of the user, not the signed-in user itself: after a failed
    // save the append would stay pending there, and the next creation would store this level too.
    CloudObject user = CloudObject::Reference(CloudObject::UserClass, CurrentUser->ObjectId());
    user.AddToArray("editorLevelDatas", record);
    co_await client.Save(user);
    levelData->ObjectId = record.ObjectId();
    EditorLevelDatas.push_back(levelData);
    KeepForOffline();
}

Task<void> PlayerData::UpdateLevelData(LevelRef levelData) {
    Backend& client = SignedInClient();
    // Without an id a reference would be a new record: the level would be stored twice.
    if (levelData->ObjectId.empty())
        throw std::runtime_error("the level \"" + levelData->LevelName + "\" has no record");
    const nlohmann::json keys = WrittenKeys(*levelData);
    // Through the device, where it waits while the server cannot be reached.
    if (Offline) {
        // Made apart from the co_await: GCC cannot keep a string literal's array in a
        // coroutine's frame across the suspension.
        auto queued = Queue(QueuedWrite{0, {}, LevelClass, levelData->ObjectId, keys, {}});
        co_await std::move(queued);
        co_return;
    }
    co_await client.Save(With(CloudObject::Reference(LevelClass, levelData->ObjectId), keys));
}

Task<void> PlayerData::SendToServer(LevelRef levelData) {
    Backend& client = SignedInClient();
    std::string id;
    if (Offline) {
        auto queued = Queue(QueuedWrite{
            0, {}, LevelClass, {}, NewKeys(*levelData, true), levelData->ObjectId, true});
        id = co_await std::move(queued);
        // Its id reaches the own level when the copy lands.
        if (id.empty()) co_return;
    } else {
        CloudObject copy = NewRecord(*levelData, true);
        co_await client.Save(copy);
        id = copy.ObjectId();
    }
    // Written with the own level's next write-back, as its cells are.
    levelData->SentId = id;
    SentLevelDatas[id] = SentCopy(*levelData, id);
    KeepForOffline();
}

Task<void> PlayerData::ReadSentLevelDatas() {
    Backend& client = SignedInClient();
    for (size_t i = 0; i < EditorLevelDatas.size(); ++i) {
        const std::string id = EditorLevelDatas[i]->SentId;
        if (id.empty()) continue;
        CloudObject record = CloudObject::Reference(LevelClass, id);
        if (!co_await Attempt(client.Fetch(record))) continue;
        try {
            LevelRef sent = ReadLevelRecord(LevelKeys(record), "sent level " + id);
            sent->ObjectId = id;
            SentLevelDatas[id] = sent;
        } catch (const std::exception&) {
            // A copy the game cannot build says nothing about its review either.
        }
    }
}

Task<void> PlayerData::RenameLevelData(LevelRef levelData, std::string name) {
    Backend& client = SignedInClient();
    CloudObject record = CloudObject::Reference(LevelClass, levelData->ObjectId);
    record.Set("levelName", name);
    co_await client.Save(record);
    levelData->LevelName = name;
    KeepForOffline();
}

Task<LevelRef> PlayerData::DuplicateLevelData(LevelRef levelData) {
    std::vector<std::string> names;
    for (const auto& level : EditorLevelDatas) names.push_back(level->LevelName);
    LevelRef copy = CopyOf(*levelData, CopyName(levelData->LevelName, names));
    co_await CreateLevelData(copy);
    co_return copy;
}

Task<void> PlayerData::DeleteLevelData(LevelRef levelData) {
    Backend& client = SignedInClient();
    // Off the list first: a record that then fails to go is never shown again, while a list
    // that kept a removed record would lose the level's row to a missing record.
    std::vector<CloudObject> kept;
    for (const auto& level : EditorLevelDatas)
        if (level != levelData) kept.push_back(CloudObject::Reference(LevelClass, level->ObjectId));
    CloudObject user = CloudObject::Reference(CloudObject::UserClass, CurrentUser->ObjectId());
    user.Set("editorLevelDatas", std::move(kept));
    co_await client.Save(user);
    std::erase(EditorLevelDatas, levelData);
    KeepForOffline();
    co_await client.Delete(CloudObject::Reference(LevelClass, levelData->ObjectId));
}

Task<void> PlayerData::UpdateAllLevelData() {
    if (!Client || !CurrentUser) co_return;
    // The length is taken anew each time: a level created meanwhile is written too.
    for (size_t i = 0; i < EditorLevelDatas.size(); ++i)
        co_await UpdateLevelData(EditorLevelDatas[i]);
}

void PlayerData::UpdateLevelData() {
    GetEngine().Spawn(UpdateAllLevelData());
}

}  // namespace lockstep
