/*
 * Collects a name, a hand colour and a marketing choice, creates an account under the device
 * identifier and signs in with it. A press goes through OnPressRegister, Register and
 * RegisterAccount; success continues in DoLogin, which ends in SegueToNotificationView. validName
 * gates both the button and Register. Register locks the button and shows the spinner, and a
 * failed registration undoes both. Setup must supply the services before the view appears, since
 * ViewWillAppear already reports an event.
 */
#include "home/delivery/RegistrationView.h"

#include "engine/core/MainLoop.h"
#include "engine/core/Resolver.h"
#include "engine/core/TaggedLog.h"
#include "engine/device/DeviceIdentifier.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "frame/delivery/FormatNetworkErrorMessage.h"
#include "frame/delivery/buttons/UIButton.h"
#include "frame/delivery/buttons/UIButtonState.h"
#include "frame/delivery/buttons/UISelectableInputField.h"
#include "frame/delivery/decoration/UISpinner.h"
#include "frame/delivery/decoration/UITick.h"
#include "frame/entity/SpriteConfig.h"
#include "frame/interactor/IShowDialog.h"
#include "frame/interactor/IShowToast.h"
#include "home/delivery/DashboardView.h"
#include "home/delivery/PopupTile.h"
#include "home/delivery/SplashView.h"
#include "home/delivery/settings/HandTypeSelector.h"
#include "server/gateway/ApiCaller.h"
#include "server/gateway/IAvatarGateway.h"
#include "server/gateway/ICheckConnectionGateway.h"
#include "server/interactor/LoadDashboard.h"
#include "server/interactor/LoginUser.h"
#include "server/interactor/RegisterAccount.h"
#include "telemetry/interactor/IReportEvent.h"

namespace Korvane::Delivery::Views {

namespace {
constexpr Engine::TaggedLog ClassLog{"RegistrationView"};
using Message = Delivery::FormatNetworkErrorMessage;
using Ui = Entity::Telemetry::TelemetryEventType;
}  // namespace

// Counts lead bytes only: each opens one character, worth one unit, or two from 0xF0 up. "aé" has
// 3 bytes but 2 units, and a single emoji of 4 bytes also has 2. The input is not checked for
// being valid UTF-8.
size_t RegistrationView::Utf16Length(const std::string& utf8) {
    size_t units = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
        units += byte >= 0xF0 ? 2 : 1;        // beyond the basic plane: a surrogate pair
    }
    return units;
}

void RegistrationView::Inject(Engine::Resolver& resolve) {
    AnimatedView::Inject(resolve);
    Collaborators found;
    // Services taken with Get are used further on without a null test. The sprite config and the
    // device identifier come from TryGet, may be null and are handled where they are used.
    found.avatarGateway = &resolve.Get<Gateway::IAvatarGateway>();
    found.registerAccount = &resolve.Get<Interactor::RegisterAccount>();
    found.loginUser = &resolve.Get<Interactor::LoginUser>();
    found.spriteConfig = resolve.TryGet<Entity::SpriteConfig>();
    found.showToast = &resolve.Get<Interactor::IShowToast>();
    found.showDialog = &resolve.Get<Interactor::IShowDialog>();
    found.loadDashboard = &resolve.Get<Interactor::LoadDashboard>();
    found.checkConnection = &resolve.Get<Gateway::ICheckConnectionGateway>();
    found.reportEvent = &resolve.Get<Interactor::Tracking::IReportEvent>();
    found.deviceIdentifier = resolve.TryGet<Engine::DeviceIdentifier>();
    Setup(found);
}

void RegistrationView::Setup(const Collaborators& collaborators) { c = collaborators; }

void RegistrationView::Awake() {
    AnimatedView::Awake();
    if (toggleMarketingButton) {
        toggleMarketingButton->OnClick().Subscribe(Life().Guard([this](const Engine::Unit&) { ToggleMarketing(); }));
    }
    if (registerButton) {
        registerButton->OnClick().Subscribe(Life().Guard([this](const Engine::Unit&) { OnPressRegister(); }));
    }
    if (closeHandPopupButton) {
        // Closing the colour popup continues the registration that the first press held back, so
        // no second press is needed. The timer is tied to Life(), as its callback uses this view.
        closeHandPopupButton->OnClick().Subscribe(Life().Guard([this](const Engine::Unit&) {
            Engine::MainLoop::Current().GetScheduler().After(RegisterDelaySeconds, [this] { Register(); },
                                                             Engine::TimeKind::Game, &Life());
        }));
    }
    if (usernameInput) {
        usernameInput->OnValueChanged().Subscribe(
            Life().Guard([this](const std::string& text) { OnUsernameEdit(text); }));
    }
}

