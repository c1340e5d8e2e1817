/*
 * Prints a catalogue's measures in three parts: a line for each level, a bar chart of par, and
 * mean pars by group. WriteReport gathers the pars while it prints the first part, and the other
 * two are made from them. Chapters reads the same file again to name the groups, and its entries
 * are matched to the levels by position.
 */
#include "levelgen/Report.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "levelgen/MeasuresText.h"
#include "puzzle/CatalogueFile.h"
#include "puzzle/LevelMeasures.h"

namespace lockstep {

namespace {

constexpr size_t BlockSize = 15;

// The "chapter" of each record as text, empty where a record has none. The level reader keeps
// no such field, so the file is read a second time for it.
std::vector<std::string> Chapters(const std::filesystem::path& file, size_t count) {
    std::ifstream in(file);
    // With these arguments a parse error gives a discarded value instead of an exception. The
    // index below is not checked, so this relies on ReadCatalogue having accepted the file first
    // and given one level for each record, in file order.
    const auto records = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::string> chapters(count);
    for (size_t i = 0; i < count; ++i)
        if (const auto found = records[i].find("chapter"); found != records[i].end())
            chapters[i] = found->is_string() ? found->get<std::string>() : found->dump();
    return chapters;
}

std::string Padded(std::string text, size_t width) {
    // Longer text is kept whole, so it pushes the rest of its line to the right.
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

std::string Mean(int64_t sum, int64_t count) {
    // `count` must not be zero; each group is made together with its first level, so it holds at
    // least one.
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(sum) / static_cast<double>(count));
    return text;
}

}  // namespace

void WriteReport(const std::filesystem::path& file, std::ostream& out) {
    const std::vector<LevelRef> levels = ReadCatalogue(file);
    std::vector<int32_t> pars;
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelData& level = *levels[i];
        const LevelMeasures measures = MeasureLevel(level);
        // Unwinnable levels are stored too, so that an index into `pars` is still the level's
        // position in the file.
        pars.push_back(measures.Par.value_or(0));
        out << Padded(std::to_string(i + 1), 4) << Padded(level.LevelName, 26)
            << Padded(std::to_string(level.Row) + "x" + std::to_string(level.Col), 5)
            << MeasuresText(measures) << '\n';
    }
    out << "\npar by position\n";
    for (size_t i = 0; i < pars.size(); ++i)
        out << Padded(std::to_string(i + 1), 4) << Padded(std::to_string(pars[i]), 3)
            << std::string(static_cast<size_t>(pars[i]), '#') << '\n';
    // Groups in the order they first appear; an unwinnable level counts as par 0.
    const std::vector<std::string> chapters = Chapters(file, levels.size());
    // One record with a chapter is enough to group the whole file by chapter; records without one
    // then share a group with no name after "chapter".
    const bool byChapter = std::any_of(chapters.begin(), chapters.end(),
                                       [](const std::string& c) { return !c.empty(); });
    std::vector<std::string> order;
    std::map<std::string, std::pair<int64_t, int64_t>> groups;  // sum and count of par
    for (size_t i = 0; i < pars.size(); ++i) {
        const std::string group =
            byChapter ? "chapter " + chapters[i]
                      : "levels " + std::to_string(i / BlockSize * BlockSize + 1) + "-" +
                            std::to_string(std::min(pars.size(), (i / BlockSize + 1) * BlockSize));
        // `order` is needed because the map sorts its keys as text, which would put "chapter 10"
        // before "chapter 2". The test must come before the sums below, which create the group.
        if (!groups.count(group)) order.push_back(group);
        groups[group].first += pars[i];
        groups[group].second += 1;
    }
    out << "\nmean par\n";
    for (const std::string& group : order)
        out << Padded(group, 24) << Mean(groups[group].first, groups[group].second) << '\n';
}

}  // namespace lockstep
