// Asynchronous work as C++20 coroutines, resumed on the frame thread.
//
// Task<T> is lazy and waitable: `co_await task` runs it and gives its result, or rethrows the
// exception that escaped it. A task nobody waits for is spawned on the TaskQueue; an exception
// escaping it goes to the error log. Work that finishes outside the frame (a backend call)
// completes a Pending<T>, whose waiter is resumed in frame step 5.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "platform/base/Scheduler.h"

namespace lockstep {

class ErrorLog;

template <class T = void>
class [[nodiscard]] Task;

namespace detail {

template <class T>
struct Result {
    std::variant<std::monostate, T, std::exception_ptr> value;
    void return_value(T v) { value.template emplace<1>(std::move(v)); }
    T Take() {
        if (value.index() == 2) std::rethrow_exception(std::get<2>(value));
        return std::move(std::get<1>(value));
    }
    void Fail(std::exception_ptr e) { value.template emplace<2>(std::move(e)); }
};

template <>
struct Result<void> {
    std::exception_ptr error;
    void return_void() {}
    void Take() {
        if (error) std::rethrow_exception(error);
    }
    void Fail(std::exception_ptr e) { error = std::move(e); }
};

template <class T>
struct TaskPromise : Result<T> {
    std::coroutine_handle<> continuation = std::noop_coroutine();

    Task<T> get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    auto final_suspend() noexcept {
        struct Final {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<TaskPromise> h) noexcept {
                return h.promise().continuation;
            }
            void await_resume() noexcept {}
        };
        return Final{};
    }
    void unhandled_exception() { this->Fail(std::current_exception()); }
};

}  // namespace detail

template <class T>
class [[nodiscard]] Task {
  public:
    using promise_type = detail::TaskPromise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    explicit Task(Handle handle) : _handle(handle) {}
    Task(Task&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ~Task() {
        if (_handle) _handle.destroy();
    }

    auto operator co_await() && noexcept {
        struct Awaiter {
            Handle handle;
            bool await_ready() noexcept { return !handle || handle.done(); }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<> waiter) noexcept {
                handle.promise().continuation = waiter;
                return handle;
            }
            T await_resume() { return handle.promise().Take(); }
        };
        return Awaiter{_handle};
    }

  private:
    Handle _handle;
};

template <class T>
Task<T> detail::TaskPromise<T>::get_return_object() {
    return Task<T>{std::coroutine_handle<TaskPromise>::from_promise(*this)};
}

// Work posted for frame step 5, and the spawned tasks that are still running. Posting is safe from
// any thread; everything posted runs on the frame thread.
class TaskQueue {
  public:
    explicit TaskQueue(ErrorLog& errors) : _errors(errors) {}
    ~TaskQueue();
    TaskQueue(const TaskQueue&) = delete;
    TaskQueue& operator=(const TaskQueue&) = delete;

    void Post(std::function<void()> work);
    // Frame step 5: runs what was posted before this call; later posts wait for the next frame.
    void RunPosted();
    bool HasPosted() const;

    // Runs the task at once, up to its first suspension, with nobody waiting for it.
    void Spawn(Task<void> task);
    size_t Running() const { return _roots.size(); }

    // Work begun outside the frame thread (a request in flight) keeps the loop awake.
    void BeginOutside() { ++_outside; }
    void EndOutside() { --_outside; }
    int Outside() const { return _outside; }

  private:
    struct Root;
    Root RunRoot(Task<void> task);

    ErrorLog& _errors;
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _posted;
    std::unordered_set<void*> _roots;  // frames of spawned tasks not yet finished
    int _outside = 0;
};

// A one-shot result that some later frame provides. Awaiting it suspends until then; completing
// it resumes the waiter through the task queue (frame step 5).
template <class T>
class Pending {
  public:
    explicit Pending(TaskQueue& queue) : _state(std::make_shared<State>(queue)) {}

    template <class U = T>
    requires(!std::is_void_v<U>) void SetValue(U value) {
        _state->result.return_value(std::move(value));
        Finish();
    }
    void SetDone() requires std::is_void_v<T> { Finish(); }
    void SetException(std::exception_ptr error) {
        _state->result.Fail(std::move(error));
        Finish();
    }
    bool IsDone() const { return _state->done; }

    auto operator co_await() const noexcept {
        struct Awaiter {
            std::shared_ptr<State> state;
            bool await_ready() noexcept { return state->done; }
            void await_suspend(std::coroutine_handle<> waiter) noexcept { state->waiter = waiter; }
            T await_resume() { return state->result.Take(); }
        };
        return Awaiter{_state};
    }

  private:
    struct State {
        explicit State(TaskQueue& q) : queue(q) {}
        TaskQueue& queue;
        detail::Result<T> result;
        bool done = false;
        std::coroutine_handle<> waiter;
    };
    void Finish() {
        _state->done = true;
        if (auto waiter = std::exchange(_state->waiter, {}))
            _state->queue.Post([waiter]() mutable { waiter.resume(); });
    }
    std::shared_ptr<State> _state;
};

// Awaitable pauses measured on the game clock.
inline auto Delay(Scheduler& scheduler, double seconds) {
    struct Awaiter {
        Scheduler& scheduler;
        double seconds;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) {
            scheduler.After(seconds, [h]() mutable { h.resume(); });
        }
        void await_resume() const noexcept {}
    };
    return Awaiter{scheduler, seconds};
}

inline auto NextFrame(Scheduler& scheduler) {
    struct Awaiter {
        Scheduler& scheduler;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) {
            scheduler.NextFrame([h]() mutable { h.resume(); });
        }
        void await_resume() const noexcept {}
    };
    return Awaiter{scheduler};
}

}  // namespace lockstep
