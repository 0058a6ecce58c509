#pragma once

namespace Engine {

// An object whose container calls Dispose once when the container ends, in reverse binding order.
class Disposable {
public:
    virtual ~Disposable() = default;
    virtual void Dispose() = 0;
};

}  // namespace Engine
