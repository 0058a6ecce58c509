/*
 * Stands in for the user gateway with plain public fields that a test sets and reads. Calls are
 * counted, and refresh callbacks run before RefreshAccountData returns, so no loop has to be
 * stepped.
 */
#pragma once
#include "engine/core/Subject.h"
#include "server/gateway/IUserGateway.h"

namespace ServerTests {

// A profile gateway holding a record the test sets; RefreshAccountData answers with the next outcome given.
class FakeUserGateway final : public Korvane::Gateway::IUserGateway {
public:
    const std::optional<Korvane::Entity::User>& User() const override { return user; }
    Korvane::Entity::User* EditableUser() override { return user ? &*user : nullptr; }
    // Clearing leaves a default record, not an empty optional, and publishes it to subscribers.
    void ClearUserData() override {
        ++clears;
        user = Korvane::Entity::User{};
        updates.OnNext(*user);
    }
    void RefreshAccountData(std::function<void()> onSuccess,
                            std::function<void(const std::optional<std::string>&)> onFailure) override {
        ++refreshes;
        if (nextFailure) {
            if (onFailure) onFailure(*nextFailure);
        } else if (onSuccess) {
            onSuccess();
        }
    }
    const Engine::Observable<Korvane::Entity::User>& OnUserDataUpdated() const override { return updates; }
    int ApplicationBuildVersion() const override { return 0; }

    std::optional<Korvane::Entity::User> user = Korvane::Entity::User{};
    // Unset means success. Set but holding nullopt means failure without a message. It stays in
    // force until the test resets it.
    std::optional<std::optional<std::string>> nextFailure;
    int clears = 0;
    int refreshes = 0;
    Engine::Subject<Korvane::Entity::User> updates;
};

}  // namespace ServerTests
