// An ordered list of callbacks, and the subscriptions that keep them on it.
//
// Invoking runs the callbacks present when the call arrived, in the order added, even if one of
// them ends another's subscription (or its own) on the way. Adding gives a Subscription: the
// callback stays on the list for as long as the subscription lives. A subscription holds only a
// weak link to the list, so whichever of the two goes first, nothing dangles: a subscriber may
// outlive the widget it listens to, and the other way round.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace lockstep {

class [[nodiscard]] Subscription {
  public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept
        : _list(std::move(other._list)), _remove(other._remove), _id(other._id) {
        other._remove = nullptr;
    }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            _list = std::move(other._list);
            _remove = std::exchange(other._remove, nullptr);
            _id = other._id;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Takes the callback off its list now; nothing when it is off already or the list has gone.
    void Reset() {
        if (const auto list = _list.lock()) _remove(list.get(), _id);
        _list.reset();
        _remove = nullptr;
    }
    // The callback is on a list that still exists.
    bool Active() const { return !_list.expired(); }

  private:
    template <class... Args>
    friend class Listeners;
    using Id = uint64_t;
    using Remove = void (*)(void* list, Id id);
    Subscription(std::weak_ptr<void> list, Remove remove, Id id)
        : _list(std::move(list)), _remove(remove), _id(id) {}

    std::weak_ptr<void> _list;
    Remove _remove = nullptr;
    Id _id = 0;
};

template <class... Args>
class Listeners {
  public:
    using Callback = std::function<void(Args...)>;

    Listeners() = default;
    Listeners(const Listeners&) = delete;
    Listeners& operator=(const Listeners&) = delete;

    Subscription Add(Callback callback) {
        // Made on first use: most widgets of a layout never get a listener.
        if (!_list) _list = std::make_shared<List>();
        const Subscription::Id id = ++_list->lastId;
        _list->entries.push_back({id, std::move(callback)});
        return Subscription(_list, &RemoveFrom, id);
    }
    size_t Count() const { return _list ? _list->entries.size() : 0; }

    void Invoke(Args... args) const {
        if (!_list) return;
        const auto snapshot = _list->entries;
        for (const Entry& e : snapshot)
            if (e.callback) e.callback(args...);
    }

  private:
    struct Entry {
        Subscription::Id id;
        Callback callback;
    };
    struct List {
        std::vector<Entry> entries;
        Subscription::Id lastId = 0;
    };
    static void RemoveFrom(void* list, Subscription::Id id) {
        std::erase_if(static_cast<List*>(list)->entries,
                      [id](const Entry& e) { return e.id == id; });
    }
    std::shared_ptr<List> _list;
};

}  // namespace lockstep
