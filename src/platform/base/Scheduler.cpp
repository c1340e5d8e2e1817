/*
 * Holds calls until a time on the game clock or a later frame, then runs them from RunDue. Delayed
 * calls are kept sorted by due time and run first; deferred ones follow in the order they were
 * added. An exception from a call goes to the error log, so the rest still run.
 */
#include "platform/base/Scheduler.h"

#include <algorithm>

#include "platform/base/ErrorLog.h"

namespace lockstep {

Scheduler::CallId Scheduler::After(double seconds, Call call) {
    const CallId id = _nextId++;
    Entry entry{id, _clock.Time() + seconds, _clock.Frame(), std::move(call)};
    // Inserting after equal times keeps calls due together in the order they were scheduled.
    const auto at = std::upper_bound(_delayed.begin(), _delayed.end(), entry.due,
                                     [](double due, const Entry& e) { return due < e.due; });
    _delayed.insert(at, std::move(entry));
    return id;
}

Scheduler::CallId Scheduler::NextFrame(Call call) {
    const CallId id = _nextId++;
    _deferred.push_back({id, 0, _clock.Frame() + 1, std::move(call)});
    return id;
}

void Scheduler::Cancel(CallId id) {
    const auto match = [id](const Entry& e) { return e.id == id; };
    std::erase_if(_delayed, match);
    std::erase_if(_deferred, match);
}

void Scheduler::Run(const Call& call, const char* what) {
    try {
        call();
    } catch (...) {
        _errors.ReportCurrent(what);
    }
}

void Scheduler::RunDue() {
    const double now = _clock.Time() + Clock::Epsilon;
    const int64_t frame = _clock.Frame();
    const CallId firstNew = _nextId;  // calls scheduled while running wait for a later frame
    for (;;) {
        // The list is sorted, so if the first older entry is not due, no older one is. An After(0)
        // made by a running call is passed over, which keeps the loop finite.
        auto due = std::find_if(_delayed.begin(), _delayed.end(),
                                [&](const Entry& e) { return e.id < firstNew; });
        if (due == _delayed.end() || due->due > now) break;
        // Taken out before it runs, because the call may schedule or cancel and so invalidate the
        // iterator.
        Call call = std::move(due->call);
        _delayed.erase(due);
        Run(call, "delayed call");
    }
    for (;;) {
        auto due = std::find_if(_deferred.begin(), _deferred.end(),
                                [&](const Entry& e) { return e.frame <= frame; });
        if (due == _deferred.end()) break;
        Call call = std::move(due->call);
        _deferred.erase(due);
        Run(call, "deferred call");
    }
}

double Scheduler::NextDueIn() const {
    if (!_deferred.empty()) return 0;
    // Negative means nothing is waiting; an overdue call gives 0.
    if (_delayed.empty()) return -1;
    return std::max(0.0, _delayed.front().due - _clock.Time());
}

}  // namespace lockstep
