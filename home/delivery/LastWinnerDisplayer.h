#pragma once
#include <optional>

#include "engine/core/CompositeDisposable.h"
#include "engine/scene/Component.h"
#include "home/entity/LastWinnerEntity.h"

namespace Engine {
class CanvasGroup;
class Text;
}  // namespace Engine
namespace Korvane::Interactor::Communication {
class RetrieveLastWinner;
}
namespace Korvane::Delivery::General {
class UserDisplayer;
}

namespace Korvane::Delivery::Dashboard {

// The strip of the last public winner beside the contest card. It follows every answer of the last-winner
// use case (a none hides it) and never reads the held value; the card makes it opaque or transparent.
class LastWinnerDisplayer final : public Engine::Component {
public:
    static constexpr const char* NoWinnerText = "No winner";

    // Editor fields.
    General::UserDisplayer* user = nullptr;
    Engine::Text* winnerPrize = nullptr;
    Engine::CanvasGroup* canvasGroup = nullptr;

    void Inject(Engine::Resolver& resolve) override;
    void Setup(Interactor::Communication::RetrieveLastWinner& retrieveLastWinner);

    void OnLastWinnerUpdated(const std::optional<Entity::LastWinnerEntity>& entity);
    void Show();
    void Hide();
    void ForceShow();
    void ForceHide();

protected:
    void OnDestroy() override { subscriptions.Dispose(); }

private:
    Engine::CompositeDisposable subscriptions;
};

}  // namespace Korvane::Delivery::Dashboard
