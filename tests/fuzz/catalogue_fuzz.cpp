// The shipped catalogue file: every level read, or the whole file refused with the documented
// error.
#include <stdexcept>

#include "FuzzSupport.h"
#include "puzzle/CatalogueFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lockstep;
    const auto file = fuzz::WriteInput("catalogue.json", fuzz::Text(data, size));
    try {
        ReadCatalogue(file);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