void RegistrationView::OnPressRegister() {
    // The flag is never reset, so a retry after a failed registration goes straight to Register
    // and keeps the colour already chosen.
    if (didAskForHandColor) {
        Register();
        return;
    }
    // Colour 0 is preselected, the same value RegisterAccount falls back on when there is no
    // selector.
    if (handTypeSelector) handTypeSelector->SetColor(0);
    if (popupTile) popupTile->Show();
    didAskForHandColor = true;
}

void RegistrationView::ViewWillAppear(UIView* sourceView) {
    AnimatedView::ViewWillAppear(sourceView);
    // The picture drawn here is the one RegisterAccount sends and DoLogin later sets as the local
    // avatar. Each appearance draws again.
    if (avatarImage && c.spriteConfig) avatarImage->SetTexture(c.spriteConfig->RandomAvatar());
    if (toggleImage) toggleImage->Object().SetActive(false);
    if (uiTickUsername) uiTickUsername->Hide();
    c.reportEvent->Report(std::string("SU-AccountProcess"), Ui::Ui);
}

void RegistrationView::OnUsernameEdit(const std::string& username) {
    // At least 3 units are needed: "Al" fails, "Ali" passes, and so does an emoji with one letter
    // (2 + 1).
    validName = Utf16Length(username) > 2;
    if (uiTickUsername) {
        // An empty field shows no mark at all, rather than an invalid one.
        if (username.empty()) {
            uiTickUsername->Hide();
        } else {
            uiTickUsername->SetIsValid(validName);
        }
    }
    RefreshCreateButton();
}

void RegistrationView::RefreshCreateButton() {
    if (registerButton) registerButton->SetInteractable(validName);
}

void RegistrationView::ToggleMarketing() {
    marketing = !marketing;
    // Locked until the animation ends, so a second tap cannot start the opposite scaling on the
    // same tick.
    if (toggleMarketingButton) toggleMarketingButton->SetInteractable(false);
    // The button may be gone when the tween completes, so the callback keeps a reference it can
    // test instead of a raw pointer.
    Engine::ObjectRef<UIButton> button(toggleMarketingButton);
    auto unlock = [button] {
        if (UIButton* b = button.Get()) b->SetInteractable(true);
    };
    if (marketing) {
        c.reportEvent->Report(std::string("SU-MarketingMessageOn"), Ui::Ui);
        if (toggleImage) {
            toggleImage->Object().SetActive(true);
            // Starts from zero size, or there would be no growth to see.
            toggleImage->SetLocalScale({0, 0, 0});
            Engine::Tweens::Scale(*toggleImage, 1.0f, TickSeconds)->OnComplete(unlock).SetLink(Life());
        } else {
            // With no tick there is no tween to call unlock on completion, so the button is
            // released at once.
            unlock();
        }
    } else if (toggleImage) {
        Engine::ObjectRef<Engine::Transform> tick(toggleImage);
        Engine::Tweens::Scale(*toggleImage, 0.0f, TickSeconds)
            ->OnComplete([tick, unlock] {
                // Deactivated only after shrinking, since hiding it earlier would cut the
                // animation off.
                if (Engine::Transform* t = tick.Get()) t->Object().SetActive(false);
                unlock();
            })
            .SetLink(Life());
    } else {
        unlock();
    }
    RefreshCreateButton();
}

void RegistrationView::Register() {
    // Both tests come before the spinner and the lock; a return after them would leave the button
    // disabled with no request running to release it.
    if (!c.checkConnection->IsInternetConnectionAllowedIfNotShowPopUp(nullptr) || !validName) return;
    if (spinner) spinner->ShowSpinner();
    if (registerButton) {
        registerButton->SetInteractable(false);
        registerButton->HideText(true);
    }
    RegisterAccount();
}

