#pragma once

#include <string>
#include <type_traits>

#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace registered_detail {

// "Type at Scene/Path" for a component; `fallback` for anything else (a test's double).
template <class T>
std::string Describe(const T& who, const char* fallback) {
    const engine::Component* c = nullptr;
    if constexpr (std::is_base_of_v<engine::Component, T>) {
        c = &who;
    } else if constexpr (std::is_polymorphic_v<T>) {
        c = dynamic_cast<const engine::Component*>(&who);
    }
    if (!c || c->TypeName().empty()) return fallback;
    const engine::Scene* scene = c->gameObject().scene();
    return c->TypeName() + " at " + (scene ? scene->name() + "/" : std::string()) +
           c->gameObject().Path();
}

}  // namespace registered_detail

// The one live instance of T in the loaded scenes: the only way a manager is a singleton.
// A manager derives from Registered of itself (an interface that lower folders call derives
// from Registered of the interface, and its implementation registers as it); it registers when
// its object awakes and unregisters when it is destroyed, so it is found exactly while its
// scene is loaded, and a new world starts with none. A second instance while one is live is a
// mistake in the scenes: it is said once in the log, the first stays, and the caller may drop
// the second (a second pool destroys its own object).
template <class T>
class Registered {
public:
    static T* Instance() { return instance_; }

    // Makes `self` the instance; false, with one error line, while another one is live.
    static bool Register(T& self) {
        if (instance_ == &self) return true;
        if (instance_) {
            engine::Log::Error("Registered: a second " +
                               registered_detail::Describe(self, "instance") + " woke while " +
                               registered_detail::Describe(*instance_, "another") +
                               " is live; the first stays");
            return false;
        }
        instance_ = &self;
        holder_ = &self;
        return true;
    }
    // Only the registered instance takes itself out.
    static void Unregister(const T& self) {
        if (instance_ == &self) Clear();
    }

protected:
    Registered() = default;
    // A copy of an object is an instance of its own: it registers when it awakes.
    Registered(const Registered&) {}
    Registered& operator=(const Registered&) { return *this; }
    // However it ends, a destroyed instance is never left behind as the instance.
    ~Registered() {
        if (holder_ == this) Clear();
    }

private:
    static void Clear() {
        instance_ = nullptr;
        holder_ = nullptr;
    }

    static inline T* instance_ = nullptr;
    // The registered instance seen as this base, for the destructor (where T is gone).
    static inline const Registered* holder_ = nullptr;
};
