#pragma once
#include <memory>
#include <string>

#include "frame/delivery/views/AnimatedView.h"
#include "home/entity/Prize.h"

namespace Engine {
class Button;
class IClock;
class IPreferences;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace Engine
namespace Korvane::Gateway {
class IUserGateway;
}
namespace Korvane::Interactor {
class IShowToast;
}
namespace Korvane::Interactor::Communication {
class ClaimPrize;
class IPrizeGateway;
}  // namespace Korvane::Interactor::Communication
namespace Korvane::Delivery {
class UIButtonState;
class UISelectableInputField;
class UISpinner;
}  // namespace Korvane::Delivery

namespace Korvane::Delivery::Views {

class UISegue;

// The claim screen of public prizes (a contest prize, cash or other, or the weekly prize): name, e-mail (not
// for the weekly prize), phone and Instagram name, filled from what the last successful claim used. Only the
// prize's id and the e-mail reach the server; the rest stays in the device's own preferences. Both outcomes
// return to the dashboard.
class ClaimWinningsView final : public AnimatedView {
public:
    static constexpr const char* SavedNameKey = "savedClaimName";
    static constexpr const char* SavedEmailCashKey = "savedClaimEmailCash";
    static constexpr const char* SavedEmailOtherKey = "savedClaimEmailOther";
    static constexpr const char* SavedPhoneKey = "savedClaimPhone";
    static constexpr const char* SavedInstagramKey = "savedClaimInstagram";
    static constexpr const char* InvalidPhoneText = "Invalid mobile number";
    static constexpr const char* SuccessText = "Withdraw claimed successfully";

    // Editor fields.
    UISegue* segueToDashboard = nullptr;
    Engine::RectTransform* prizeRect = nullptr;
    Engine::RectTransform* descriptionRect = nullptr;
    Engine::RectTransform* lowerFields = nullptr;
    Engine::RectTransform* contentHolder = nullptr;
    Engine::Text* prizeText = nullptr;
    Engine::Text* descriptionText = nullptr;
    Engine::Text* buttonText = nullptr;
    Engine::Text* contestDateText = nullptr;
    Engine::Text* contestPositionText = nullptr;
    Engine::Text* mobileBlockerBody = nullptr;
    Engine::Text* emailPlaceholderText = nullptr;
    Engine::Text* phonePlaceholderText = nullptr;
    UISelectableInputField* nameField = nullptr;
    UISelectableInputField* emailField = nullptr;
    UISelectableInputField* phoneField = nullptr;
    UISelectableInputField* instagramField = nullptr;
    UIButtonState* claimState = nullptr;
    Engine::Button* closeButton = nullptr;
    Engine::Button* claimButton = nullptr;
    UISpinner* spinner = nullptr;
    Engine::ScrollRect* scrollRect = nullptr;
    Engine::GameObject* tickName = nullptr;
    Engine::GameObject* tickEmail = nullptr;
    Engine::GameObject* redTickEmail = nullptr;
    Engine::GameObject* contestWinnerBar = nullptr;

    struct Collaborators {
        Interactor::Communication::IPrizeGateway* prizeGateway = nullptr;
        Gateway::IUserGateway* userGateway = nullptr;
        Interactor::IShowToast* showToast = nullptr;
        Interactor::Communication::ClaimPrize* claimPrize = nullptr;
        Engine::IPreferences* preferences = nullptr;
        const Engine::IClock* clock = nullptr;
    };
    void Inject(Engine::Resolver& resolve) override;
    void Setup(const Collaborators& collaborators);

    void SetupView(bool isWeekly);
    void OnNameEdit(const std::string& text);
    void OnEmailEdit(const std::string& text);
    void OnPhoneEdit(const std::string& text);
    void OnInstagramEdit(const std::string& text);
    void Claim();

    void ViewWillAppear(UIView* sourceView) override;
    void ViewAppeared() override;

    // "21 June, 07:05 PM": the award time plus one hour, as the screen shows it (local clock time).
    static std::string ContestDate(const Entity::Prize& prize, std::chrono::seconds utcOffset);

    bool IsWeeklyPrize() const { return isWeeklyPrize; }
    bool IsCashPrize() const { return isCashPrize; }

protected:
    void Awake() override;

private:
    void UpdateClaimState();
    void Back();
    static std::string FieldText(const UISelectableInputField* field);

    Collaborators c;
    bool validName = false;
    bool validEmail = false;
    bool validPhone = false;
    bool isCashPrize = false;
    bool isWeeklyPrize = false;
    bool claiming = false;
    std::shared_ptr<Entity::Prize> wonPrize;
};

}  // namespace Korvane::Delivery::Views
