// preferences.json in the data folder: a file that cannot be used is reported and kept aside;
// one that is read keeps every value through the next save.
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "platform/device/Preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lockstep;
    const auto& folder = fuzz::PrivateFolder();
    std::filesystem::remove(folder / "preferences.json.bad");
    fuzz::WriteInput("preferences.json", fuzz::Text(data, size));
    fuzz::QuietLog first;
    Preferences read(folder, first.Errors);
    if (!first.Errors.Messages().empty()) return 0;

    read.SetString("fuzz.saved", "yes");
    fuzz::QuietLog second;
    const Preferences reread(folder, second.Errors);
    if (!second.Errors.Messages().empty() || reread.GetString("fuzz.saved", "") != "yes") abort();
    const auto keys = nlohmann::json::parse(fuzz::Text(data, size), nullptr, false);
    for (const auto& [key, value] : keys.items())
        if (read.GetInt(key, -1) != reread.GetInt(key, -1) ||
            read.GetFloat(key, -1) != reread.GetFloat(key, -1) ||
            read.GetString(key, "\x01") != reread.GetString(key, "\x01"))
            abort();
    return 0;
}
