// What the operator weighs before approving a level: whether it can be won and in how few moves,
// whether its maker won it, and whether the catalogue has it already in another guise.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend/OperatorStore.h"
#include "puzzle/LevelData.h"
#include "puzzle/Symmetry.h"

namespace lockstep {

struct Review {
    std::optional<size_t> Par;  // none when no swipes win it
    bool Won = false;           // the maker won a test play
    std::string DuplicateId;    // the published level it copies, or empty
    Likeness How;               // and how, when it does
};

class ReviewReport {
  public:
    // The published levels the game can build; a damaged one duplicates nothing.
    explicit ReviewReport(const std::vector<StoredLevel>& catalogue);

    Review Judge(const LevelData& level) const;

    // The columns `pending` adds: the par or "unsolvable", "won" or "not won", and
    // "duplicates ID (how)" or "-".
    static std::string Columns(const Review& review);
    // Why approving the level would be a mistake, or nothing.
    static std::string Objection(const std::string& id, const Review& review);

  private:
    std::vector<std::pair<std::string, LevelRef>> _published;
};

}  // namespace lockstep
