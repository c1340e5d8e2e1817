// The editor's live solver: after every change of the level shown it says under the grids how
// few moves win it, or what keeps it from being won, so a maker need not test-play to find out.
#include <array>
#include <string>

#include "game/core/LanguageManager.h"
#include "game/core/Managers.h"
#include "game/core/UIManager.h"
#include "game/levels/UIEditorLevel.h"
#include "game/ui/UIPopTips.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/Label.h"
#include "puzzle/Solvability.h"

namespace lockstep {

namespace {
using L = LanguageManager;

// By Unsolvable value.
constexpr std::array<int, 5> ReasonTexts{L::Black_No_Start, L::Black_No_End, L::White_No_Start,
                                         L::White_No_End, L::No_Winning_Swipes};

const LanguageManager& Texts() {
    return *Managers::Instance()->LanguageManager;
}

std::string ReasonText(Unsolvable reason) {
    return Texts().GetText(ReasonTexts.at(static_cast<size_t>(reason)));
}

std::string ParText(int par) {
    if (par == 1) return Texts().GetText(L::Solvable_In_One);
    std::string text = Texts().GetText(L::Solvable_In);
    if (const auto at = text.find("{}"); at != std::string::npos)
        text.replace(at, 2, std::to_string(par));
    return text;
}
}  // namespace

void UIEditorLevel::OnLevelChanged() {
    if (!_curLevelData) return;
    const Solvability found = CheckSolvability(*_curLevelData);
    SolverLabel->SetText(found.Par ? ParText(*found.Par) : ReasonText(found.Reason));
    GetEngine().GetTrace().Emit(
        "solvable", {{"par", found.Par ? nlohmann::json(*found.Par) : nlohmann::json(nullptr)},
                     {"reason", SolverLabel->GetText()}});
}

bool UIEditorLevel::RefuseUnstartable() {
    const auto missing = MissingStart(*_curLevelData);
    if (missing) Managers::Instance()->UIManager->PopTips->ShowPop(ReasonText(*missing));
    return missing.has_value();
}

}  // namespace lockstep
