/*
 * Sends a press on the button to the web-address opener. Start subscribes the press to OpenUrl,
 * which checks the address as it stands at that moment, announces it and only then hands it on.
 */
#include "home/delivery/UrlButton.h"

#include "engine/core/Resolver.h"
#include "engine/core/TaggedLog.h"
#include "engine/device/IWebAddressOpener.h"
#include "engine/ui/Button.h"
#include "server/gateway/UrlText.h"

namespace Korvane::Delivery::General {

namespace {
constexpr Engine::TaggedLog ClassLog{"UrlButton"};
}

void UrlButton::Inject(Engine::Resolver& resolve) {
    // An opener set before injection stays in place; without a registered one openAddress stays
    // empty.
    if (openAddress) return;
    if (auto* opener = resolve.TryGet<Engine::IWebAddressOpener>()) {
        openAddress = [opener](const std::string& address) { opener->Open(address); };
    }
}

void UrlButton::Start() {
    if (auto* button = GetComponent<Engine::Button>()) {
        subscriptions.Add(button->OnClick().Subscribe([this] { OpenUrl(); }));
    }
}

void UrlButton::OpenUrl() {
    if (!Gateway::UrlText::IsAbsoluteHttp(url)) {
        ClassLog.Warning("Refused to open an address that is not an absolute http(s) address");
        return;
    }
    openingUrl.OnNext(url);
    if (!openAddress) {
        ClassLog.Warning("No web-address opener is wired in");
        return;
    }
    openAddress(url);
}

}  // namespace Korvane::Delivery::General
