/*
 * Opens the configured address when the button is tapped. Start ties the Button component it finds
 * to OpenLink, and without such a component nothing is subscribed. Both the opener and url are
 * read at the tap, so a change made after Start still counts.
 */
#include "home/delivery/settings/WebLinkButton.h"

#include "engine/core/Resolver.h"
#include "engine/core/TaggedLog.h"
#include "engine/device/IWebAddressOpener.h"
#include "engine/ui/Button.h"

namespace Korvane::Delivery::Settings {

namespace {
constexpr Engine::TaggedLog ClassLog{"WebLinkButton"};
}

void WebLinkButton::Inject(Engine::Resolver& resolve) { Setup(resolve.TryGet<Engine::IWebAddressOpener>()); }

void WebLinkButton::Start() {
    if (auto* button = GetComponent<Engine::Button>()) {
        subscriptions.Add(button->OnClick().Subscribe([this] { OpenLink(); }));
    }
}

void WebLinkButton::OpenLink() {
    if (!webAddressOpener) {
        ClassLog.Warning("No web-address opener is wired in");
        return;
    }
    webAddressOpener->Open(url);
}

}  // namespace Korvane::Delivery::Settings
