/*
 * Searches one table in both directions, from text to kind and from kind to text, so that a name
 * the command line takes is also the one the report prints.
 */
#include "levelgen/KindNames.h"

#include <utility>

namespace lockstep {

namespace {

// A row added here serves both lookups, but the usage text and the --kinds error list the names
// separately and need the same change.
constexpr std::pair<std::string_view, BlockType> Names[] = {
    {"wall", BlockType::Wall},       {"gap", BlockType::None},  {"left", BlockType::LeftRoad},
    {"right", BlockType::RightRoad}, {"up", BlockType::UpRoad}, {"down", BlockType::DownRoad},
};

}  // namespace

std::optional<BlockType> KindNamed(std::string_view name) {
    for (const auto& [text, kind] : Names)
        if (text == name) return kind;
    return std::nullopt;
}

std::string_view ShortName(BlockType kind) {
    for (const auto& [text, named] : Names)
        if (named == kind) return text;
    return NameOf(kind);
}

std::string KindList(const std::vector<BlockType>& kinds) {
    std::string text;
    for (BlockType kind : kinds) {
        if (!text.empty()) text += ',';
        text += ShortName(kind);
    }
    return text.empty() ? "-" : text;
}

}  // namespace lockstep
