// The device's services for the game: its identity, the preferences store and the protected
// credential storage, all kept in the per-user data folder, each file for the user alone. What a
// write cut short by a kill left of these files is removed.
#pragma once

#include <filesystem>
#include <string>

#include "platform/device/AtomicFile.h"
#include "platform/device/Credentials.h"
#include "platform/device/DeviceId.h"
#include "platform/device/Preferences.h"
#include "platform/device/PrivateFile.h"

namespace lockstep {

class ErrorLog;

struct DeviceServices {
    // `secret` (from --device-id) stands in for the machine's identity when not empty.
    DeviceServices(const std::filesystem::path& dataDir, const std::string& secret,
                   ErrorLog& errors)
        : DataDir(dataDir),
          Identity(LoadDeviceIdentity(secret, dataDir)),
          Prefs(dataDir, errors),
          Secrets(dataDir, errors) {
        KeepPrivate(dataDir / DeviceSecretFile, errors);
        RemoveLeftoverTemporaries(
            dataDir, {Preferences::FileName, Credentials::FileName, DeviceSecretFile}, errors);
    }

    std::filesystem::path DataDir;
    DeviceIdentity Identity;
    Preferences Prefs;
    Credentials Secrets;
};

}  // namespace lockstep
