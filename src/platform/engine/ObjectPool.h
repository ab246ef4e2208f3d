#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/World.h"

namespace engine {

// Idle copies of one template object, made once and handed out in queue order. The pool never
// grows: an empty queue hands out none. A copy removed from the world meanwhile is skipped, and
// one put back twice is queued once.
template <class T>
class ObjectPool {
public:
    // Makes `count` inactive copies of `original` under `parent`; those that carry a T are idle.
    void Fill(World& world, const GameObject& original, GameObject* parent, int count) {
        for (int i = 0; i < count; ++i) {
            GameObject* copy = world.Instantiate(original, parent);
            if (!copy) continue;
            copy->SetActive(false);
            if (T* item = copy->GetComponent<T>()) idle_.emplace_back(item);
        }
    }

    // The next idle copy, placed at `position` and activated; nullptr when none is idle.
    T* Take(Vec2 position) {
        while (!idle_.empty()) {
            T* item = idle_.front().Get();
            idle_.pop_front();
            if (!item || item->IsDestroyed()) continue;
            item->transform().SetPosition(position);
            item->gameObject().SetActive(true);
            return item;
        }
        return nullptr;
    }

    // Puts the copy away at the end of the queue.
    void Return(T& item) {
        item.gameObject().SetActive(false);
        const bool queued = std::any_of(idle_.begin(), idle_.end(),
                                        [&](const Ref<T>& r) { return r.Get() == &item; });
        if (!queued) idle_.emplace_back(&item);
    }

    std::size_t IdleCount() const { return idle_.size(); }

private:
    std::deque<Ref<T>> idle_;
};

}  // namespace engine
