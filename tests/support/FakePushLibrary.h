/*
 * Stands in for the push library by turning each request into plain fields a test can read or
 * preset. Commands such as tags, user ids and prompts also append a line to one shared list, which
 * shows their order across methods, while Start, RemoveHandlers and SetInFocusDisplaying change
 * only their fields. A permission prompt stays open until the test answers it, but a request for
 * ids is answered at once.
 */
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "telemetry/gateway/IPushLibrary.h"

namespace TestSupport {

// The push library as a record of what it was told, with the permission and the prompt's answer in the test's
// hands.
class FakePushLibrary final : public Korvane::Gateway::IPushLibrary {
public:
    using Payload = Korvane::Gateway::PushNotificationPayload;
    using Permission_ = Korvane::Gateway::PushPermission;

    void Start(const std::string& id, const Korvane::Gateway::PushLibrarySettings& s,
               Korvane::Gateway::PushLibraryHandlers h) override {
        ++starts;
        appId = id;
        settings = s;
        handlers = std::move(h);
    }
    void RemoveHandlers() override { handlers = {}; }
    void SetInFocusDisplaying(bool display) override { inFocusDisplaying = display; }
    Permission_ Permission() const override { return permission; }
    bool Subscribed() const override { return subscribed; }
    // Only one answer callback is held: a second prompt before AnswerPrompt replaces the first
    // one's callback, which then never runs.
    void PromptForPushNotifications(std::function<void(bool)> onAnswer) override {
        ++prompts;
        promptAnswer = std::move(onAnswer);
        calls.push_back("prompt");
    }
    void SendTag(const std::string& key, const std::string& value) override {
        tags[key] = value;
        calls.push_back("tag " + key + "=" + value);
    }
    void SetExternalUserId(const std::string& id) override {
        externalUserId = id;
        calls.push_back("external " + id);
    }
    void RemoveExternalUserId() override {
        externalUserId.reset();
        calls.push_back("remove external");
    }
    void SetSubscription(bool value) override {
        subscribed = value;
        calls.push_back(value ? "subscription on" : "subscription off");
    }
    void ClearShownNotifications() override { calls.push_back("clear shown"); }
    void IdsAvailable(std::function<void(const std::optional<std::string>&, const std::optional<std::string>&)> onIds)
        override {
        calls.push_back("ids");
        // Both ids depend on pushToken: with a token set the callback gets "push-user-1" and that
        // token, without one it gets nullopt twice.
        if (onIds) onIds(pushToken ? std::optional<std::string>("push-user-1") : std::nullopt, pushToken);
    }

    // The user's answer to the prompt: permission 2 (allowed), 1 (refused) or 0 (dismissed).
    void AnswerPrompt(Permission_ answer) {
        // A dismissed prompt leaves the permission as it was, yet the callback still runs and
        // receives false.
        if (answer != Permission_::NotDetermined) permission = answer;
        // The member is emptied before the call, so a callback that prompts again stores its new
        // callback without having it wiped afterwards.
        auto callback = std::move(promptAnswer);
        promptAnswer = nullptr;
        if (callback) callback(answer == Permission_::Granted);
    }

    int starts = 0;
    int prompts = 0;
    std::string appId;
    Korvane::Gateway::PushLibrarySettings settings;
    Korvane::Gateway::PushLibraryHandlers handlers;
    bool inFocusDisplaying = true;
    Permission_ permission = Permission_::NotDetermined;
    bool subscribed = false;
    std::function<void(bool)> promptAnswer;
    std::map<std::string, std::string> tags;
    std::optional<std::string> externalUserId;
    std::vector<std::string> calls;
    std::optional<std::string> pushToken;  // none: the device is not registered
};

}  // namespace TestSupport
