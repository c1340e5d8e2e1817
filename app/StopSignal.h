// SIGINT and SIGTERM ask the run to end. The handler only raises a flag and posts a semaphore; a
// thread of its own then calls `wake`, which may do what a handler must not (push an event into
// the window's queue, so that a loop asleep in its event wait sees the request at once).
#pragma once

#include <semaphore.h>

#include <atomic>
#include <functional>
#include <thread>

namespace lockstep {

class StopSignal {
  public:
    // Installs the handlers; until then a signal ends the program as usual.
    explicit StopSignal(std::function<void()> wake);
    // Puts the default handlers back.
    ~StopSignal();
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

    // Set once a signal asked the run to end; stays set.
    static const std::atomic<bool>& Requested();

  private:
    void Watch();

    std::function<void()> _wake;
    std::atomic<bool> _leaving{false};
    std::thread _watcher;
};

}  // namespace lockstep
