// A level record from the server or a catalogue: refused with the documented error, or read
// into a level that the writers' own encoding gives back unchanged.
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "FuzzSupport.h"
#include "puzzle/LevelRecord.h"

namespace lockstep {
namespace {

using nlohmann::json;

// The record the game writes for a level (as the player's levels are saved).
json Encode(const LevelData& level) {
    return {{"levelName", level.LevelName},
            {"row", level.Row},
            {"col", level.Col},
            {"public", level.Public},
            {"checked", level.Checked},
            {"runnable", level.Runnable},
            {"map1", EncodeGrid(level, MapType::Black)},
            {"map2", EncodeGrid(level, MapType::White)}};
}

bool SameCells(const LevelData& a, const LevelData& b) {
    for (const MapType map : BothMaps)
        for (int r = 0; r < a.Row; ++r)
            for (int c = 0; c < a.Col; ++c) {
                const CellRef x = a.GetFormationCell(map, r, c);
                const CellRef y = b.GetFormationCell(map, r, c);
                if (!x || !y || x->BlockId != y->BlockId || x->RowIndex != r || x->ColIndex != c)
                    return false;
            }
    return true;
}

}  // namespace
}  // namespace lockstep

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lockstep;
    const auto record = nlohmann::json::parse(fuzz::Text(data, size), nullptr, false);
    if (record.is_discarded()) return -1;
    LevelRef level;
    try {
        level = ReadLevelRecord(record, "record");
    } catch (const std::runtime_error&) {
        return 0;
    }
    const LevelRef again = ReadLevelRecord(Encode(*level), "encoded");
    if (again->Row != level->Row || again->Col != level->Col ||
        again->LevelName != level->LevelName || !SameCells(*level, *again))
        abort();
    return 0;
}
