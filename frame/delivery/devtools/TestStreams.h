#pragma once
#include <string>

#include "engine/core/Subject.h"
#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"

namespace Korvane::Delivery {

// A developer's try-out of the event-stream pattern: a main button reveals a success and an error button,
// and the stream's values and errors say where they came from in the log.
class TestStreams final : public Engine::Component {
public:
    enum class LoginType { Pss = 0, Auto = 1 };

    Engine::GameObject* mainButton = nullptr;
    Engine::GameObject* successButton = nullptr;
    Engine::GameObject* errorButton = nullptr;

    const Engine::Observable<LoginType>& OnDoSomething() const { return onDoSomething; }
    // The buttons' handlers.
    void ButtonTwoPressed();
    void SuccessPressed() { onDoSomething.OnNext(LoginType::Pss); }
    void ExternalFire() { onDoSomething.OnNext(LoginType::Auto); }
    // An error on the stream, as the error button or an external source raises it.
    void ErrorPressed(LoginType from, const std::string& error);

protected:
    void Awake() override;
    void OnDestroy() override { subscription.Dispose(); }

private:
    void HideChoices();

    Engine::Subject<LoginType> onDoSomething;
    Engine::Subscription subscription;
};

}  // namespace Korvane::Delivery
