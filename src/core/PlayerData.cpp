/*
 * Hands the level number to the preferences when a store is attached.
 */
#include "core/PlayerData.h"

#include "core/Const.h"
#include "platform/Preferences.h"

namespace lockstep {

void PlayerData::SetUnlockLevelId(int levelId) {
    if (Prefs) Prefs->SetInt(Const::UnlockLevelId, levelId);
}

}  // namespace lockstep
