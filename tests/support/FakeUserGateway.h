/*
 * Keeps one optional user record in memory, which tests fill through SignIn or directly, and an
 * update event that only ClearUserData raises by itself.
 */
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Subject.h"
#include "server/gateway/IUserGateway.h"

namespace TestSupport {

// A user gateway holding whatever record a test gives it; no server behind it.
class FakeUserGateway final : public Korvane::Gateway::IUserGateway {
public:
    const std::optional<Korvane::Entity::User>& User() const override { return user; }
    // Null until a record exists. Edits through the pointer show up in User() at once but raise no
    // update.
    Korvane::Entity::User* EditableUser() override { return user ? &*user : nullptr; }
    void ClearUserData() override {
        // Clearing leaves a default record rather than no record, so User() has a value
        // afterwards.
        user = Korvane::Entity::User{};
        updated.OnNext(*user);
    }
    void RefreshAccountData(std::function<void()> onSuccess,
                            std::function<void(const std::optional<std::string>&)>) override {
        // Succeeds before returning, without touching the record or raising an update; the failure
        // callback is never used.
        if (onSuccess) onSuccess();
    }
    const Engine::Observable<Korvane::Entity::User>& OnUserDataUpdated() const override { return updated; }
    int ApplicationBuildVersion() const override { return buildVersion; }

    // A signed-in player with these identifiers.
    Korvane::Entity::User& SignIn(std::string playerId, std::string userId, std::string displayName) {
        // Replaces the whole record, so fields set earlier return to their defaults.
        user = Korvane::Entity::User{};
        user->PlayerId = std::move(playerId);
        user->UserId = std::move(userId);
        user->DisplayName = std::move(displayName);
        return *user;
    }

    std::optional<Korvane::Entity::User> user;
    Engine::Subject<Korvane::Entity::User> updated;
    int buildVersion = 0;
};

}  // namespace TestSupport
