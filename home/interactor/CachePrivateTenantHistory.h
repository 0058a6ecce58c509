#pragma once
#include <string>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Resolver.h"
#include "home/entity/TenantHistory.h"

namespace Engine {
class IClock;
class IPreferences;
}  // namespace Engine

namespace Korvane::Interactor::Game {

class JoinPrivateGame;

// The tenants of the private contests joined in the last two hours, kept in the stored preferences: every
// private join records (or refreshes) its tenant, and every read prunes the entries aged more than two hours
// and saves the rest back. Ages are taken between instants, so a change of the zone offset moves nothing.
class CachePrivateTenantHistory final : public Engine::Initializable, public Engine::Disposable {
public:
    static constexpr const char* CachedPrivateTenantDataKey = "CachedPrivateTenantData";
    static constexpr std::chrono::hours cacheDuration{2};

    void Inject(Engine::Resolver& resolve);
    void Setup(Engine::IPreferences& preferences, const Engine::IClock& clock, JoinPrivateGame* joinPrivateGame);
    void Initialize() override;
    void Dispose() override { disposables.Dispose(); }

    void SaveNewTenant(const std::string& tenantName);
    bool HasTenantHistoryData() const;
    Entity::Game::TenantHistoryCollection GetRecentTenantHistory();
    void SaveTenantHistoryData(const Entity::Game::TenantHistoryCollection& collection);
    Entity::Game::TenantHistoryCollection GetRecentTenants(Entity::Game::TenantHistoryCollection collection);

private:
    Engine::IPreferences* preferences = nullptr;
    const Engine::IClock* clock = nullptr;
    JoinPrivateGame* joinPrivateGame = nullptr;
    Engine::CompositeDisposable disposables;
};

}  // namespace Korvane::Interactor::Game
