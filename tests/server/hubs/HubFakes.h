/*
 * Stands in for the gateways, the dialog service and the network check that hub code talks to,
 * keeping everything in memory. A test sets public fields to choose what the code under test sees,
 * then reads counters and recorded dialogs to learn what it did. Callbacks that are called run
 * synchronously, inside the call itself, so a test has nothing to wait for. Methods with an empty
 * body call neither of their callbacks, so code that depends on one of those goes no further.
 */
#pragma once
// Small fakes for the hub gateway and connection-watch tests.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Subject.h"
#include "engine/device/IInternetReachability.h"
#include "frame/interactor/IShowDialog.h"
#include "server/gateway/IAccountGateway.h"
#include "server/gateway/IGameStatusServiceGateway.h"
#include "server/gateway/IUserGateway.h"

namespace HubTests {

class FakeUserGateway final : public Korvane::Gateway::IUserGateway {
public:
    const std::optional<Korvane::Entity::User>& User() const override { return user; }
    // Points into the stored optional, so edits show up in User() at once; null means that no user
    // is set.
    Korvane::Entity::User* EditableUser() override { return user ? &*user : nullptr; }
    // Leaves a default-built user rather than an empty optional: afterwards User() still has a
    // value and EditableUser() is not null. Observers of updated are not told.
    void ClearUserData() override { user = Korvane::Entity::User{}; }
    // Succeeds without touching user or updated. A test that wants observers to run has to fire
    // updated itself.
    void RefreshAccountData(std::function<void()> onSuccess,
                            std::function<void(const std::optional<std::string>&)>) override {
        if (onSuccess) onSuccess();
    }
    const Engine::Observable<Korvane::Entity::User>& OnUserDataUpdated() const override { return updated; }
    int ApplicationBuildVersion() const override { return 1; }

    std::optional<Korvane::Entity::User> user;
    Engine::Subject<Korvane::Entity::User> updated;
};

class FakeAccountGateway final : public Korvane::Gateway::IAccountGateway {
public:
    bool IsSignedIn() const override { return signedIn; }
    void AutoLoginSucceeded() override { signedIn = true; }
    void Register(const std::string&, const std::string&, const std::string&, bool, int,
                  std::shared_ptr<const Engine::Texture>, const std::string&, int, std::function<void()>,
                  OnError) override {}
    void Login(const std::string&, const std::string&, std::function<void()> onSuccess, OnError) override {
        // The flag changes before the callback, so code in onSuccess that asks IsSignedIn()
        // already gets true. Logout keeps the same order.
        signedIn = true;
        if (onSuccess) onSuccess();
    }
    void Logout(std::function<void()> onSuccess) override {
        signedIn = false;
        if (onSuccess) onSuccess();
    }
    void DeleteUser(std::function<void()>, OnError) override {}
    void CheckIfUniqueUsername(const std::string&,
                               std::function<void(const Korvane::Entity::ValidateDisplayNameResponse&)>,
                               OnError) override {}
    bool CanAutoLogin() const override { return true; }
    void CheckIfAccountExists(const std::string&, std::function<void(bool)>, OnError) override {}
    void SendForgotPasswordLink(const std::string&, std::function<void()>, OnError) override {}

    bool signedIn = false;
};

// Records the dialogs; a test presses the button with Click().
class FakeDialog final : public Korvane::Interactor::IShowDialog {
public:
    struct Shown {
        std::string title;
        std::string message;
        std::string button;
        std::function<void()> click;
        bool hideOnClick = false;
        bool withSpinner = false;
    };

    void Show(const std::string& title, const std::string& message, const std::string& buttonText,
              std::function<void()> clickCallback, bool hideOnClick) override {
        shown.push_back({title, message, buttonText, std::move(clickCallback), hideOnClick, false});
        open = true;
    }
    void ShowWithSpinner(const std::string& title, const std::string& message, const std::string& buttonText,
                         std::function<void()> clickCallback) override {
        shown.push_back({title, message, buttonText, std::move(clickCallback), false, true});
        open = true;
    }
    void ShowOnlySpinner(const std::string& title, const std::string& message) override {
        // With no callback and hideOnClick false, a click leaves this entry open;
        // HideShownWithSpinner() is what closes it.
        shown.push_back({title, message, "", nullptr, false, true});
        open = true;
    }
    void HideShownWithSpinner() override {
        ++hideWithSpinnerCalls;
        // Decided by hideOnClick, not by withSpinner: a dialog from Show() with hideOnClick false
        // is closed too, while one with true stays open. The counter rises even when nothing
        // closes.
        if (open && !shown.empty() && !shown.back().hideOnClick) open = false;
    }
    void AskConfirmation(const std::string&, const std::string&, const std::string&,
                         std::function<void(bool)>) override {}

    // Presses the button of the last dialog shown.
    void Click() {
        // Needs at least one recorded dialog, because back() on an empty vector is undefined.
        Shown& last = shown.back();
        if (last.hideOnClick) open = false;
        if (last.click) last.click();
    }
    const Shown& Last() const { return shown.back(); }

    // Entries stay after a dialog is hidden, oldest first, so only open tells whether the last one
    // is still up.
    std::vector<Shown> shown;
    bool open = false;
    int hideWithSpinnerCalls = 0;
};

// Answers the two status queries from scripted results; each query is recorded.
class FakeGameStatusGateway final : public Korvane::Gateway::Communication::MicroServices::IGameStatusServiceGateway {
public:
    using Info = Korvane::Gateway::Communication::MicroServices::GameStatusInfo;
    using Answer = std::function<void(OnSuccess, OnError)>;

    void GetGameStatusInMatch(const std::optional<Korvane::Entity::GameInfoEntity>&, OnSuccess onSuccess,
                              OnError onError) override {
        // Counted before the answer runs, so a query that is left unanswered still shows in the
        // count.
        ++matchQueries;
        Run(matchAnswers, onSuccess, onError);
    }
    void GetGameStatusInLobby(const std::optional<Korvane::Entity::GameInfoEntity>&, OnSuccess onSuccess,
                              OnError onError) override {
        ++lobbyQueries;
        Run(lobbyAnswers, onSuccess, onError);
    }

    // Every later query of that kind answers so (the last one stays).
    static Answer Succeed(Info info) {
        return [info](OnSuccess ok, OnError) { ok(info); };
    }
    static Answer Fail(std::optional<std::string> error) {
        return [error](OnSuccess, OnError fail) { fail(error); };
    }

    std::vector<Answer> lobbyAnswers;
    std::vector<Answer> matchAnswers;
    int lobbyQueries = 0;
    int matchQueries = 0;

private:
    static void Run(std::vector<Answer>& answers, OnSuccess& onSuccess, OnError& onError) {
        if (answers.empty()) return;  // never answered
        // Copied because the erase below destroys the front element. With answers {A, B} the first
        // query gets A, and the second and later ones get B.
        Answer answer = answers.front();
        if (answers.size() > 1) answers.erase(answers.begin());
        answer(onSuccess, onError);
    }
};

class FakeReachability final : public Engine::IInternetReachability {
public:
    Engine::NetworkReachability Reachability() const override { return value; }
    Engine::NetworkReachability value = Engine::NetworkReachability::ReachableViaLocalAreaNetwork;
};

}  // namespace HubTests
