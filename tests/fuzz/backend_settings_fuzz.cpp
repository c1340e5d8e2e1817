// backend.json beside the installation: settings with the three keys, or the documented refusal.
#include "FuzzSupport.h"
#include "platform/backend/BackendSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lockstep;
    fuzz::WriteInput(BackendSettingsFile, fuzz::Text(data, size));
    try {
        LoadBackendSettings({fuzz::PrivateFolder()});
    } catch (const BackendSettingsError&) {
    }
    return 0;
}
