// Calls delayed by game seconds, and calls deferred to the next frame.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/base/Clock.h"

namespace lockstep {

class ErrorLog;

class Scheduler {
  public:
    using Call = std::function<void()>;
    using CallId = uint64_t;

    Scheduler(const Clock& clock, ErrorLog& errors) : _clock(clock), _errors(errors) {}

    // Runs in the first frame whose clock has reached now + seconds.
    CallId After(double seconds, Call call);
    // Runs in the next frame, exactly one frame from now.
    CallId NextFrame(Call call);
    void Cancel(CallId id);

    // Frame step 4: the delayed calls whose time has come, in order of due time, then the calls
    // deferred to this frame. Calls added meanwhile wait for a later frame; what escapes a
    // call goes to the error log.
    void RunDue();

    bool HasPending() const { return !_delayed.empty() || !_deferred.empty(); }
    // Seconds until the earliest delayed call, 0 when a deferred call waits, negative for none.
    double NextDueIn() const;

  private:
    void Run(const Call& call, const char* what);
    struct Entry {
        CallId id;
        double due;     // game time, for delayed calls
        int64_t frame;  // frame number, for deferred calls
        Call call;
    };
    const Clock& _clock;
    ErrorLog& _errors;
    CallId _nextId = 1;
    std::vector<Entry> _delayed;  // kept sorted by due time, then by id
    std::vector<Entry> _deferred;
};

}  // namespace lockstep
