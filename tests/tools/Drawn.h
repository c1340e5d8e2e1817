// Levels for the operator's review, drawn one string a row as catalogue file entries.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace lockstep::test {

// One character a cell: '_' None, '#' Wall, '.' Road, 'S' Start, 'E' End, '<' '>' '^' 'v' roads.
inline nlohmann::json Drawn(const std::string& name, const std::vector<std::string>& black,
                            const std::vector<std::string>& white, bool won = true) {
    const std::string kinds = "_#.SE<>^v";
    const auto grid = [&](const std::vector<std::string>& rows) {
        nlohmann::json cells = nlohmann::json::array();
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                cells.push_back(
                    {{"RowIndex", r}, {"ColIndex", c}, {"BlockId", kinds.find(rows[r][c])}});
        return cells;
    };
    return {{"levelName", name},   {"row", black.size()}, {"col", black[0].size()},
            {"map1", grid(black)}, {"map2", grid(white)}, {"public", true},
            {"checked", false},    {"runnable", won}};
}

}  // namespace lockstep::test
