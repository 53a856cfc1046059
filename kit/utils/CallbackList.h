#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Brasko {

/// A public list of callbacks that subscribers add themselves to; called in subscription order.
/// A callback added with its owner is skipped (and dropped) once that owner is destroyed.
template <typename... Args>
class CallbackList {
public:
    using Fn = std::function<void(Args...)>;

    void Add(engine::Component* owner, Fn fn) {
        entries_.push_back({engine::Ref<engine::Component>(owner), true, std::move(fn)});
    }
    void Add(Fn fn) { entries_.push_back({{}, false, std::move(fn)}); }

    /// Calls every live callback; callbacks added or removed meanwhile wait for the next call.
    void Invoke(Args... args) {
        std::erase_if(entries_, [](const Entry& e) { return e.owned && !e.owner; });
        const auto snapshot = entries_;
        for (const auto& e : snapshot)
            if (!e.owned || e.owner) e.fn(args...);
    }
    void Clear() { entries_.clear(); }
    size_t Count() const {
        size_t n = 0;
        for (const auto& e : entries_) n += (!e.owned || e.owner) ? 1 : 0;
        return n;
    }

private:
    struct Entry {
        engine::Ref<engine::Component> owner;
        bool owned;
        Fn fn;
    };
    std::vector<Entry> entries_;
};

}  // namespace Brasko
