/*
 * Builds a mailto address from the three editor fields and hands it to the mail composer on a tap.
 * Start ties the Button component it finds to SendEmail, which calls MailAddress, which in turn
 * escapes subject and body through MyEscapeURL. The opener is read at the tap and not at Start, so
 * Setup may run before or after Start.
 */
#include "home/delivery/settings/EmailButton.h"

#include "engine/core/Resolver.h"
#include "engine/core/TaggedLog.h"
#include "engine/device/WebAddressOpener.h"
#include "engine/ui/Button.h"

namespace Korvane::Delivery {

namespace {
constexpr Engine::TaggedLog ClassLog{"EmailButton"};
}

void EmailButton::Inject(Engine::Resolver& resolve) { Setup(resolve.TryGet<Engine::WebAddressOpener>()); }

void EmailButton::Start() {
    if (auto* button = GetComponent<Engine::Button>()) {
        subscriptions.Add(button->OnClick().Subscribe([this] { SendEmail(); }));
    }
}

std::string EmailButton::MailAddress() const {
    return "mailto:" + email + "?subject=" + MyEscapeURL(subject) + "&body=" + MyEscapeURL(body);
}

void EmailButton::SendEmail() {
    if (!mailOpener) {
        ClassLog.Warning("No mail composer is wired in");
        return;
    }
    mailOpener->OpenMailComposer(MailAddress());
}

// Query escaping of the UTF-8 bytes (letters, digits and "-_.!*'()" stay; a space is "+"), then every "+"
// becomes "%20". A "+" of the text itself was already "%2B" by then, so only spaces change.
std::string EmailButton::MyEscapeURL(std::string_view text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string escaped;
    // The byte must be unsigned: a UTF-8 byte above 0x7F could otherwise be negative and make c >>
    // 4 a negative index into Hex.
    for (unsigned char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.' || c == '!' || c == '*' || c == '\'' || c == '(' ||
                           c == ')';
        if (plain) {
            escaped += char(c);
        } else if (c == ' ') {
            escaped += '+';
        } else {
            escaped += '%';
            escaped += Hex[c >> 4];
            escaped += Hex[c & 0xF];
        }
    }
    // For "A + b" the first pass gives "A+%2B+b" and this one "A%20%2B%20b".
    std::string result;
    for (char c : escaped) {
        if (c == '+') {
            result += "%20";
        } else {
            result += c;
        }
    }
    return result;
}

}  // namespace Korvane::Delivery
