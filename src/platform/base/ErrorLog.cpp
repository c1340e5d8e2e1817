/*
 * Turns exceptions into text and hands each reported error to the kept list, to standard error
 * unless Quiet is set, and to the trace.
 */
#include "platform/base/ErrorLog.h"

#include <iostream>

#include "platform/base/Trace.h"

namespace lockstep {

std::string MessageOf(const std::exception_ptr& error) {
    // Rethrowing is how the exception's type is recovered; the pointer must not be null.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

void ErrorLog::Report(const std::string& message) {
    _messages.push_back(message);
    if (!Quiet) std::cerr << "lockstep: error: " << message << '\n';
    _trace.Emit("error", {{"message", message}});
}

void ErrorLog::Note(const std::string& message) const {
    if (!Quiet) std::cerr << "lockstep: " << message << '\n';
}

void ErrorLog::ReportCurrent(std::string_view context) {
    // Context "load" and message "bad file" give "load: bad file".
    std::string prefix = context.empty() ? std::string{} : std::string(context) + ": ";
    Report(prefix + MessageOf(std::current_exception()));
}

}  // namespace lockstep
