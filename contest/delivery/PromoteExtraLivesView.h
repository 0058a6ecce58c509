#pragma once
#include <cstdint>
#include <functional>

#include "frame/delivery/views/AnimatedView.h"

namespace Engine {
class Button;
class IPreferences;
}  // namespace Engine

namespace Korvane::Delivery::Game {

// The promotion of friend codes, which earn extra lives. It keeps the count of contests started since the
// player last turned it down ("PELCounter" in the stored preferences); its not-now button sets the count back
// to 0 and returns to the dashboard.
class PromoteExtraLivesView final : public Views::AnimatedView {
public:
    static constexpr const char* GameCounterKey = "PELCounter";

    // Editor fields.
    Engine::Button* notNowButton = nullptr;
    Views::UISegue* segueToDash = nullptr;
    // Starts the friend-code tutorial animation; set by the scene data, empty while the screen has none.
    std::function<void()> playFriendCodeAnimation;

    // The stored count (0 when absent); writing saves the preferences at once, so a killed app keeps it.
    static int32_t GameCounter(const Engine::IPreferences& preferences);
    static void SetGameCounter(Engine::IPreferences& preferences, int32_t value);

    void Inject(Engine::Resolver& resolve) override;
    void SetPreferences(Engine::IPreferences* value) { preferences = value; }
    void ViewAppeared() override;
    void OnNotNow();

protected:
    void Awake() override;

private:
    Engine::IPreferences* preferences = nullptr;
};

}  // namespace Korvane::Delivery::Game
