#pragma once
#include <string>
#include <string_view>

#include "engine/core/CompositeDisposable.h"
#include "engine/scene/Component.h"

namespace Engine {
class WebAddressOpener;
}

namespace Korvane::Delivery {

// A button that opens the mail composer with a prepared message: "mailto:" + address + "?subject=" + subject
// + "&body=" + body, subject and body escaped for a query with every space as "%20".
class EmailButton final : public Engine::Component {
public:
    // Editor fields.
    std::string email;
    std::string subject;
    std::string body;

    void Inject(Engine::Resolver& resolve) override;
    void Setup(Engine::WebAddressOpener* opener) { mailOpener = opener; }
    void SendEmail();
    std::string MailAddress() const;
    static std::string MyEscapeURL(std::string_view text);

protected:
    void Start() override;

private:
    Engine::WebAddressOpener* mailOpener = nullptr;
    Engine::CompositeDisposable subscriptions;
};

}  // namespace Korvane::Delivery
