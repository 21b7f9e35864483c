#pragma once
// Generation-checked references. Every scene object and component registers in
// one table; a reference remembers the slot and the generation it saw, so a
// reference to something destroyed reads as absent instead of dangling (see
// slot_table.h for how generations run out).
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace eng {

class Object;

struct Handle {
    uint32_t index = 0; // 0 is never used: a default handle is empty
    uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
};

namespace handles {
Handle add(Object* object);
void remove(Handle handle);
Object* resolve(Handle handle);
size_t liveCount();
} // namespace handles

// Base of everything a reference can point at.
class Object {
public:
    Object() : handle_(handles::add(this)) {}
    virtual ~Object() { handles::remove(handle_); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle handle() const { return handle_; }

private:
    Handle handle_;
};

// A weak, typed reference to a scene object or component.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) {
        reset(other.get());
    }

    void reset(T* target = nullptr) { handle_ = target ? static_cast<const Object*>(target)->handle() : Handle{}; }
    T* get() const {
        Object* object = handles::resolve(handle_);
        return object ? static_cast<T*>(object) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    Handle handle() const { return handle_; }

private:
    Handle handle_;
};

} // namespace eng
