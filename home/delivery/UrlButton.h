#pragma once
#include <functional>
#include <string>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Subject.h"
#include "engine/scene/Component.h"

namespace Korvane::Delivery::General {

// A button that opens its web address in the phone's browser and announces the address first. Only an
// absolute http(s) address is opened; anything else (a server text that is no web address) is refused and
// logged, and then nothing is announced either.
class UrlButton final : public Engine::Component {
public:
    // Hands an address to the platform's browser: the device's web-address opener unless set otherwise. Without
    // either the press is only logged.
    using Opener = std::function<void(const std::string& address)>;

    // Editor field: set in the layout or written by the screen that owns the button.
    std::string url;
    Opener openAddress;

    void Inject(Engine::Resolver& resolve) override;

    const Engine::Observable<std::string>& OnOpeningUrl() const { return openingUrl; }
    void OpenUrl();

protected:
    void Start() override;

private:
    Engine::Subject<std::string> openingUrl;
    Engine::CompositeDisposable subscriptions;
};

}  // namespace Korvane::Delivery::General
