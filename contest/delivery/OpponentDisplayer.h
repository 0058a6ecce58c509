#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Engine {
class CanvasGroup;
}

namespace Korvane::Delivery::Game {

class IDisplayUser;

// The opponent's name and avatar on the battle screen, fading in and out with the battle.
class OpponentDisplayer final : public Engine::Component {
public:
    static constexpr double FadeSeconds = 0.2;

    // Editor fields.
    Engine::CanvasGroup* panel = nullptr;
    IDisplayUser* userDisplayer = nullptr;

    // The golden-life flag is not shown.
    void SetInfo(const std::string& displayName, const std::string& avatarUrl, bool usedExtraLife);
    void Show();
    void Hide();

private:
    void Fade(float alpha);

    Engine::TweenPtr tween;
};

}  // namespace Korvane::Delivery::Game
