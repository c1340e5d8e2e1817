/*
 * Turns a JSON record into a level and a level's grids back into JSON, and judges names offered
 * for a level. Reading checks each value before relying on it, and the first refusal throws, so a
 * caller gets a complete level or none. The size is settled before the cells, because it fixes
 * both how many are expected and how large the grids become. Writing is more lenient than reading:
 * an unfilled position is written as null, which the reader refuses.
 */
#include "puzzle/LevelRecord.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "puzzle/LevelName.h"

namespace lockstep {

using nlohmann::json;

namespace {

// Reads a single record. The helpers take the name to look up and, where it differs, the fuller
// key to show in an error, such as "map1[3].RowIndex".
class RecordReader {
  public:
    RecordReader(const std::string& where, const json& record) : _where(where), _record(record) {}

    LevelRef Read() const {
        if (!_record.is_object()) Refuse("", "is not an object");
        auto level = std::make_shared<LevelData>();
        // A name is optional: a level without one is still a level.
        level->LevelName = OptionalText("levelName");
        level->LevelNameZh = OptionalText("levelNameZh");
        level->Row = Int(_record, "row", "row");
        level->Col = Int(_record, "col", "col");
        // Checked before any grid is made: the size decides how much is allocated.
        for (const char* key : {"row", "col"})
            if (const int32_t size = Int(_record, key, key); size < 1 || size > MaxLevelSize)
                Refuse(key, "must be 1 to " + std::to_string(MaxLevelSize));
        level->Public = Bool("public");
        level->Checked = Bool("checked");
        level->Runnable = Bool("runnable");
        // Kept only on a level the operator turned down, and read only by its maker.
        level->RejectReason = OptionalText("rejectReason");
        // Records from before sent copies were tied to their own level lack it.
        level->SentId = OptionalText("sentId");
        // Needs Row and Col already set and within range: ReadGrid multiplies them for the
        // expected count, and its first AddMapCell makes both grids from them.
        ReadGrid(*level, MapType::Black, "map1");
        ReadGrid(*level, MapType::White, "map2");
        return level;
    }

  private:
    // Empty when the key is missing or holds no text.
    std::string OptionalText(const char* name) const {
        // A null or a number under the key counts as no text and is not refused.
        const auto value = _record.find(name);
        return value != _record.end() && value->is_string() ? value->get<std::string>()
                                                            : std::string();
    }

    // With a key the message reads like: where: "row" must be 1 to 7. An empty key stands for the
    // record as a whole and is left out.
    [[noreturn]] void Refuse(const std::string& key, const std::string& what) const {
        throw std::runtime_error(_where + (key.empty() ? "" : ": \"" + key + "\"") + " " + what);
    }

    // The reference points into the record, so nothing is copied, even for a whole grid.
    const json& Member(const json& object, const char* name, const std::string& key) const {
        const auto found = object.find(name);
        if (found == object.end()) Refuse(key, "is missing");
        return *found;
    }

    int32_t Int(const json& object, const char* name, const std::string& key) const {
        const json& value = Member(object, name, key);
        // A number written as 3.0 is a float to the JSON library and is refused, like text.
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

    // With exactly Row x Col cells, no position taken twice means every one is filled.
    void ReadGrid(LevelData& level, MapType map, const char* name) const {
        const json& cells = Member(_record, name, name);
        if (!cells.is_array()) Refuse(name, "is not an array");
        const size_t expected = static_cast<size_t>(level.Row) * static_cast<size_t>(level.Col);
        if (cells.size() != expected)
            Refuse(name, "has " + std::to_string(cells.size()) +
                             " cells, not row x col = " + std::to_string(expected));
        for (size_t i = 0; i < cells.size(); ++i) {
            const std::string key = std::string(name) + "[" + std::to_string(i) + "]";
            const json& object = cells[i];
            if (!object.is_object()) Refuse(key, "is not a cell object");
            auto cell = std::make_shared<CellData>();
            cell->RowIndex = Int(object, "RowIndex", key + ".RowIndex");
            cell->ColIndex = Int(object, "ColIndex", key + ".ColIndex");
            cell->BlockId = Int(object, "BlockId", key + ".BlockId");
            // Has to come before the lookup below, where a negative position would throw
            // std::out_of_range without naming the key.
            if (cell->RowIndex < 0 || cell->RowIndex >= level.Row || cell->ColIndex < 0 ||
                cell->ColIndex >= level.Col)
                Refuse(key, "lies outside the grid of " + std::to_string(level.Row) + " x " +
                                std::to_string(level.Col));
            if (cell->BlockId < static_cast<int32_t>(BlockType::None) ||
                cell->BlockId > static_cast<int32_t>(BlockType::DownRoad))
                Refuse(key + ".BlockId", "is not a block kind (0 to 8)");
            // The grid itself keeps track of the positions taken: it gives no cell until one is
            // stored there, and none either before the grids are made.
            if (level.GetFormationCell(map, cell->RowIndex, cell->ColIndex))
                Refuse(key, "repeats the position (" + std::to_string(cell->RowIndex) + ", " +
                                std::to_string(cell->ColIndex) + ")");
            level.AddMapCell(map, cell);
        }
    }

    std::string _where;
    // Not owned: the record must outlive the reader, which ReadLevelRecord ensures by using the
    // reader up in one expression.
    const json& _record;
};

}  // namespace

LevelRef ReadLevelRecord(const json& record, const std::string& where) {
    return RecordReader(where, record).Read();
}

// Length is counted in code points, not bytes: 24 Chinese characters of three bytes each pass,
// though they take 72 bytes. An empty name passes as well, and malformed UTF-8 fails.
bool IsValidLevelName(std::string_view name) {
    const auto points = DecodeName(name);
    return points && points->size() <= MaxLevelNameLength &&
           std::ranges::all_of(*points, IsLevelNameCharacter);
}

json EncodeGrid(const LevelData& level, MapType map) {
    // Starts as an array, so a level without rows or columns gives [] and not null.
    json cells = json::array();
    for (int r = 0; r < level.Row; ++r)
        for (int c = 0; c < level.Col; ++c) {
            const CellRef cell = level.GetFormationCell(map, r, c);
            if (!cell) {
                // The null holds the place, so the entry for row r and column c stays at index r *
                // Col + c.
                cells.push_back(nullptr);
                continue;
            }
            // The indices written are the cell's own, which can differ from r and c if it was
            // added at an explicit position.
            cells.push_back({{"RowIndex", cell->RowIndex},
                             {"ColIndex", cell->ColIndex},
                             {"BlockId", cell->BlockId}});
        }
    return cells;
}

}  // namespace lockstep
