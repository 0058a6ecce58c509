/*
 * Drives a page where display name, hand colour and avatar are each sent on their own, without a
 * common save step. Setup makes the connections: new pictures go to ChangeAvatar, colour taps to
 * selectHandColor, and a loaded dashboard to PrepareView, which shows the profile's colour and
 * refreshes the switches. The last known colour and name are kept so that unchanged input is not
 * sent and a refused name can be put back. Setup has to run before the other methods, which use
 * the collaborators unchecked.
 */
#include "home/delivery/settings/CustomiseView.h"

#include "engine/core/Resolver.h"
#include "engine/core/TaggedLog.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "frame/delivery/buttons/UISelectableInputField.h"
#include "frame/interactor/IShowToast.h"
#include "home/delivery/settings/CameraPictureTaker.h"
#include "home/interactor/IRefreshable.h"
#include "server/gateway/IAccountSettingsGateway.h"
#include "server/gateway/ICheckConnectionGateway.h"
#include "server/gateway/IUserGateway.h"
#include "server/interactor/LoadDashboard.h"
#include "server/interactor/SaveAvatar.h"
#include "server/interactor/SetHandType.h"

namespace Korvane::Delivery::Views {

namespace {
constexpr Engine::TaggedLog ClassLog{"CustomiseView"};

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }
}  // namespace

void CustomiseView::Inject(Engine::Resolver& resolve) {
    Collaborators with;
    with.userGateway = &resolve.Get<Gateway::IUserGateway>();
    with.setHandType = &resolve.Get<Interactor::SetHandType>();
    with.checkConnection = &resolve.Get<Gateway::ICheckConnectionGateway>();
    with.showToast = &resolve.Get<Interactor::IShowToast>();
    with.loadDashboard = &resolve.Get<Interactor::LoadDashboard>();
    with.accountSettingsGateway = &resolve.Get<Gateway::IAccountSettingsGateway>();
    with.saveAvatar = &resolve.Get<Interactor::SaveAvatar>();
    Setup(with);
}

void CustomiseView::Setup(const Collaborators& with) {
    // Drops the handlers of an earlier Setup, which would otherwise run twice for each event. The
    // collection is filled again right after, so it must accept entries once disposed.
    subscriptions.Dispose();
    c = with;
    if (cameraPictureTaker) {
        subscriptions.Add(cameraPictureTaker->NewTexture.Subscribe(
            [this](const Engine::TexturePtr& texture) { ChangeAvatar(texture); }));
    }
    // The position in the list is the colour number. An empty slot is skipped but keeps its
    // number, so in a list of button, none, button the last one still means colour 2.
    for (size_t i = 0; i < handColorButtons.size(); ++i) {
        if (!handColorButtons[i]) continue;
        const int color = int(i);
        subscriptions.Add(handColorButtons[i]->OnClick().Subscribe([this, color] { selectHandColor(color); }));
    }
    subscriptions.Add(c.loadDashboard->OnLoaded().Subscribe([this](uint32_t) { PrepareView(); }));
    if (showSettingsButton) {
        subscriptions.Add(showSettingsButton->OnClick().Subscribe([this] {
            if (settingsContent) settingsContent->SetActive(true);
        }));
    }
    if (hideSettingsButton) {
        subscriptions.Add(hideSettingsButton->OnClick().Subscribe([this] {
            if (settingsContent) settingsContent->SetActive(false);
        }));
    }
    // Each profile update overwrites the field and the name that a failed rename returns to;
    // setting the text without notification keeps this from counting as an edit.
    subscriptions.Add(c.userGateway->OnUserDataUpdated().Subscribe([this](const Entity::User& user) {
        if (displayName) displayName->SetTextWithoutNotify(user.DisplayName);
        originalDisplayName = user.DisplayName;
    }));
    if (settingsContent) settingsContent->SetActive(false);
}

