/*
 * Loads a list of levels from a JSON file, checking the file's kind and size before opening it,
 * then its syntax and its outer array. A check that fails here throws a std::runtime_error whose
 * text starts with the file's path.
 */
#include "puzzle/CatalogueFile.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "puzzle/LevelRecord.h"

namespace lockstep {

namespace {
// A hundred 7 x 7 levels take about half a megabyte.
constexpr uintmax_t MaxCatalogueBytes = 16u << 20;
}  // namespace

std::vector<LevelRef> ReadCatalogue(const std::filesystem::path& file) {
    // A pipe or a device in its place would block the reader or never end.
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    // A missing file is not a regular one either, so this test comes first to give it its own
    // message.
    if (status.type() == std::filesystem::file_type::not_found)
        throw std::runtime_error(file.string() + ": cannot be opened");
    if (status.type() != std::filesystem::file_type::regular)
        throw std::runtime_error(file.string() + ": is not a regular file");
    if (const auto size = std::filesystem::file_size(file, error);
        error || size > MaxCatalogueBytes)
        throw std::runtime_error(file.string() + ": is larger than " +
                                 std::to_string(MaxCatalogueBytes >> 20) + " MB");
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file.string() + ": cannot be opened");
    // The false turns parse exceptions off: malformed text yields a discarded value, and the error
    // below can name the file.
    const auto records = nlohmann::json::parse(in, nullptr, false);
    if (records.is_discarded()) throw std::runtime_error(file.string() + ": is not valid JSON");
    if (!records.is_array())
        throw std::runtime_error(file.string() + ": is not an array of levels");
    std::vector<LevelRef> levels;
    // Each record is read with a label holding the path and its index, counted from 0.
    for (size_t i = 0; i < records.size(); ++i)
        levels.push_back(
            ReadLevelRecord(records[i], file.string() + ": level " + std::to_string(i)));
    return levels;
}

}  // namespace lockstep
