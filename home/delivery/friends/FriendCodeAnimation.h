#pragma once
#include <string>

#include "engine/core/Lifetime.h"
#include "engine/scene/Component.h"

namespace Engine {
class CanvasGroup;
class Image;
class Text;
}  // namespace Engine
namespace Korvane::Gateway {
class IUserGateway;
}
namespace Korvane::Delivery {
class UISpinner;
}

namespace Korvane::Delivery::Views {

// The looping tutorial of the extra-lives promotion: a friend's phone types the player's name as a friend code,
// waits on a spinner, and a heart and a bubble reward it; then it starts again. Playing again restarts the loop
// (the old one's timers and tweens end), so there is only ever one.
class FriendCodeAnimation final : public Engine::Component {
public:
    static constexpr double StartSeconds = 1.5;
    static constexpr double FadeSeconds = 0.5;
    static constexpr double CharacterSeconds = 0.075;
    static constexpr double SpinnerWaitSeconds = 1;
    static constexpr double SpinnerShownSeconds = 1;
    static constexpr double TimelineSeconds = 3.7;
    static constexpr double RepeatSeconds = 1;
    static constexpr const char* PromptText = "Enter friend code";

    // Editor fields.
    Engine::Image* image1 = nullptr;
    Engine::Image* image2 = nullptr;
    UISpinner* spinner = nullptr;
    Engine::Text* text1 = nullptr;
    Engine::Text* text2 = nullptr;
    Engine::CanvasGroup* particles = nullptr;
    Engine::Image* heart = nullptr;
    Engine::Image* bubble = nullptr;

    void Inject(Engine::Resolver& resolve) override;
    void Setup(Gateway::IUserGateway* users);
    void Reset();
    void Play();
    // The first `count` characters (code points) of a UTF-8 text, never cutting one.
    static std::string FirstCharacters(const std::string& text, size_t count);
    static size_t CharacterCount(const std::string& text);

private:
    void StopLoop();
    void Type();
    void Spin();
    void Reward();
    void After(double seconds, std::function<void()> step);

    Gateway::IUserGateway* userGateway = nullptr;
    Engine::Lifetime loop;  // the running loop: its timers end when it is replaced
};

}  // namespace Korvane::Delivery::Views
