#include "home/delivery/UrlButton.h"

#include "engine/core/TaggedLog.h"
#include "engine/ui/Button.h"
#include "server/gateway/UrlText.h"

namespace Korvane::Delivery::General {

namespace {
constexpr Engine::TaggedLog ClassLog{"UrlButton"};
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
