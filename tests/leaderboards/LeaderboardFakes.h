/*
 * Stands in for the server side of the club operations in tests of the classes that use them. Each
 * operation is first written to a log of calls and then answered within the same call, from one of
 * two error settings. No operation changes the list of clubs, so a test that needs another list
 * sets it itself.
 */
#pragma once
#include <string>
#include <vector>

#include "leaderboards/interactor/IManageLeaderboardsGateway.h"

namespace LeaderboardTests {

// A club gateway that holds the clubs a test gives it and answers every operation at once as told.
class FakeClubs final : public Korvane::Interactor::Leaderboards::IManageLeaderboardsGateway {
public:
    // Returns the live list, so a change made by the test is seen at once.
    const std::vector<Korvane::Entity::CustomLeaderboardItem>& JoinedLeaderboards() const override { return clubs; }
    // Has its own error setting, so that a leave can succeed and the refresh after it fail.
    void RefreshLeaderboards(std::function<void()> onSuccess, ErrorCallback onError) override {
        calls.push_back("refresh");
        Answer(refreshError, onSuccess, onError);
    }
    void Join(const std::string& pin, std::function<void()> onSuccess, ErrorCallback onError) override {
        calls.push_back("join " + pin);
        Answer(error, onSuccess, onError);
    }
    void Leave(const std::string& id, std::function<void()> onSuccess, ErrorCallback onError) override {
        calls.push_back("leave " + id);
        Answer(error, onSuccess, onError);
    }
    void Delete(const std::string& id, std::function<void()> onSuccess, ErrorCallback onError) override {
        calls.push_back("delete " + id);
        Answer(error, onSuccess, onError);
    }
    void Create(const std::string& name, std::function<void(const std::string&)> onSuccess,
                ErrorCallback onError) override {
        calls.push_back("create " + name);
        // Written out instead of using Answer, because success here hands over a PIN.
        if (error) {
            if (onError) onError(*error);
        } else if (onSuccess) {
            onSuccess("654321");
        }
    }
    void KickPlayer(const std::string& playerId, const std::string& lbId, std::function<void()> onSuccess,
                    ErrorCallback onError) override {
        // Logged before the answer, so calls made from a callback come later in the log.
        calls.push_back("kick " + playerId + " from " + lbId);
        Answer(error, onSuccess, onError);
    }

    std::vector<Korvane::Entity::CustomLeaderboardItem> clubs;
    std::vector<std::string> calls;
    // The outer layer decides whether it fails, the inner one whether there is a text: Error()
    // inside means a failure without text.
    std::optional<std::optional<std::string>> error;         // set: the operation fails with this
    std::optional<std::optional<std::string>> refreshError;  // set: the refresh fails with this

private:
    // An empty callback is skipped, so callers may leave out either one.
    static void Answer(const std::optional<std::optional<std::string>>& failure, const std::function<void()>& ok,
                       const ErrorCallback& fail) {
        if (failure) {
            if (fail) fail(*failure);
        } else if (ok) {
            ok();
        }
    }
};

}  // namespace LeaderboardTests
