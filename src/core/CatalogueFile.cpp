/*
 * Turns a JSON array of level records into level objects, refusing the whole file at the first
 * fault. ReadCatalogue opens and parses the file, then gives each record to a RecordReader of its
 * own. The reader takes the dimensions first, because both grids are checked against them, then
 * the flags and the cells. Every refusal is a runtime_error that names the file and, inside a
 * record, the level's index and the key at fault.
 */
#include "core/CatalogueFile.h"

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace lockstep {

namespace {

using nlohmann::json;

class RecordReader {
  public:
    // The index counts from 0, so the third record is reported as level 2. The record is held by
    // reference and must outlive the reader.
    RecordReader(const std::filesystem::path& file, size_t index, const json& record)
        : _where(file.string() + ": level " + std::to_string(index)), _record(record) {}

    LevelRef Read() const {
        if (!_record.is_object()) Refuse("", "is not an object");
        auto level = std::make_shared<LevelData>();
        // As on the server, a name is optional.
        if (const auto name = _record.find("levelName"); name != _record.end() && name->is_string())
            level->LevelName = name->get<std::string>();
        level->Row = Int(_record, "row", "row");
        level->Col = Int(_record, "col", "col");
        // The key and the text join into one sentence: "row" and "col" must be at least 1.
        if (level->Row < 1 || level->Col < 1) Refuse("row", "and \"col\" must be at least 1");
        level->Public = Bool("public");
        level->Checked = Bool("checked");
        level->Runnable = Bool("runnable");
        ReadGrid(*level, 1, "map1");
        ReadGrid(*level, 2, "map2");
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
        // The range is tested in 64 bits before narrowing, so 2147483648 is refused instead of
        // wrapping to a negative number. A number written as 3.0 is refused too, since JSON
        // parsing makes it a float.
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

    void ReadGrid(LevelData& level, int index, const char* name) const {
        const json& cells = Member(_record, name, name);
        if (!cells.is_array()) Refuse(name, "is not an array");
        // Read has already refused dimensions below 1, so no negative value is converted to a huge
        // unsigned count. A 7 x 7 level needs exactly 49 cells in each map.
        const size_t count = static_cast<size_t>(level.Row) * static_cast<size_t>(level.Col);
        if (cells.size() != count)
            Refuse(name, "has " + std::to_string(cells.size()) +
                             " cells, not row x col = " + std::to_string(count));
        for (size_t i = 0; i < cells.size(); ++i) {
            // Names the cell in messages, such as map1[3], and its members as map1[3].RowIndex.
            const std::string key = std::string(name) + "[" + std::to_string(i) + "]";
            const json& object = cells[i];
            if (!object.is_object()) Refuse(key, "is not a cell object");
            auto cell = std::make_shared<CellData>();
            cell->RowIndex = Int(object, "RowIndex", key + ".RowIndex");
            cell->ColIndex = Int(object, "ColIndex", key + ".ColIndex");
            cell->BlockId = Int(object, "BlockId", key + ".BlockId");
            // The bounds are settled before the position is used to look up or store a cell.
            if (cell->RowIndex < 0 || cell->RowIndex >= level.Row || cell->ColIndex < 0 ||
                cell->ColIndex >= level.Col)
                Refuse(key, "lies outside the grid of " + std::to_string(level.Row) + " x " +
                                std::to_string(level.Col));
            if (cell->BlockId < static_cast<int32_t>(BlockType::None) ||
                cell->BlockId > static_cast<int32_t>(BlockType::DownRoad))
                Refuse(key + ".BlockId", "is not a block kind (0 to 8)");
            // With exactly row x col cells, no position taken twice means every one is filled.
            if (level.GetFormationCell(index, cell->RowIndex, cell->ColIndex))
                Refuse(key, "repeats the position (" + std::to_string(cell->RowIndex) + ", " +
                                std::to_string(cell->ColIndex) + ")");
            level.AddMapCell(index, cell);
        }
    }

    std::string _where;
    const json& _record;
};

}  // namespace

std::vector<LevelRef> ReadCatalogue(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file.string() + ": cannot be opened");
    // The false argument turns parse exceptions off; bad input yields a discarded value, reported
    // below with the file's name.
    const json records = json::parse(in, nullptr, false);
    if (records.is_discarded()) throw std::runtime_error(file.string() + ": is not valid JSON");
    if (!records.is_array())
        throw std::runtime_error(file.string() + ": is not an array of levels");
    std::vector<LevelRef> levels;
    for (size_t i = 0; i < records.size(); ++i)
        levels.push_back(RecordReader(file, i, records[i]).Read());
    return levels;
}

}  // namespace lockstep
