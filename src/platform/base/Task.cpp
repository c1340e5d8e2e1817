/*
 * Runs spawned coroutines and batches of posted work. Spawn wraps a task in a root coroutine that
 * owns it and frees itself at its end; the destructor frees roots still suspended. The mutex
 * guards the posted list but not the set of roots, so spawning and resuming belong on one thread.
 */
#include "platform/base/Task.h"

#include "platform/base/ErrorLog.h"

namespace lockstep {

// The frame of a spawned task: starts at once, reports what escapes, and leaves the set of
// running roots when it ends. Roots still waiting when the queue goes are destroyed with it.
struct TaskQueue::Root {
    struct promise_type {
        TaskQueue* queue = nullptr;
        Root get_return_object() {
            return Root{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct Final {
                bool await_ready() noexcept { return false; }
                void await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                    // Erase first: the queue pointer lives in the frame that destroy frees.
                    h.promise().queue->_roots.erase(h.address());
                    h.destroy();
                }
                void await_resume() noexcept {}
            };
            return Final{};
        }
        void return_void() {}
        void unhandled_exception() {}  // RunRoot catches everything itself
    };
    std::coroutine_handle<promise_type> handle;
};

TaskQueue::Root TaskQueue::RunRoot(Task<void> task) {
    try {
        co_await std::move(task);
    } catch (...) {
        _errors.ReportCurrent("task");
    }
}

void TaskQueue::Spawn(Task<void> task) {
    Root root = RunRoot(std::move(task));
    // Set this and insert the root before resuming: a task that never suspends finishes inside
    // resume, where the root erases and frees itself.
    root.handle.promise().queue = this;
    _roots.insert(root.handle.address());
    root.handle.resume();
}

TaskQueue::~TaskQueue() {
    // Destroying a frame runs its locals' destructors, which could change the set, so walk a copy.
    const auto roots = _roots;
    for (void* address : roots) std::coroutine_handle<>::from_address(address).destroy();
}

void TaskQueue::Post(std::function<void()> work) {
    std::lock_guard lock(_mutex);
    _posted.push_back(std::move(work));
}

bool TaskQueue::HasPosted() const {
    std::lock_guard lock(_mutex);
    return !_posted.empty();
}

void TaskQueue::RunPosted() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(_mutex);
        // Work runs unlocked, so it can call Post without deadlock.
        batch.swap(_posted);
    }
    for (auto& work : batch) {
        try {
            work();
        } catch (...) {
            _errors.ReportCurrent("posted work");
        }
    }
}

}  // namespace lockstep
