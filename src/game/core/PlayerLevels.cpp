// The player's own levels on the backend, and the copies sent for approval.
#include <algorithm>
#include <stdexcept>

#include "game/core/LevelCloud.h"
#include "game/core/PlayerData.h"
#include "platform/backend/Backend.h"
#include "platform/base/Outcome.h"
#include "platform/engine/Engine.h"
#include "puzzle/CopyName.h"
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
    if (!levelData->SentId.empty()) record.Set("sentId", levelData->SentId);
    co_await client.Save(record);
}

Task<void> PlayerData::SendToServer(LevelRef levelData) {
    Backend& client = SignedInClient();
    CloudObject copy = NewRecord(*levelData, true);
    co_await client.Save(copy);
    // Written with the own level's next write-back, as its cells are.
    levelData->SentId = copy.ObjectId();
    LevelRef sent = CopyOf(*levelData, levelData->LevelName);
    sent->ObjectId = copy.ObjectId();
    sent->Public = true;
    sent->Runnable = levelData->Runnable;
    SentLevelDatas[sent->ObjectId] = sent;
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
