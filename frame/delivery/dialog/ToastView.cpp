/*
 * Shows short messages in a window that slides in, waits and slides out, and turns a failure
 * without text into a connection dialog. The calls that show a toast go through SetContent, which
 * masks secrets and picks the background, and then Animate, which restarts the slide. The sequence
 * is kept between calls so that a new toast can stop the one before it.
 */
#include "frame/delivery/dialog/ToastView.h"

#include "engine/core/Redaction.h"
#include "engine/core/Resolver.h"
#include "engine/core/TaggedLog.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/delivery/FormatNetworkErrorMessage.h"
#include "frame/entity/TextIcons.h"
#include "frame/interactor/IShowDialog.h"
#include "frame/interactor/ISoftReboot.h"

namespace Korvane::Delivery {

namespace {
constexpr Engine::TaggedLog ClassLog{"ToastView"};
}  // namespace

void ToastView::Inject(Engine::Resolver& resolve) {
    showDialog = resolve.TryGet<Interactor::IShowDialog>();
    rebootApp = resolve.TryGet<Interactor::ISoftReboot>();
}

void ToastView::Start() {
    UIView::Start();
    // Animate sets shown, so a toast requested before Start is not hidden here.
    if (!shown && toastWindow != nullptr) toastWindow->Object().SetActive(false);
}

// Asks the window itself, because shown stays true after the first toast has closed.
bool ToastView::IsToastShown() const { return toastWindow != nullptr && toastWindow->Object().ActiveSelf(); }

std::string ToastView::Text() const { return mainText != nullptr ? mainText->GetText() : std::string(); }

void ToastView::Show(bool positive, const std::optional<std::string>& message) {
    // Show(false, nullopt) and Show(false, "") both open the dialog, while Show(true, nullopt)
    // gives a toast with empty text.
    if (!positive && (!message || message->empty())) {
        // A failure without text: the request got no answer.
        if (showDialog == nullptr) {
            ClassLog.Error("No dialog to show the connection error with");
            return;
        }
        showDialog->Show(FormatNetworkErrorMessage::Title, FormatNetworkErrorMessage::Format(),
                         FormatNetworkErrorMessage::Retry, Life().Guard([this] {
                             if (rebootApp != nullptr) {
                                 rebootApp->Reboot();
                             } else {
                                 ClassLog.Error("No soft reboot to retry with");
                             }
                         }),
                         true);
        return;
    }
    SetContent(positive, message.value_or(""));
    Animate();
}

void ToastView::ShowWithIcon(bool positive, Entity::ToastIcon icon, const std::optional<std::string>& message) {
    // Bypasses the check in Show, so a negative call without a message still gives a toast, with
    // the icon prefix alone.
    SetContent(positive, Entity::TextIcons::AddIconPrefix(Entity::ToastIconName(icon), message.value_or(""),
                                                          IconSizePercent));
    Animate();
}

void ToastView::ShowServerError(const std::optional<std::string>& error) {
    ShowWithIcon(false, Entity::ToastIcon::wifi, "Server returned an error: " + error.value_or(""));
}

void ToastView::ShowForDebug(bool /*positive*/, const std::optional<std::string>& /*message*/) {}

void ToastView::SetContent(bool positive, const std::string& text) {
    // A server's reply can end up here; a credential in it is never shown.
    if (mainText != nullptr) mainText->SetText(Engine::Redaction::MaskSecrets(text));
    if (background != nullptr) background->SetSprite(positive ? positiveBackgroundSprite : negativeBackgroundSprite);
}

void ToastView::Animate() {
    shown = true;
    ViewWillAppear(nullptr);
    if (toastWindow != nullptr) toastWindow->Object().SetActive(true);
    if (Engine::Canvas* canvas = FirstCanvas()) canvas->SetEnabled(true);
    if (Engine::Camera* camera = GetCamera()) camera->SetEnabled(true);
    // A toast still on screen is replaced where it stands; its end does not run.
    if (sequence && sequence->IsActive()) sequence->Kill(false);
    sequence.reset();
    if (toastWindow == nullptr) return;
    Engine::RectTransform& window = *toastWindow;
    // The stopped slide may have left the window anywhere on its path.
    window.SetAnchoredPosition({startPos.x, startPos.y});
    sequence = Engine::Tweens::NewSequence();
    // The tweens and the closing callback hold a plain reference to the window, so the sequence is
    // tied to the window's life.
    sequence->SetLink(window.Life());
    sequence->Append(Engine::Tweens::AnchorPos(window, {arrivePos.x, arrivePos.y}, SlideSeconds));
    // The slide in ends at 0.3 s, the wait at 3.2 s and the slide out at 3.5 s, when the callback
    // hides the window.
    sequence->AppendInterval(StaySeconds);
    sequence->Append(Engine::Tweens::AnchorPos(window, {startPos.x, startPos.y}, SlideSeconds));
    sequence->AppendCallback([&window] { window.Object().SetActive(false); });
}

}  // namespace Korvane::Delivery
