/*
 * Keeps an intrusive reference count in step with pointer lifetime: copies retain through the
 * raw-pointer constructor, moves hand over the reference they already hold, and every release goes
 * through reset().
 */
#pragma once

#include <cstddef>
#include <utility>

namespace plat {

// A retaining pointer to a RefCounted object (or one of its subclasses).
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    // Takes a new reference of the object.
    Handle(T* object) : p_(object) {
        if (p_) p_->retain();
    }
    Handle(const Handle& other) : Handle(other.p_) {}
    Handle(Handle&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    template <class U>
    Handle(const Handle<U>& other) : Handle(other.get()) {}
    ~Handle() { reset(); }

    Handle& operator=(const Handle& other) {
        // Retaining the new object before the old one is released covers self-assignment, and also
        // an old object that held the last reference to the new one.
        Handle copy(other);
        swap(copy);
        return *this;
    }
    Handle& operator=(Handle&& other) noexcept {
        Handle moved(std::move(other));
        swap(moved);
        return *this;
    }

    void reset() {
        // Emptied before release(), so code run by the object's destruction already finds this
        // handle null.
        if (T* old = std::exchange(p_, nullptr)) old->release();
    }
    void swap(Handle& other) noexcept { std::swap(p_, other.p_); }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }

    friend bool operator==(const Handle& h, const T* p) { return h.p_ == p; }
    friend bool operator==(const Handle& a, const Handle& b) { return a.p_ == b.p_; }

private:
    T* p_ = nullptr;
};

}  // namespace plat
