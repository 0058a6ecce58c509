#pragma once

namespace Engine {

// An object whose container calls Initialize once after every object of the container was injected.
class Initializable {
public:
    virtual ~Initializable() = default;
    virtual void Initialize() = 0;
};

}  // namespace Engine
