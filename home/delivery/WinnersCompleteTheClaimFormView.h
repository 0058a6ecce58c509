#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "home/entity/Prize.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine
namespace Korvane::Interactor {
class IShowToast;
}
namespace Korvane::Interactor::Communication {
class ClaimPrize;
class RefreshPrivateContestPrizes;
}  // namespace Korvane::Interactor::Communication
namespace Korvane::Delivery {
class UIButtonState;
class UISelectableInputField;
class UISpinner;
}  // namespace Korvane::Delivery

// The claim form of a private prize whose operator wants the winner's details: name, e-mail and phone, of
// which only the e-mail is sent and decides the claim button. While a claim is under way a second press sends
// nothing.
class WinnersCompleteTheClaimFormView final : public Engine::Component {
public:
    static constexpr const char* SuccessText = "Prize claimed successfully";

    // Editor fields.
    Engine::GameObject* root = nullptr;
    std::vector<Engine::Text*> prizeText;
    Engine::Text* dateLocationText = nullptr;
    Korvane::Delivery::UISelectableInputField* nameField = nullptr;
    Korvane::Delivery::UISelectableInputField* emailField = nullptr;
    Korvane::Delivery::UISelectableInputField* phoneField = nullptr;
    Engine::Button* closeButton = nullptr;
    Korvane::Delivery::UIButtonState* claimButton = nullptr;
    Korvane::Delivery::UISpinner* spinner = nullptr;
    Engine::GameObject* tickName = nullptr;
    Engine::GameObject* tickEmail = nullptr;
    Engine::GameObject* redTickEmail = nullptr;

    void Inject(Engine::Resolver& resolve) override;
    void Setup(Korvane::Interactor::Communication::ClaimPrize* claimPrize, Korvane::Interactor::IShowToast* showToast,
               Korvane::Interactor::Communication::RefreshPrivateContestPrizes* refreshPrivateContestPrizes);

    void Show(const std::shared_ptr<Korvane::Entity::Prize>& prize, std::function<void()> onHideCallback);
    void Hide();
    void OnNameEdit(const std::string& text);
    void OnEmailEdit(const std::string& text);
    void OnPhoneEdit(const std::string& text);
    void Claim();

    bool IsClaiming() const { return claiming; }

protected:
    void Awake() override;

private:
    Korvane::Interactor::Communication::ClaimPrize* claimPrize = nullptr;
    Korvane::Interactor::IShowToast* showToast = nullptr;
    Korvane::Interactor::Communication::RefreshPrivateContestPrizes* refreshPrivateContestPrizes = nullptr;
    bool validName = false;
    bool validEmail = false;
    bool validPhone = false;
    bool claiming = false;
    std::shared_ptr<Korvane::Entity::Prize> currentPrize;
    std::function<void()> onHideCallback;
};
