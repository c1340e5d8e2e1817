// The log of unhandled errors: what escapes a spawned task or a frame callback, and bad outside
// input that was refused. Each report goes to standard error and to the trace's "error" event.
#pragma once

#include <exception>
#include <string>
#include <vector>

namespace lockstep {

class Trace;

// The message of a failure: what() of a standard exception, "unknown exception" otherwise.
std::string MessageOf(const std::exception_ptr& error);

class ErrorLog {
  public:
    explicit ErrorLog(Trace& trace) : _trace(trace) {}

    void Report(const std::string& message);
    // A fact worth knowing when reading the log (which renderer draws), not a failure: standard
    // error only, neither kept nor traced.
    void Note(const std::string& message) const;
    // The message of the exception in flight (call inside a catch block).
    void ReportCurrent(std::string_view context);

    const std::vector<std::string>& Messages() const { return _messages; }
    // Quiet keeps standard error clean in tests that provoke errors on purpose.
    bool Quiet = false;

  private:
    Trace& _trace;
    std::vector<std::string> _messages;
};

}  // namespace lockstep
