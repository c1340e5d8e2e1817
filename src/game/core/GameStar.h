// Start-up: the device-bound account is signed in (or made), the player's progress is read or
// created, the published levels and the player's own are downloaded, and the splash is released.
// A failure says so on the splash, whose Retry runs the whole sequence again.
#pragma once

#include <string>

#include "platform/backend/BackendSettings.h"
#include "platform/backend/CatalogueCopy.h"
#include "platform/backend/CloudObject.h"
#include "platform/backend/OfflineCopy.h"
#include "platform/base/Task.h"
#include "platform/scene/Component.h"
#include "puzzle/LevelData.h"

namespace lockstep {

class GameStar : public Component {
  public:
    // `catalogue` and `offline`, when given, must outlive the component.
    explicit GameStar(BackendSettings settings, CatalogueCopy* catalogue = nullptr,
                      OfflineCopy* offline = nullptr)
        : _settings(std::move(settings)), _catalogue(catalogue), _offline(offline) {}

    // Identity, then the backend client; before any other component starts.
    void OnCreate() override;
    // The splash, then sign-in.
    void OnStart() override;

    // Starts the sign-in sequence; returns when it first waits for the backend.
    void Login();
    // After a successful sign-in: the progress record, then the download is started.
    Task<void> OnLogin();
    // Starts the download of the catalogue and the player's own levels.
    void GetLevelDatas();
    // One "LevelData" record with its data present. Throws std::runtime_error naming the record
    // and the key when it cannot be read.
    static LevelRef AnalysisLevelData(const CloudObject& record);

  private:
    Task<void> SignIn();
    Task<CloudObject> LogInOrSignUp();
    Task<void> Download();
    // The published levels into the player's list: from the device's copy, brought up to date,
    // when there is one; straight from the backend otherwise.
    Task<void> DownloadCatalogue();
    // The device's copy of the published levels into the player's list.
    void TakeCopiedLevels();
    // After a failure to reach the server: plays on what the device kept, when it kept enough.
    bool PlayOffline();
    // Reads records into `levels`, leaving out (and logging) each one that is not a level.
    void TakeLevels(const std::vector<CloudObject>& records, std::vector<LevelRef>& levels,
                    const char* what);
    // Runs a step of start-up; a failure goes to the log and to the splash with a Retry.
    void RunGuarded(Task<void> step);
    Task<void> Guarded(Task<void> step);

    BackendSettings _settings;
    // Only for a server: the embedded store is on the device already.
    CatalogueCopy* _catalogue = nullptr;
    // Only for a server, as the catalogue copy is.
    OfflineCopy* _offline = nullptr;
};

}  // namespace lockstep