void CustomiseView::PrepareView() {
    const auto& user = c.userGateway->User();
    currentColor = user ? user->HandType : 0;
    ShowColor(currentColor);
    RefreshTogglesInSettings();
}

void CustomiseView::ShowColor(int color) {
    // Sprites and buttons are bounded separately, as the lists may differ in length: with four
    // sprites and three buttons, colour 3 changes the preview and leaves the frame where it is.
    if (color < 0) return;
    if (previewHand && color < int(handColorsSprites.size())) previewHand->SetSprite(handColorsSprites[size_t(color)]);
    if (selectionFrame && color < int(handColorButtons.size()) && handColorButtons[size_t(color)]) {
        selectionFrame->SetAnchoredPosition(handColorButtons[size_t(color)]->GetRectTransform()->AnchoredPosition());
    }
}

void CustomiseView::RefreshTogglesInSettings() {
    for (Engine::GameObject* toggle : togglesSettings) {
        if (!toggle) continue;
        // Objects without a refreshable component are passed over.
        if (auto* refreshable = toggle->GetComponent<Interactor::IRefreshable>()) refreshable->Refresh();
    }
}

void CustomiseView::selectHandColor(int color) {
    if (!c.checkConnection->IsInternetConnectionAllowedIfNotShowPopUp(nullptr)) return;
    // Tapping the colour already in use sends nothing, though the connection check has run by
    // then.
    if (color == currentColor) return;
    // The preview and frame move only in the success callback, so a failure has nothing to undo
    // and just shows its error.
    c.setHandType->Set(
        color, Life().Guard([this, color] {
            const auto& user = c.userGateway->User();
            // Takes the colour from the profile if a user is loaded, otherwise the tapped one.
            currentColor = user ? user->HandType : color;
            ShowColor(color);
        }),
        Life().Guard([this](const std::optional<std::string>& error) { c.showToast->Show(false, error); }));
}

void CustomiseView::OnDisplayNameChanged() {
    const std::string text = displayName ? displayName->GetText() : std::string();
    ClassLog.Info("Will change username to: " + text);
    // The field can finish an edit without a change; an equal name causes no request and no
    // message.
    if (text == originalDisplayName) return;
    c.accountSettingsGateway->ChangeDisplayName(
        text,
        Life().Guard([this] { c.showToast->Show(true, std::string("Your username was changed successfully!")); }),
        Life().Guard([this](const std::optional<std::string>& error) {
            // Puts the last name known from the profile back in place of the refused one.
            if (displayName) displayName->SetTextWithoutNotify(originalDisplayName);
            c.showToast->Show(false, DisplayNameFailureText(error));
        }));
}

// The first rule that matches wins; a failure without text stays without text.
std::optional<std::string> CustomiseView::DisplayNameFailureText(const std::optional<std::string>& failure) {
    if (!failure) return failure;
    const std::string& text = *failure;
    // Order matters: a text holding both "400 Bad Request" and "contains profanity" gives the
    // invalid username message, because this test comes first.
    if (Contains(text, "400 Bad Request") || Contains(text, "already taken")) {
        return "Invalid username. Please try again.";
    }
    if (Contains(text, "contains profanity")) return "Please choose different username";
    if (Contains(text, "Display Name' must not be empty")) return "Display Name must not be empty";
    // An unrecognised failure is shown word for word.
    return text;
}

void CustomiseView::ChangeAvatar(Engine::TexturePtr texture) {
    ClassLog.Info("Uploading avatar");
    // The success callback captures nothing of the page, so unlike the failure callback it needs
    // no guard.
    c.saveAvatar->Save(
        texture, [] { ClassLog.Info("Uploading success"); },
        Life().Guard([this](const std::optional<std::string>&) {
            c.showToast->Show(false, std::string("Error uploading. Please try again."));
            ClassLog.Info("Uploading failed");
        }));
}

}  // namespace Korvane::Delivery::Views
