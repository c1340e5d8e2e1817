// credentials.json in the data folder: a file that cannot be used is reported and kept aside;
// one that is read keeps every secret through the next save.
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "platform/device/Credentials.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lockstep;
    const auto& folder = fuzz::PrivateFolder();
    std::filesystem::remove(folder / "credentials.json.bad");
    fuzz::WriteInput("credentials.json", fuzz::Text(data, size));
    fuzz::QuietLog first;
    Credentials read(folder, first.Errors);
    if (!first.Errors.Messages().empty()) return 0;

    read.Set("fuzz.saved", "yes");
    fuzz::QuietLog second;
    const Credentials reread(folder, second.Errors);
    if (!second.Errors.Messages().empty() || reread.Get("fuzz.saved") != "yes") abort();
    const auto names = nlohmann::json::parse(fuzz::Text(data, size), nullptr, false);
    for (const auto& [name, value] : names.items())
        if (read.Get(name) != reread.Get(name)) abort();
    return 0;
}
