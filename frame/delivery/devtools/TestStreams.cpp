/*
 * Logs which login source fired and switches the test buttons to match. Values travel through the
 * subject to the subscription made in Awake, while ErrorPressed is handled directly and bypasses
 * it.
 */
#include "frame/delivery/devtools/TestStreams.h"

#include "engine/core/TaggedLog.h"
#include "engine/scene/GameObject.h"

namespace Korvane::Delivery {

namespace {
constexpr Engine::TaggedLog ClassLog{"TestStreams"};
}  // namespace

void TestStreams::Awake() {
    // Values fired before this subscription exists are not handled here.
    subscription = onDoSomething.Subscribe([this](LoginType type) {
        ClassLog.Info("DoSomething success");
        if (type == LoginType::Pss) {
            ClassLog.Info("It should show afterLogin (LoginSuccess from Usr/Pss)");
            // Only the Pss source hides the choices; an Auto login leaves the buttons as they are.
            HideChoices();
        } else {
            ClassLog.Info("It should show afterLogin (LoginSuccess from Auto)");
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
    ClassLog.Info(error + (from == LoginType::Pss ? " from Usr/Pss" : " from Auto"));
    HideChoices();
}

}  // namespace Korvane::Delivery
