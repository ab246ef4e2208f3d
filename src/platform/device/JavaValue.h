#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace device {

// An object on the Java side, as a small handle; 0 is null. A handle stays valid until the
// bridge that gave it out is told to release it.
struct JavaObject {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
};

using JavaValue = std::variant<std::monostate, bool, std::int32_t, std::string, JavaObject>;

}  // namespace device
