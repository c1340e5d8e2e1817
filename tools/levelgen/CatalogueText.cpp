/*
 * Builds a catalogue by appending strings. CatalogueText writes the fields of each record in turn
 * and calls GridText once for each board's cells. nlohmann::json supplies the cells and the
 * quoting of values, while the spaces, line breaks and key order come from the literals here.
 */
#include "levelgen/CatalogueText.h"

#include <nlohmann/json.hpp>

#include "puzzle/LevelRecord.h"

namespace lockstep {

namespace {

std::string GridText(const LevelData& level, MapType map) {
    const nlohmann::json cells = EncodeGrid(level, map);
    std::string text;
    for (size_t i = 0; i < cells.size(); ++i) {
        // The breaks match the board's rows only if EncodeGrid lists cells row by row: with Col 5,
        // cells 0, 5 and 10 start a line. The comma is left out before cell 0 alone.
        const bool rowStart = i % static_cast<size_t>(level.Col) == 0;
        if (rowStart)
            text += i == 0 ? "\n      " : ",\n      ";
        else
            text += ", ";
        // Written by hand rather than dumped, as the file orders the keys this way.
        text += "{\"RowIndex\": " + cells[i]["RowIndex"].dump() +
                ", \"ColIndex\": " + cells[i]["ColIndex"].dump() +
                ", \"BlockId\": " + cells[i]["BlockId"].dump() + "}";
    }
    return text + "\n    ";
}

}  // namespace

std::string CatalogueText(const std::vector<LevelRef>& levels) {
    std::string text = "[\n";
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelData& level = *levels[i];
        text += "  {\n";
        // dump() adds the quotes and escapes, so a quote mark inside a name still gives valid
        // JSON.
        text += "    \"levelName\": " + nlohmann::json(level.LevelName).dump() + ",\n";
        text += "    \"row\": " + std::to_string(level.Row) + ",\n";
        text += "    \"col\": " + std::to_string(level.Col) + ",\n";
        text += "    \"map1\": [" + GridText(level, MapType::Black) + "],\n";
        text += "    \"map2\": [" + GridText(level, MapType::White) + "],\n";
        text += "    \"public\": true,\n    \"checked\": true,\n    \"runnable\": true\n";
        // JSON allows no comma after the last record.
        text += i + 1 == levels.size() ? "  }\n" : "  },\n";
    }
    return text + "]\n";
}

}  // namespace lockstep
