#pragma once
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

/// Base of everything a weak handle can point at (objects and components). Each instance gets a
/// slot in one process-wide table and a serial number that is never reused, so a handle to a
/// destroyed instance (even of an earlier world) reads as none.
class Handled {
public:
    explicit Handled(bool isObject = false);
    ~Handled();
    Handled(const Handled&) = delete;
    Handled& operator=(const Handled&) = delete;

    uint32_t handleIndex() const { return index_; }
    uint32_t handleSerial() const { return serial_; }
    /// True for scene objects, false for components.
    bool isObject() const { return isObject_; }

private:
    uint32_t index_;
    uint32_t serial_;
    bool isObject_;
};

namespace detail {

struct HandleSlot {
    Handled* ptr = nullptr;
    uint32_t serial = 0;
};

extern std::vector<HandleSlot> gHandleSlots;

inline Handled* resolveHandle(uint32_t index, uint32_t serial) {
    if (index >= gHandleSlots.size()) return nullptr;
    const HandleSlot& s = gHandleSlots[index];
    return s.serial == serial ? s.ptr : nullptr;
}

}  // namespace detail

/// A weak reference to an object or a component of type T: `get()` is null once it is destroyed.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) {
        reset(other.get());
    }

    T* get() const {
        if (serial_ == 0) return nullptr;
        Handled* h = detail::resolveHandle(index_, serial_);
        return h ? static_cast<T*>(h) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return index_ == o.index_ && serial_ == o.serial_; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    void reset(T* target = nullptr) {
        if (!target) {
            index_ = 0;
            serial_ = 0;
            return;
        }
        const Handled* h = target;
        index_ = h->handleIndex();
        serial_ = h->handleSerial();
    }
    /// True when the handle was set at some point (live or not).
    bool wasSet() const { return serial_ != 0; }

private:
    uint32_t index_ = 0;
    uint32_t serial_ = 0;
};

}  // namespace engine
