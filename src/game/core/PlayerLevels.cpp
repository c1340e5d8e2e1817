// The player's own levels on the backend, and the copies sent for approval.
#include <stdexcept>

#include "game/core/PlayerData.h"
#include "platform/backend/Backend.h"
#include "platform/engine/Engine.h"
#include "puzzle/LevelRecord.h"

namespace lockstep {

namespace {

constexpr const char* LevelClass = "LevelData";

void SetGridsAndFlags(CloudObject& record, const LevelData& level, bool isPublic) {
    record.Set("map1", EncodeGrid(level, MapType::Black));
    record.Set("map2", EncodeGrid(level, MapType::White));
    record.Set("public", isPublic);
    record.Set("runnable", level.Runnable);
    record.Set("checked", level.Checked);
}

// A new record with every key of the level; name and size are written only here.
CloudObject NewRecord(const LevelData& level, bool isPublic) {
    CloudObject record = CloudObject::New(LevelClass);
    record.Set("levelName", level.LevelName);
    record.Set("row", level.Row);
    record.Set("col", level.Col);
    SetGridsAndFlags(record, level, isPublic);
    return record;
}

}  // namespace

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
}

Task<void> PlayerData::UpdateLevelData(LevelRef levelData) {
    Backend& client = SignedInClient();
    // Without an id a reference would be a new record: the level would be stored twice.
    if (levelData->ObjectId.empty())
        throw std::runtime_error("the level \"" + levelData->LevelName + "\" has no record");
    CloudObject record = CloudObject::Reference(LevelClass, levelData->ObjectId);
    SetGridsAndFlags(record, *levelData, levelData->Public);
    co_await client.Save(record);
}

Task<void> PlayerData::SendToServer(LevelRef levelData) {
    Backend& client = SignedInClient();
    CloudObject copy = NewRecord(*levelData, true);
    co_await client.Save(copy);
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
