#pragma once
#include <functional>
#include <string>

#include "frame/delivery/views/UIView.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace Korvane::Delivery::Views {
class UISegue;

// The notice in front of the app while the servers are in maintenance (its button goes back to the splash,
// which asks again) or the client is too old (its button opens the store page; there is no way on).
class NoticeView final : public UIView {
public:
    static constexpr const char* MaintenanceTitle = "UNDER MAINTENANCE";
    static constexpr const char* MaintenanceMessage =
        "Sorry, all of our hands are down for maintenance right now. Come back soon!";
    static constexpr const char* MaintenanceButton = "TRY AGAIN";
    static constexpr const char* UpdateTitle = "UPDATE IS AVAILABLE";
    static constexpr const char* UpdateMessage =
        "A shiny brand new version of Korvane is ready to go. Let\u2019s get playing!";
    static constexpr const char* UpdateButton = "UPDATE";

    // Editor fields.
    Engine::Text* title = nullptr;
    Engine::Text* message = nullptr;
    Engine::Text* buttonLabel = nullptr;
    Engine::Button* button = nullptr;
    UISegue* segueToSplash = nullptr;
    std::string storeLink;
    // Opens a web address outside the app (the store page); by default the platform's opener, for https
    // addresses only; none leaves the press without effect.
    std::function<void(const std::string&)> openWebAddress;

    void Inject(Engine::Resolver& resolve) override;
    void ViewWillAppear(UIView* sourceView) override;
    void ShowMaintenanceMode();
    void ShowUpdate();
    bool HasButtonAction() const { return static_cast<bool>(buttonAction); }

protected:
    void Awake() override;

private:
    void Fill(const char* titleText, const char* messageText, const char* label);
    void OnButtonPress();

    std::function<void()> buttonAction;
};

}  // namespace Korvane::Delivery::Views
