#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/entity/MoveType.h"
#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Resolver.h"
#include "engine/core/Subject.h"

namespace Engine {
class IPreferences;
}
namespace Korvane::Interactor::Communication::MicroServices {
class IMatchServiceGateway;
}

namespace Korvane::Interactor::Game {

// Keeps, during the battles, the player's recent moves and the number of players in the stored preferences, so
// that a player who comes back into a running contest sees them at once; the cache is replayed at most once.
class RecoverRejoinGameDataLocally final : public Engine::Initializable, public Engine::Disposable {
public:
    static constexpr const char* CachedGameDataKey = "CachedGameDataLocally";

    struct RejoinGateData {
        std::vector<Entity::Gameplay::MoveType> cachedMoves;  // newest first
        int32_t cachedUserCount = 0;
        bool operator==(const RejoinGateData&) const = default;
    };

    void Inject(Engine::Resolver& resolve);
    void Setup(Communication::MicroServices::IMatchServiceGateway& match, Engine::IPreferences& preferences);
    void Initialize() override;
    void Dispose() override { disposables.Dispose(); }

    void Recover();
    const Engine::Observable<RejoinGateData>& OnRecoveredGameData() const { return onRecoveredGameData; }

    // {"cachedMoves":[numbers],"cachedUserCount":n}; reading matches member names in any case and gives none for
    // text that is not such an object.
    static std::string Write(const RejoinGateData& data);
    static std::optional<RejoinGateData> Read(std::string_view text);

private:
    Communication::MicroServices::IMatchServiceGateway* match = nullptr;
    Engine::IPreferences* preferences = nullptr;
    Engine::Subject<RejoinGateData> onRecoveredGameData;
    Engine::CompositeDisposable disposables;
};

}  // namespace Korvane::Interactor::Game
