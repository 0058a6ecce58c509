/*
 * Replaces the account, avatar, connection, reboot and telemetry services with small in-memory
 * doubles. Most answer immediately from public fields that a test may set directly, or record what
 * they were called with. ScriptedAccountSettings works differently: it parks each request with its
 * callbacks, so a test can look at the screen between the request and the answer. Everything runs
 * synchronously inside the caller's call, so results can be checked on the next line.
 */
#pragma once
// Stand-ins for the settings, profile and friend-code tests.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Subject.h"
#include "engine/media/Texture.h"
#include "frame/interactor/ISoftReboot.h"
#include "server/gateway/IAccountSettingsGateway.h"
#include "server/gateway/IAvatarGateway.h"
#include "server/gateway/ICheckConnectionGateway.h"
#include "telemetry/interactor/IReportEvent.h"

namespace HomeTests {

// A connection a test switches off; counts the connection dialogs it would show.
class SwitchableConnection final : public Korvane::Gateway::ICheckConnectionGateway {
public:
    // The callback passed in is dropped, so nothing runs by itself when a test later sets online
    // back to true. Each offline call adds one to dialogs, which lets a test count attempts.
    bool IsInternetConnectionAllowedIfNotShowPopUp(std::function<void()>) override {
        if (!online) ++dialogs;
        return online;
    }
    // Gives the same answer as the check above but leaves dialogs alone, so only the variant that
    // would show a dialog is counted.
    bool IsInternetConnectionAllowed() const override { return online; }
    void ReceiveGameFinishedLocally() override {}
    void ReceiveGameFinishedFromGameStatus() override {}
    // All four observables return the same signal. One emission therefore reaches the subscribers
    // of lost, regained and both contest events alike.
    const Engine::Observable<Engine::Unit>& OnConnectionLost() const override { return signal; }
    const Engine::Observable<Engine::Unit>& OnConnectionRegained() const override { return signal; }
    const Engine::Observable<Engine::Unit>& OnGameHubConnectionLostWhileInContest() const override { return signal; }
    const Engine::Observable<Engine::Unit>& OnNotificationHubConnectionLostWhileInContest() const override {
        return signal;
    }

    bool online = true;
    int dialogs = 0;
    Engine::Subject<Engine::Unit> signal;
};

// Holds a picture when a test gives it one.
class HeldAvatar final : public Korvane::Gateway::IAvatarGateway {
public:
    // Returns a reference to the field itself, so it reflects whatever picture holds at that
    // moment, including null before a test sets one.
    const Engine::TexturePtr& LocalUserAvatar() const override { return picture; }
    // Calls back before returning, and reports success even when picture is null. The error
    // callback is never used.
    void GetLocalUserAvatar(std::function<void(Engine::TexturePtr)> onSuccess,
                            std::function<void(const std::optional<std::string>&)>) override {
        if (onSuccess) onSuccess(picture);
    }
    // The picture is stored before changed is emitted, so a subscriber that reads
    // LocalUserAvatar() during the signal already gets the new one. onSuccess comes last and may
    // be empty.
    void SetLocalUserAvatar(Engine::TexturePtr value, std::function<void()> onSuccess,
                            std::function<void(const std::optional<std::string>&)>) override {
        picture = std::move(value);
        changed.OnNext(Engine::Unit{});
        if (onSuccess) onSuccess();
    }
    const Engine::Observable<Engine::Unit>& OnAvatarChanged() const override { return changed; }
    // Emits nothing on changed, and neither does writing to picture directly. Only
    // SetLocalUserAvatar announces a change.
    void ClearAvatar() override { picture = nullptr; }

    Engine::TexturePtr picture;
    Engine::Subject<Engine::Unit> changed;
};

struct CountingReboot final : Korvane::Interactor::ISoftReboot {
    void Reboot() override { ++reboots; }
    int reboots = 0;
};

// Records the event names reported.
struct ReportedNames final : Korvane::Interactor::Tracking::IReportEvent {
    using Data = Korvane::Interactor::Tracking::TelemetricData;
    using Type = Korvane::Entity::Telemetry::TelemetryEventType;
    const Engine::Observable<Data>& OnEventReported() const override { return reported; }
    // A missing name is recorded as an empty string, so names still grows by one per call and its
    // size stays a count of the reports.
    void Report(const std::optional<std::string>& name, Type) override { names.push_back(name.value_or("")); }
    void Report(const std::optional<std::string>& name, const std::optional<std::string>&,
                const std::optional<std::string>&, Type) override {
        names.push_back(name.value_or(""));
    }
    void ReportAction(const std::optional<std::string>& name, const std::optional<std::string>&) override {
        names.push_back(name.value_or(""));
    }
    // Correlations leave no entry in names, so they do not disturb a test that compares the whole
    // list.
    void ReportCorrelation(const std::optional<std::string>&, const std::optional<std::string>&,
                           const std::optional<std::string>&, const std::optional<std::string>&,
                           const std::optional<std::string>&, const std::optional<std::string>&,
                           Korvane::Entity::TimeSpan, Korvane::Entity::DateTime) override {}
    std::vector<std::string> names;
    Engine::Subject<Data> reported;
};

// The profile writes, answered by the test: each call is kept with its callbacks.
class ScriptedAccountSettings final : public Korvane::Gateway::IAccountSettingsGateway {
public:
    // One parked request: what tells which method was called, and values holds its arguments as
    // text in parameter order. The callbacks were moved in, so the entry owns them until it is
    // answered.
    struct Call {
        std::string what;
        std::vector<std::string> values;
        std::function<void()> onSuccess;
        OnError onError;
    };
    void AddFriendCode(const std::string& name, std::function<void()> ok, OnError error) override {
        calls.push_back({"friendCode", {name}, std::move(ok), std::move(error)});
    }
    // The flag becomes the text "true" or "false" so that it fits the same string list as the
    // other requests.
    void SetMarketingMessagesConsent(bool consent, std::function<void()> ok, OnError error) override {
        calls.push_back({"marketing", {consent ? "true" : "false"}, std::move(ok), std::move(error)});
    }
    void SetHandType(int handType, std::function<void()> ok, OnError error) override {
        calls.push_back({"hand", {std::to_string(handType)}, std::move(ok), std::move(error)});
    }
    void ChangeEmail(const std::string& current, const std::string& next, std::function<void()> ok,
                     OnError error) override {
        calls.push_back({"email", {current, next}, std::move(ok), std::move(error)});
    }
    void ChangePassword(const std::string& old, const std::string& next, const std::string& confirm,
                        std::function<void()> ok, OnError error) override {
        calls.push_back({"password", {old, next, confirm}, std::move(ok), std::move(error)});
    }
    void ChangeDisplayName(const std::string& name, std::function<void()> ok, OnError error) override {
        calls.push_back({"displayName", {name}, std::move(ok), std::move(error)});
    }
    // Answers the oldest open call.
    void Succeed() { Take().onSuccess(); }
    // Hands the text on unchanged as the server's error. As with success, a call must be open and
    // must have been made with a non-empty callback, because that callback is invoked without a
    // check.
    void Fail(const std::optional<std::string>& text) { Take().onError(text); }

    std::vector<Call> calls;

private:
    // Removes the entry before its callback runs, and returns it by value, so a callback that
    // issues a new request can append to calls without touching the one being answered. With
    // requests A and B open, the first answer goes to A and leaves B at index 0. The list must not
    // be empty.
    Call Take() {
        Call call = std::move(calls.front());
        calls.erase(calls.begin());
        return call;
    }
};

}  // namespace HomeTests
