#include "puzzle/CatalogueFile.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "puzzle/LevelRecord.h"

namespace lockstep {

std::vector<LevelRef> ReadCatalogue(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file.string() + ": cannot be opened");
    const auto records = nlohmann::json::parse(in, nullptr, false);
    if (records.is_discarded()) throw std::runtime_error(file.string() + ": is not valid JSON");
    if (!records.is_array())
        throw std::runtime_error(file.string() + ": is not an array of levels");
    std::vector<LevelRef> levels;
    for (size_t i = 0; i < records.size(); ++i)
        levels.push_back(ReadLevelRecord(records[i], file.string() + ": level " + std::to_string(i),
                                         RecordCheck::Complete));
    return levels;
}

}  // namespace lockstep
