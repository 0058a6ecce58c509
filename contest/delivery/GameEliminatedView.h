#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/CompositeDisposable.h"
#include "contest/delivery/EndScreenParts.h"
#include "frame/delivery/views/AnimatedView.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace Engine
namespace Korvane::Interactor {
class GetGameMedia;
class IActiveGameInfoGateway;
}  // namespace Korvane::Interactor
namespace Korvane::Interactor::Communication::MicroServices {
class IMatchServiceGateway;
}
namespace Korvane::Interactor::Tracking {
class IReportEvent;
}

namespace Korvane::Delivery::Game {

// The end screen of a player who is out: matches and victories, the contest's pictures and a link to more on
// the main prize; its button loads "Boot" again (no reboot: the sign-in and the caches stay).
class GameEliminatedView final : public Views::AnimatedView {
public:
    using SceneLoad = EndScreenParts::SceneLoad;
    static constexpr const char* LinkClickedEvent = "Elimination screen link clicked";

    struct Collaborators {
        Interactor::Communication::MicroServices::IMatchServiceGateway* match = nullptr;
        Interactor::GetGameMedia* getGameMedia = nullptr;
        Interactor::IActiveGameInfoGateway* activeGame = nullptr;
        Interactor::Tracking::IReportEvent* reportEvent = nullptr;
        // Empty: the current scene manager loads the scene in place of the current one.
        SceneLoad loadScene;
        // The battle's tension overlay starts its heart-beat count again; empty until the overlay is bound.
        std::function<void()> resetTensionCounter;
    };

    // Editor fields.
    Engine::Image* backgroundImage = nullptr;
    Engine::Image* foregroundImage = nullptr;
    Engine::Button* finishButton = nullptr;
    Engine::Text* matches = nullptr;
    Engine::Text* victories = nullptr;
    EndScreenParts::MoreInfoLink moreInfoButton;

    void Inject(Engine::Resolver& resolve) override;
    void Setup(Collaborators collaborators) { c = std::move(collaborators); }

    void ViewWillAppear(Views::UIView* sourceView) override;
    void Finish();

protected:
    void Awake() override;

private:
    Collaborators c;
    Engine::CompositeDisposable subscriptions;
};

}  // namespace Korvane::Delivery::Game
