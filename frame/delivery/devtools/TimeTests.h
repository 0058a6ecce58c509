#pragma once
#include "engine/scene/Component.h"

namespace Engine {
class Text;
}

namespace Korvane::Delivery {

// A developer's comparison of the two clocks: 60-second countdowns in game time and in real time.
class TimeTests final : public Engine::Component {
public:
    static constexpr double Seconds = 60;
    Engine::Text* timeLabel = nullptr;
    Engine::Text* realtimeLabel = nullptr;

protected:
    void Start() override;
    void Update() override;

private:
    double timeLeft = 0;
    double realtimeTarget = 0;
};

}  // namespace Korvane::Delivery
