#pragma once

namespace Engine {

// The value of a signal that carries no data.
struct Unit {
    bool operator==(const Unit&) const = default;
};

}  // namespace Engine
