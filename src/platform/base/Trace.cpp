#include "platform/base/Trace.h"

#include <cmath>

namespace lockstep {

void Trace::Emit(std::string_view ev, const Fields& fields) {
    if (!_out) return;
    Fields line = Fields::object();
    // Three decimals, as a number: round through thousandths so 0.9999999 prints as 1.0.
    line["t"] = std::round(_clock.Time() * 1000.0) / 1000.0;
    line["f"] = std::max<int64_t>(_clock.Frame(), 0);
    line["ev"] = ev;
    for (const auto& [key, value] : fields.items()) line[key] = value;
    *_out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    _out->flush();
    if (!*_out) _failed = true;
}

}  // namespace lockstep
