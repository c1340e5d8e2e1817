#include "platform/base/ErrorLog.h"

#include <iostream>

#include "platform/base/Trace.h"

namespace lockstep {

void ErrorLog::Report(const std::string& message) {
    _messages.push_back(message);
    if (!Quiet) std::cerr << "lockstep: error: " << message << '\n';
    _trace.Emit("error", {{"message", message}});
}

void ErrorLog::ReportCurrent(std::string_view context) {
    std::string prefix = context.empty() ? std::string{} : std::string(context) + ": ";
    try {
        throw;
    } catch (const std::exception& e) {
        Report(prefix + e.what());
    } catch (...) {
        Report(prefix + "unknown exception");
    }
}

}  // namespace lockstep
