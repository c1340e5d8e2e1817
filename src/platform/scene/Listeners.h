// An ordered list of callbacks that can be removed by the id they were added under. Invoking runs
// the callbacks present when the call arrived, in the order added, even if one of them removes
// another (or itself) on the way.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace lockstep {

using ListenerId = uint64_t;

template <class... Args>
class Listeners {
  public:
    using Callback = std::function<void(Args...)>;

    ListenerId Add(Callback callback) {
        _entries.push_back({++_lastId, std::move(callback)});
        return _lastId;
    }
    void Remove(ListenerId id) {
        std::erase_if(_entries, [id](const Entry& e) { return e.id == id; });
    }
    void Clear() { _entries.clear(); }
    size_t Count() const { return _entries.size(); }

    void Invoke(Args... args) const {
        const auto snapshot = _entries;
        for (const Entry& e : snapshot)
            if (e.callback) e.callback(args...);
    }

  private:
    struct Entry {
        ListenerId id;
        Callback callback;
    };
    std::vector<Entry> _entries;
    ListenerId _lastId = 0;
};

}  // namespace lockstep
