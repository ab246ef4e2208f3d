#include "app/DrivenBackend.h"

#include "platform/input/Input.h"

bool DrivenBackend::PollInput(engine::World& world) {
    // The previous frame's "went down / went up" end here, whatever the real backend does.
    engine::Input::BeginFrame();
    const bool goOn = inner_.PollInput(world);
    if (pointer_) {
        engine::Input::SetPointer(pointer_->first);
        engine::Input::SetPointerHeld(pointer_->second);
        pointer_.reset();
    }
    for (const auto& [key, held] : keys_) engine::Input::SetKey(key, held);
    keys_.clear();
    return goOn;
}

void DrivenBackend::QueuePointer(engine::Vec2 canvasPosition, bool held) {
    pointer_ = {canvasPosition, held};
}

void DrivenBackend::QueueKey(std::string key, bool held) {
    keys_.emplace_back(std::move(key), held);
}
