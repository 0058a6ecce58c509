/*
 * Shows one notice with two possible contents: ShowMaintenanceMode and ShowUpdate each fill the
 * texts and store the action that the next button press runs, so the latest call wins and a press
 * before either does nothing.
 */
#include "home/delivery/NoticeView.h"

#include "engine/core/Resolver.h"
#include "engine/core/TaggedLog.h"
#include "engine/device/IWebAddressOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frame/delivery/views/UISegue.h"

namespace Korvane::Delivery::Views {

namespace {
constexpr Engine::TaggedLog ClassLog{"NoticeView"};
}

void NoticeView::Inject(Engine::Resolver& resolve) {
    Engine::IWebAddressOpener* opener = resolve.TryGet<Engine::IWebAddressOpener>();
    // An opener set beforehand is kept, and the https check below applies only to the default one.
    if (openWebAddress || opener == nullptr) return;
    openWebAddress = [opener](const std::string& address) {
        if (address.rfind("https://", 0) != 0) {
            ClassLog.Warning("The store page is not an https address; nothing opens");
            return;
        }
        opener->Open(address);
    };
}

void NoticeView::Awake() {
    UIView::Awake();
    if (button) button->OnClick().Subscribe(Life().Guard([this](const Engine::Unit&) { OnButtonPress(); }));
}

void NoticeView::ViewWillAppear(UIView* sourceView) {
    UIView::ViewWillAppear(sourceView);
    // The maintenance action disables the button, so without this a returning notice could not be
    // pressed.
    if (button) button->SetInteractable(true);
}

void NoticeView::OnButtonPress() {
    if (buttonAction) buttonAction();
}

void NoticeView::Fill(const char* titleText, const char* messageText, const char* label) {
    if (title) title->SetText(titleText);
    if (message) message->SetText(messageText);
    if (buttonLabel) buttonLabel->SetText(label);
}

void NoticeView::ShowMaintenanceMode() {
    Fill(MaintenanceTitle, MaintenanceMessage, MaintenanceButton);
    buttonAction = [this] {
        // Disabled before the segue starts, so a second press cannot start it again.
        if (button) button->SetInteractable(false);
        if (segueToSplash) segueToSplash->Perform();
    };
}

void NoticeView::ShowUpdate() {
    Fill(UpdateTitle, UpdateMessage, UpdateButton);
    buttonAction = [this] {
        if (!openWebAddress) {
            ClassLog.Warning("No way to open the store page here");
            return;
        }
        // The link is read at the press, so it may be set after ShowUpdate.
        openWebAddress(storeLink);
    };
}

}  // namespace Korvane::Delivery::Views
