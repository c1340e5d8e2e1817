#include "puzzle/LevelRecord.h"

#include <limits>
#include <stdexcept>

namespace lockstep {

using nlohmann::json;

namespace {

class RecordReader {
  public:
    RecordReader(const std::string& where, const json& record, RecordCheck check)
        : _where(where), _record(record), _check(check) {}

    LevelRef Read() const {
        if (!_record.is_object()) Refuse("", "is not an object");
        auto level = std::make_shared<LevelData>();
        // A name is optional: a level without one is still a level.
        if (const auto name = _record.find("levelName"); name != _record.end() && name->is_string())
            level->LevelName = name->get<std::string>();
        level->Row = Int(_record, "row", "row");
        level->Col = Int(_record, "col", "col");
        if (_check == RecordCheck::Complete && (level->Row < 1 || level->Col < 1))
            Refuse("row", "and \"col\" must be at least 1");
        level->Public = Bool("public");
        level->Checked = Bool("checked");
        level->Runnable = Bool("runnable");
        const json& map1 = Cells("map1");
        const json& map2 = Cells("map2");
        if (_check == RecordCheck::Complete) {
            ReadGrid(*level, MapType::Black, map1, "map1", map1.size());
            ReadGrid(*level, MapType::White, map2, "map2", map2.size());
        } else {
            // Both grids are read as far as the Black one goes, pair by pair.
            if (map2.size() < map1.size()) Refuse("map2", "has fewer cells than \"map1\"");
            ReadGrid(*level, MapType::Black, map1, "map1", map1.size());
            ReadGrid(*level, MapType::White, map2, "map2", map1.size());
        }
        return level;
    }

  private:
    [[noreturn]] void Refuse(const std::string& key, const std::string& what) const {
        throw std::runtime_error(_where + (key.empty() ? "" : ": \"" + key + "\"") + " " + what);
    }

    const json& Member(const json& object, const char* name, const std::string& key) const {
        const auto found = object.find(name);
        if (found == object.end()) Refuse(key, "is missing");
        return *found;
    }

    int32_t Int(const json& object, const char* name, const std::string& key) const {
        const json& value = Member(object, name, key);
        if (!value.is_number_integer() ||
            value.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
            value.get<int64_t>() > std::numeric_limits<int32_t>::max())
            Refuse(key, "is not a 32-bit integer");
        return value.get<int32_t>();
    }

    bool Bool(const char* name) const {
        const json& value = Member(_record, name, name);
        if (!value.is_boolean()) Refuse(name, "is not a boolean");
        return value.get<bool>();
    }

    const json& Cells(const char* name) const {
        const json& cells = Member(_record, name, name);
        if (!cells.is_array()) Refuse(name, "is not an array");
        return cells;
    }

    void ReadGrid(LevelData& level, MapType map, const json& cells, const char* name,
                  size_t count) const {
        if (_check == RecordCheck::Complete) {
            const size_t expected = static_cast<size_t>(level.Row) * static_cast<size_t>(level.Col);
            if (cells.size() != expected)
                Refuse(name, "has " + std::to_string(cells.size()) +
                                 " cells, not row x col = " + std::to_string(expected));
        }
        for (size_t i = 0; i < count; ++i) {
            const std::string key = std::string(name) + "[" + std::to_string(i) + "]";
            const json& object = cells[i];
            if (!object.is_object()) Refuse(key, "is not a cell object");
            auto cell = std::make_shared<CellData>();
            cell->RowIndex = Int(object, "RowIndex", key + ".RowIndex");
            cell->ColIndex = Int(object, "ColIndex", key + ".ColIndex");
            cell->BlockId = Int(object, "BlockId", key + ".BlockId");
            if (cell->RowIndex < 0 || cell->RowIndex >= level.Row || cell->ColIndex < 0 ||
                cell->ColIndex >= level.Col)
                Refuse(key, "lies outside the grid of " + std::to_string(level.Row) + " x " +
                                std::to_string(level.Col));
            if (_check == RecordCheck::Complete) {
                if (cell->BlockId < static_cast<int32_t>(BlockType::None) ||
                    cell->BlockId > static_cast<int32_t>(BlockType::DownRoad))
                    Refuse(key + ".BlockId", "is not a block kind (0 to 8)");
                // With exactly row x col cells, no position taken twice means all are filled.
                if (level.GetFormationCell(map, cell->RowIndex, cell->ColIndex))
                    Refuse(key, "repeats the position (" + std::to_string(cell->RowIndex) + ", " +
                                    std::to_string(cell->ColIndex) + ")");
            }
            level.AddMapCell(map, cell);
        }
    }

    std::string _where;
    const json& _record;
    RecordCheck _check;
};

}  // namespace

LevelRef ReadLevelRecord(const json& record, const std::string& where, RecordCheck check) {
    return RecordReader(where, record, check).Read();
}

json EncodeGrid(const LevelData& level, MapType map) {
    json cells = json::array();
    for (int r = 0; r < level.Row; ++r)
        for (int c = 0; c < level.Col; ++c) {
            const CellRef cell = level.GetFormationCell(map, r, c);
            if (!cell) {
                cells.push_back(nullptr);
                continue;
            }
            cells.push_back({{"RowIndex", cell->RowIndex},
                             {"ColIndex", cell->ColIndex},
                             {"BlockId", cell->BlockId}});
        }
    return cells;
}

bool IsComplete(const LevelData& level) {
    if (level.Row < 1 || level.Col < 1) return false;
    for (MapType map : BothMaps)
        for (int r = 0; r < level.Row; ++r)
            for (int c = 0; c < level.Col; ++c)
                if (!level.GetFormationCell(map, r, c)) return false;
    return true;
}

}  // namespace lockstep
