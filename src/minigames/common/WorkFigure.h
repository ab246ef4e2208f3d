#pragma once

#include <algorithm>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/render/Camera.h"

// Helpers of the workplace figures that walk to places needing work (cleaning, repairs): the
// lists of such places, the figure's animator and the edge arrows pointing at places out of
// sight.
namespace workfigure {

template <class T>
bool Contains(const std::vector<engine::Ref<T>>& list, const T* item) {
    return std::any_of(list.begin(), list.end(),
                       [&](const engine::Ref<T>& r) { return r == item; });
}

// Takes `item` out of the list, and any entry whose object is gone.
template <class T>
void Erase(std::vector<engine::Ref<T>>& list, const T* item) {
    std::erase_if(list, [&](const engine::Ref<T>& r) { return r == item || !r; });
}

// The first animator in the figure's children (the body that carries the looks).
inline engine::Animator* ChildAnimator(const engine::GameObject& figure) {
    for (const auto& child : figure.Children()) {
        if (engine::Animator* found = child->GetComponentInChildren<engine::Animator>(true))
            return found;
    }
    return nullptr;
}

// Puts the arrows at the left and right screen edges, riding on the camera so they stay there.
inline void AttachEdgeArrows(engine::Camera* cam, engine::GameObject* left,
                             engine::GameObject* right) {
    if (!cam) return;
    auto place = [cam](engine::GameObject* arrow, engine::Vec2 viewport) {
        if (!arrow) return;
        arrow->SetParent(&cam->gameObject());
        arrow->transform.SetPosition(cam->ViewportToWorld(viewport));
    };
    place(left, {0.03f, 0.5f});
    place(right, {0.97f, 0.5f});
}

// Switches on the arrow of each side where a listed place lies, seen from x. Arrows are
// switched off only as places leave the list (see ArrowFor).
template <class T>
void PointEdgeArrows(const std::vector<engine::Ref<T>>& places, float x, engine::GameObject* left,
                     engine::GameObject* right) {
    for (const auto& place : places) {
        if (!place) continue;
        const float px = place->transform().position().x;
        if (px < x) {
            if (left) left->SetActive(true);
        } else if (px > x) {
            if (right) right->SetActive(true);
        }
    }
}

// The arrow on the place's side, seen from x.
inline engine::GameObject* ArrowFor(float placeX, float x, engine::GameObject* left,
                                    engine::GameObject* right) {
    return placeX < x ? left : right;
}

}  // namespace workfigure
