#pragma once
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "frame/entity/ITimeToEndCycle.h"

namespace Korvane::Delivery {

// The weekly prize countdown: days, hours and minutes left, refreshed once a minute of game time while it
// may count and is active.
class UICountdown final : public Engine::Component {
public:
    static constexpr const char* Format = "{0}D {1}H {2}M UNTIL PLAYER WITH MOST VICTORIES WINS";
    static constexpr double RefreshSeconds = 60.0;

    Engine::Text* text = nullptr;
    Engine::Text* Prize = nullptr;  // filled by the screen that owns the countdown
    std::shared_ptr<const Entity::ITimeToEndCycle> Game;
    bool CanCountdown = false;

    void Refresh();
    // The text for a time left (whole days, hours 0..23, minutes 0..59; negative parts once it has passed).
    static std::string CountdownText(Entity::TimeSpan left);

protected:
    void Update() override;

private:
    double timer = 0;
};

}  // namespace Korvane::Delivery
