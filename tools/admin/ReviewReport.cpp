/*
 * Rebuilds the catalogue's undamaged levels once, then judges each candidate against them; the
 * Review that results is plain data, which the static functions turn into listing columns or an
 * objection.
 */
#include "admin/ReviewReport.h"

#include <stdexcept>

#include "puzzle/LevelRecord.h"
#include "puzzle/Solver.h"

namespace lockstep {

ReviewReport::ReviewReport(const std::vector<StoredLevel>& catalogue) {
    for (const auto& level : catalogue) {
        if (!level.Damage.empty()) continue;
        try {
            // A throw while reading adds no entry and the loop goes on; only runtime_error is
            // caught, so other exceptions end construction.
            _published.emplace_back(level.ObjectId, ReadLevelRecord(level.Data, level.ObjectId));
        } catch (const std::runtime_error&) {
            // The listing names a damaged level already; no pending level can copy it.
        }
    }
}

Review ReviewReport::Judge(const LevelData& level) const {
    Review review;
    // An empty solution still sets Par, to 0, which prints as "0" and not "unsolvable".
    if (const auto swipes = Solve(level)) review.Par = swipes->size();
    review.Won = level.Runnable;
    // The first match in catalogue order wins; later ones go unreported.
    for (const auto& [id, published] : _published)
        if (const auto how = LikenessOf(level, *published)) {
            review.DuplicateId = id;
            review.How = *how;
            break;
        }
    return review;
}

std::string ReviewReport::Columns(const Review& review) {
    return (review.Par ? std::to_string(*review.Par) : "unsolvable") + '\t' +
           (review.Won ? "won" : "not won") + '\t' +
           (review.DuplicateId.empty()
                ? "-"
                : "duplicates " + review.DuplicateId + " (" + Describe(review.How) + ")");
}

// Won is not consulted, and an unsolvable duplicate is reported only as unsolvable.
std::string ReviewReport::Objection(const std::string& id, const Review& review) {
    if (!review.Par) return "level " + id + " is unsolvable";
    if (!review.DuplicateId.empty())
        return "level " + id + " duplicates published level " + review.DuplicateId + " (" +
               Describe(review.How) + ")";
    return {};
}

}  // namespace lockstep
