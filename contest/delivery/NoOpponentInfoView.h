#pragma once
#include "engine/core/Observable.h"
#include "engine/core/Resolver.h"
#include "engine/core/Unit.h"
#include "engine/json/Guid.h"
#include "engine/scene/Component.h"
#include "server/entity/MatchContextData.h"

namespace Korvane::Interactor::Communication::MicroServices {
class IMatchServiceGateway;
class ILobbyServiceGateway;
}  // namespace Korvane::Interactor::Communication::MicroServices
namespace Korvane::Interactor::Tracking {
class IReportEvent;
}

namespace Korvane::Delivery::Game {

class BattleMovesDisplayer;
class GameMatchView;

// Rebuilds the battle screen from the server's answer after the game hub came back during a battle: a
// corrected countdown, or the waiting state when the battle is over. Each battle is rebuilt at most once.
class NoOpponentInfoView final : public Engine::Component {
public:
    using MatchContextData = Gateway::Communication::MicroServices::MatchContextData;
    static constexpr float ExtraSeconds = 2;
    static constexpr float MaxSeconds = 6;

    struct Collaborators {
        BattleMovesDisplayer* battleMovesDisplayer = nullptr;
        GameMatchView* gameMatchView = nullptr;
        Interactor::Communication::MicroServices::IMatchServiceGateway* match = nullptr;
        // The reconnection recovery's answers: the running battle, or that it is already over.
        const Engine::Observable<MatchContextData>* onGet = nullptr;
        const Engine::Observable<Engine::Unit>* onGetMatchAlreadyFinished = nullptr;
        Interactor::Communication::MicroServices::ILobbyServiceGateway* lobby = nullptr;
        Interactor::Tracking::IReportEvent* reportEvent = nullptr;
    };
    void Inject(Engine::Resolver& resolve) override;
    void Setup(const Collaborators& found);

    void SetUiAccordingToMatch(MatchContextData match);

    bool IsComingFromRecovery() const { return isComingFromRecovery; }

private:
    Collaborators collaborators;
    Engine::Guid currentMatchId;
    bool isComingFromRecovery = true;
    Engine::Guid lastUiSetAccordingToMatchId;
};

}  // namespace Korvane::Delivery::Game
