#pragma once

#include <memory>

namespace engine {

class Object;

// The shared record behind every Ref: it points at its object until the object is destroyed,
// then at nothing. Refs keep the record, never the object.
struct ObjectHandle {
    Object* target = nullptr;
};

// Base of everything a Ref can point at (game objects and components).
class Object {
public:
    Object() : handle_(std::make_shared<ObjectHandle>(ObjectHandle{this})) {}
    // A copy is a new object with a handle of its own.
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { handle_->target = nullptr; }

    const std::shared_ptr<ObjectHandle>& Handle() const { return handle_; }

private:
    std::shared_ptr<ObjectHandle> handle_;
};

}  // namespace engine
