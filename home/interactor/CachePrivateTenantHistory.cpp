/*
 * Keeps the recently joined private tenants as one list under a single preferences key. A join
 * signal leads to SaveNewTenant, which loads the list through GetRecentTenantHistory, refreshes or
 * appends the entry and writes the whole list back. Loading passes through GetRecentTenants, so a
 * read also writes to the preferences. Setup has to come before any other call, because the stored
 * preferences and clock pointers are used without a null test.
 */
#include "home/interactor/CachePrivateTenantHistory.h"

#include <algorithm>

#include "engine/core/IClock.h"
#include "engine/core/IsoDateTime.h"
#include "engine/core/MainLoop.h"
#include "engine/core/TaggedLog.h"
#include "engine/prefs/IPreferences.h"
#include "home/interactor/JoinPrivateGame.h"

namespace Korvane::Interactor::Game {

namespace {
constexpr Engine::TaggedLog ClassLog{"CachePrivateTenantHistory"};

std::string TimeText(const Engine::LocalDateTime& time) {
    return Engine::IsoDateTime::FormatWithOffset(time.Instant, time.Offset);
}
}  // namespace

void CachePrivateTenantHistory::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Engine::IPreferences>(), Engine::MainLoop::Current().Clock(), &resolve.Get<JoinPrivateGame>());
}

void CachePrivateTenantHistory::Setup(Engine::IPreferences& prefs, const Engine::IClock& utc, JoinPrivateGame* join) {
    preferences = &prefs;
    clock = &utc;
    joinPrivateGame = join;
}

void CachePrivateTenantHistory::Initialize() {
    // With no join source the object still works, but entries are then recorded only by direct
    // calls to SaveNewTenant.
    if (joinPrivateGame == nullptr) return;
    joinPrivateGame->OnJoinedPrivateGame()
        .Subscribe([this](const std::string& tenant) { SaveNewTenant(tenant); })
        .AddTo(disposables);
}

void CachePrivateTenantHistory::SaveNewTenant(const std::string& tenantName) {
    Entity::Game::TenantHistoryCollection collection;
    const Engine::LocalDateTime now = Engine::LocalNow(*clock);
    // Without a stored key the collection stays empty and the tenant becomes its first entry. With
    // one, the load prunes first, so a tenant last joined three hours ago is no longer found below
    // and is appended as new.
    if (HasTenantHistoryData()) {
        collection = GetRecentTenantHistory();
        bool updated = false;
        for (auto& entry : collection.tenantHistory) {
            if (entry.tenantId != tenantName) continue;
            entry.timeStamp = now;
            updated = true;
            ClassLog.Info("Updated tenant: " + tenantName + ", timestamp: " + TimeText(now));
        }
        // Returning here keeps a known tenant from being appended a second time. A refreshed entry
        // stays at its old position, so the list order does not follow the timestamps.
        if (updated) {
            SaveTenantHistoryData(collection);
            return;
        }
    }
    collection.tenantHistory.push_back({tenantName, now});
    ClassLog.Info("Added tenant: " + tenantName + ", timestamp: " + TimeText(now));
    SaveTenantHistoryData(collection);
}

bool CachePrivateTenantHistory::HasTenantHistoryData() const { return preferences->HasKey(CachedPrivateTenantDataKey); }

Entity::Game::TenantHistoryCollection CachePrivateTenantHistory::GetRecentTenantHistory() {
    return GetRecentTenants(Entity::Game::TenantHistoryCollection::Read(preferences->GetString(CachedPrivateTenantDataKey)));
}

void CachePrivateTenantHistory::SaveTenantHistoryData(const Entity::Game::TenantHistoryCollection& collection) {
    preferences->SetString(CachedPrivateTenantDataKey, collection.Write());
    preferences->Save();
}

Entity::Game::TenantHistoryCollection CachePrivateTenantHistory::GetRecentTenants(
    Entity::Game::TenantHistoryCollection collection) {
    const Engine::DateTime now = Engine::UtcNow(*clock);
    auto& list = collection.tenantHistory;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Entity::Game::TenantHistory& entry) {
                                  // The limit itself still counts as recent: an entry stamped
                                  // 10:00 stays at 12:00 and is removed at 12:01.
                                  if (now - entry.timeStamp.Instant <= cacheDuration) return false;
                                  ClassLog.Info("Removing aged tenant: " + entry.tenantId + ", timestamp: " +
                                                TimeText(entry.timeStamp));
                                  return true;
                              }),
               list.end());
    // Saved even when nothing was removed, so each call costs one write.
    SaveTenantHistoryData(collection);
    return collection;
}

}  // namespace Korvane::Interactor::Game
