// How an awaited task ended: its value, or the exception that escaped it.
//
// C++ allows no co_await inside a handler, so code that must wait for something after a failure
// (a fallback request, a retry delay, a later frame) awaits Attempt(task) instead of wrapping the
// await in try, and decides on the outcome outside any catch.
#pragma once

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/base/Task.h"

namespace lockstep {

template <class T = void>
class [[nodiscard]] Outcome {
  public:
    static Outcome Failure(std::exception_ptr error) {
        Outcome outcome;
        outcome._error = std::move(error);
        return outcome;
    }
    template <class... Value>
    static Outcome Success(Value&&... value) {
        Outcome outcome;
        if constexpr (!std::is_void_v<T>) outcome._value.emplace(std::forward<Value>(value)...);
        return outcome;
    }

    explicit operator bool() const noexcept { return !_error; }
    // Null when the task succeeded.
    const std::exception_ptr& Error() const noexcept { return _error; }
    // The value, or the failure thrown again.
    T Take() {
        if (_error) std::rethrow_exception(_error);
        if constexpr (!std::is_void_v<T>) return std::move(*_value);
    }

  private:
    Outcome() = default;
    std::exception_ptr _error;
    [[no_unique_address]] std::conditional_t<std::is_void_v<T>, std::monostate, std::optional<T>>
        _value;
};

// Runs the task and hands back how it ended; nothing it throws escapes the await.
template <class T>
Task<Outcome<T>> Attempt(Task<T> task) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            co_return Outcome<T>::Success();
        } else {
            co_return Outcome<T>::Success(co_await std::move(task));
        }
    } catch (...) {
        co_return Outcome<T>::Failure(std::current_exception());
    }
}

}  // namespace lockstep