// Reverses the changes Register made, for each path on which registration ends without an account.
void RegistrationView::Unlock() {
    if (spinner) spinner->HideSpinner();
    if (registerButton) {
        registerButton->SetInteractable(true);
        registerButton->HideText(false);
    }
}

std::optional<std::string> RegistrationView::UsableDeviceId() const {
    // Shares the splash screen's rule, so both screens sign in with the same identifier. Its
    // "unsupported" marker becomes nullopt here, once the player has been told.
    const std::string id = SplashView::UsableDeviceId(c.deviceIdentifier);
    if (id != SplashView::UnsupportedDeviceId) return id;
    ClassLog.Error("Unsupported DeviceId");
    c.showToast->Show(false, std::string("Can't get device identifier"));
    return std::nullopt;
}

void RegistrationView::RegisterAccount() {
    ClassLog.Info("Registering...");
    const auto deviceId = UsableDeviceId();
    if (!deviceId) {
        // Nothing was sent: the player may try again (an identifier the device cannot keep would lose the account).
        Unlock();
        return;
    }
    const std::string name = usernameInput ? usernameInput->GetText() : std::string();
    const int colour = handTypeSelector ? handTypeSelector->SelectedColor() : 0;
    Engine::TexturePtr avatar = avatarImage ? avatarImage->GetTexture() : nullptr;
    c.registerAccount->Register(
        *deviceId, "", name, marketing, 0, avatar, "", colour, Life().Guard([this] {
            ClassLog.Info("Register success");
            c.reportEvent->Report(std::string("SU-AccountCreated"), Ui::Ui);
            // The flag is static, so it can be set from here without a dashboard instance.
            DashboardView::displayWelcome = true;
            DoLogin();
        }),
        Life().Guard([this](const std::optional<std::string>& error) {
            ClassLog.Info("Register failure");
            Unlock();
            // A network error gets the dialog with the general message, other errors a toast with
            // their own text. The button is released before either, so the player can try again.
            if (!Gateway::ApiCaller::IsNetworkError(error)) {
                ClassLog.Info("Error:" + error.value_or(""));
                c.showToast->Show(false, error);
                return;
            }
            c.showDialog->Show(Message::Title, Message::Format(), Message::Ok, nullptr, true);
        }));
}

void RegistrationView::DoLogin() {
    const auto deviceId = UsableDeviceId();
    if (!deviceId) return;
    // Each attempt first waits 0.5 s of game time, which also spaces out the retries. The
    // identifier is copied into the callback because the local one is gone when the timer fires.
    Engine::MainLoop::Current().GetScheduler().After(
        LoginDelaySeconds,
        [this, id = *deviceId] {
            c.loginUser->Login(
                id, "", Life().Guard([this] {
                    if (spinner) spinner->HideSpinner();
                    c.loadDashboard->EventLoaded();
                    Engine::TexturePtr avatar = avatarImage ? avatarImage->GetTexture() : nullptr;
                    // Handed over without callbacks, so its outcome does not hold up the next
                    // step.
                    c.avatarGateway->SetLocalUserAvatar(avatar, nullptr, nullptr);
                    // Success and failure both lead on, so an avatar that fails to load does not
                    // keep the player here.
                    c.avatarGateway->GetLocalUserAvatar(
                        Life().Guard([this](Engine::TexturePtr) { SegueToNotificationView(); }),
                        Life().Guard([this](const std::optional<std::string>&) { SegueToNotificationView(); }));
                    if (!isRegistered) {
                        isRegistered = true;
                        DoLogin();
                    }
                }),
                Life().Guard([this](const std::optional<std::string>& error) {
                    c.showToast->Show(false, error.value_or(""));
                    // Retries have no limit; they end when a sign-in succeeds or the identifier is
                    // no longer usable.
                    DoLogin();
                }),
                true);
        },
        Engine::TimeKind::Game, &Life());
}

void RegistrationView::SegueToNotificationView() {
    // Several callbacks can arrive here, since DoLogin runs again after the first successful
    // sign-in. The flag lets only the first one leave.
    if (isAnimatingOut) return;
    AnimateOutAndSegue(segueToPushNotifications);
    isAnimatingOut = true;
}

}  // namespace Korvane::Delivery::Views
