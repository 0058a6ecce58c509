#pragma once

namespace Engine {
class GameObject;
}

namespace Korvane::Delivery {

// A pooled object's part in the keyed pool: made ready when taken, tidied when given back.
class IObjectPooling {
public:
    virtual ~IObjectPooling() = default;
    virtual void Init() = 0;
    virtual void Reuse() = 0;
    virtual Engine::GameObject& PooledObject() = 0;
};

}  // namespace Korvane::Delivery
