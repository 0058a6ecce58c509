#pragma once
#include <string>

#include "engine/core/CompositeDisposable.h"
#include "engine/scene/Component.h"

namespace Engine {
class IWebAddressOpener;
}

namespace Korvane::Delivery::Settings {

// A button that opens its web address in the browser (whole http(s) addresses only).
class WebLinkButton final : public Engine::Component {
public:
    // Editor field.
    std::string url;

    void Inject(Engine::Resolver& resolve) override;
    void Setup(Engine::IWebAddressOpener* opener) { webAddressOpener = opener; }
    void OpenLink();

protected:
    void Start() override;

private:
    Engine::IWebAddressOpener* webAddressOpener = nullptr;
    Engine::CompositeDisposable subscriptions;
};

}  // namespace Korvane::Delivery::Settings
