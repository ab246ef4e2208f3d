#pragma once

#include <memory>
#include <type_traits>

#include "platform/engine/Object.h"

namespace engine {

// The untyped part of a Ref: the handle record it follows.
class RefBase {
public:
    const std::shared_ptr<ObjectHandle>& Handle() const { return handle_; }
    // For remapping links when a subtree is cloned; the new target must have the same type.
    void SetHandle(std::shared_ptr<ObjectHandle> h) { handle_ = std::move(h); }

protected:
    std::shared_ptr<ObjectHandle> handle_;
};

// A link to a game object or component that reads null once its target is destroyed.
template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) handle_ = static_cast<const Object*>(target)->Handle();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const {
        if (!handle_ || !handle_->target) return nullptr;
        // Only a T (or a type derived from it) ever fills the handle of a Ref<T>.
        return static_cast<T*>(handle_->target);
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
};

}  // namespace engine
