/*
 * Derives an own level's status from its sent copy and its test play, and puts it into words.
 * StatusOf takes the first answer that applies: a copy waiting on the device, then the sent copy,
 * then the level's own Runnable flag.
 */
#include "game/levels/LevelStatus.h"

#include <array>

#include "game/core/LanguageManager.h"
#include "game/core/Managers.h"

namespace lockstep {

namespace {
using L = LanguageManager;

// By LevelStatus value.
constexpr std::array<int, 6> StatusTexts{L::Status_Draft,     L::Status_Passed,   L::Status_Waiting,
                                         L::Status_Published, L::Status_Rejected, L::Status_Unsent};

// Null both for a level without a SentId and for one whose copy is not in the map. The pointer is
// borrowed from the map's entry.
const LevelData* SentCopy(const LevelData& own, const std::map<std::string, LevelRef>& sent) {
    if (own.SentId.empty()) return nullptr;
    const auto found = sent.find(own.SentId);
    return found == sent.end() ? nullptr : found->second.get();
}
}  // namespace

LevelStatus StatusOf(const LevelData& own, const std::map<std::string, LevelRef>& sent,
                     bool unsent) {
    if (unsent) return LevelStatus::Unsent;
    if (const LevelData* copy = SentCopy(own, sent)) {
        // A rejection takes the copy out of the public lists, approved before or not.
        if (!copy->Public) return LevelStatus::Rejected;
        return copy->Checked ? LevelStatus::Published : LevelStatus::Waiting;
    }
    return own.Runnable ? LevelStatus::Passed : LevelStatus::Draft;
}

std::string StatusText(const LevelData& own, const std::map<std::string, LevelRef>& sent,
                       bool unsent) {
    const LanguageManager& texts = *Managers::Instance()->LanguageManager;
    const LevelStatus status = StatusOf(own, sent, unsent);
    const LevelData* copy = SentCopy(own, sent);
    // StatusOf returns only the status, so the copy is looked up again for its reason; a rejection
    // without one gets the plain text.
    if (status != LevelStatus::Rejected || !copy || copy->RejectReason.empty())
        return texts.GetText(StatusTexts.at(static_cast<size_t>(status)));
    std::string text = texts.GetText(L::Status_Rejected_For);
    if (const auto at = text.find("{}"); at != std::string::npos)
        text.replace(at, 2, copy->RejectReason);
    return text;
}

}  // namespace lockstep
