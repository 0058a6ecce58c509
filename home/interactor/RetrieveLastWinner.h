#pragma once
#include <optional>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resolver.h"
#include "engine/core/Subject.h"
#include "home/entity/LastWinnerEntity.h"

namespace Korvane::Gateway {
class ICheckConnectionGateway;
class ILastWinnerGateway;
}  // namespace Korvane::Gateway
namespace Korvane::Interactor {
class DetectApplicationEvents;
class LoadDashboard;
}  // namespace Korvane::Interactor

namespace Korvane::Interactor::Communication {

// Holder of the last public winner, fetched again on the dashboard-loaded signal, when the connection returns
// and when the app regains focus while signed in. Every answer, none included, is stored and emitted.
class RetrieveLastWinner final : public Engine::Initializable, public Engine::Disposable {
public:
    using Winner = std::optional<Entity::LastWinnerEntity>;

    void Inject(Engine::Resolver& resolve);
    void Setup(Gateway::ILastWinnerGateway& gateway, LoadDashboard& loadDashboard,
               Gateway::ICheckConnectionGateway& checkConnection, DetectApplicationEvents& applicationEvents);
    void Initialize() override;
    void Dispose() override;

    void Retrieve();
    const Winner& LastWinner() const { return lastWinner; }
    const Engine::Observable<Winner>& OnRetrieved() const { return onRetrieved; }

private:
    Gateway::ILastWinnerGateway* gateway = nullptr;
    LoadDashboard* loadDashboard = nullptr;
    Gateway::ICheckConnectionGateway* checkConnection = nullptr;
    DetectApplicationEvents* applicationEvents = nullptr;
    Winner lastWinner;
    Engine::Subject<Winner> onRetrieved;
    Engine::CompositeDisposable disposables;
    Engine::Lifetime life;
};

}  // namespace Korvane::Interactor::Communication
