#pragma once

namespace Korvane::Interactor::Game {

// The heartbeat overlay of the contest screens: it beats once the player is down to their last hearts, faster
// as they go, fastest on a redeemed extra life.
class IShowTension {
public:
    virtual ~IShowTension() = default;
    virtual void ResetCounter() = 0;
    virtual void SetTensionToLife(int currentLives) = 0;
    virtual void EnableGoldenLifeMode() = 0;
};

}  // namespace Korvane::Interactor::Game
