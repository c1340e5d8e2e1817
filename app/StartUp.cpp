#include "StartUp.h"

#include "core/CatalogueFile.h"
#include "core/Const.h"
#include "core/Managers.h"
#include "core/PlayerData.h"
#include "core/UIManager.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"
#include "ui/UISplash.h"

namespace lockstep {

void StartUp::OnStart() {
    UISplash& splash = *Managers::Instance()->UIManager->UISplash;
    splash.Show();
    if (PlayerData::Prefs)
        PlayerData::UnlockLevelId = PlayerData::Prefs->GetInt(Const::UnlockLevelId, 1);
    try {
        PlayerData::LevelDatas = ReadCatalogue(_catalogue);
    } catch (const std::exception& e) {
        // No levels: the splash stays, as after a failed download, and the log says why.
        GetEngine().Errors().Report(e.what());
        return;
    }
    splash.HideSplash();
}

}  // namespace lockstep
