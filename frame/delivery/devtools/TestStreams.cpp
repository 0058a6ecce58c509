#include "frame/delivery/devtools/TestStreams.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Korvane::Delivery {

void TestStreams::Awake() {
    subscription = onDoSomething.Subscribe([this](LoginType type) {
        Engine::Log::Info("DoSomething success");
        if (type == LoginType::Pss) {
            Engine::Log::Info("It should show afterLogin (LoginSuccess from Usr/Pss)");
            HideChoices();
        } else {
            Engine::Log::Info("It should show afterLogin (LoginSuccess from Auto)");
        }
    });
}

void TestStreams::HideChoices() {
    if (successButton) successButton->SetActive(false);
    if (errorButton) errorButton->SetActive(false);
}

void TestStreams::ButtonTwoPressed() {
    if (mainButton) mainButton->SetActive(false);
    if (successButton) successButton->SetActive(true);
    if (errorButton) errorButton->SetActive(true);
}

void TestStreams::ErrorPressed(LoginType from, const std::string& error) {
    Engine::Log::Info(error + (from == LoginType::Pss ? " from Usr/Pss" : " from Auto"));
    HideChoices();
}

}  // namespace Korvane::Delivery
