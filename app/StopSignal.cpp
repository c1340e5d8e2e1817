/*
 * Turns a signal into a lasting flag and a call on an ordinary thread; flag and semaphore are
 * file-wide because a signal handler receives no object.
 */
#include "StopSignal.h"

#include <cerrno>
#include <csignal>

namespace lockstep {

namespace {
std::atomic<bool> Stop{false};
sem_t Posted;

void RequestStop(int) {
    Stop = true;
    // One of the few calls a signal handler may make.
    sem_post(&Posted);
}
}  // namespace

StopSignal::StopSignal(std::function<void()> wake) : _wake(std::move(wake)) {
    sem_init(&Posted, 0, 0);
    _watcher = std::thread([this] { Watch(); });
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
}

StopSignal::~StopSignal() {
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    // Set before the post, so that the woken watcher sees it, skips the wake call and ends;
    // otherwise the join could wait forever.
    _leaving = true;
    sem_post(&Posted);
    _watcher.join();
    sem_destroy(&Posted);
}

const std::atomic<bool>& StopSignal::Requested() {
    return Stop;
}

void StopSignal::Watch() {
    while (!_leaving) {
        if (sem_wait(&Posted) != 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (Stop && !_leaving) _wake();
    }
}

}  // namespace lockstep
