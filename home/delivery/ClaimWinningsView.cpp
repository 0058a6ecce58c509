/*
 * Runs the form through which a player claims a prize. SetupView fixes the weekly or contest
 * layout, and ViewWillAppear then loads the prize and the saved entries, so the kind has to be set
 * first. Edits update validity flags from which UpdateClaimState enables the button, and Claim
 * sends the entries. Success and failure both leave the view and show a toast, but only success
 * saves the entries.
 */
#include "home/delivery/ClaimWinningsView.h"

#include <chrono>
#include <cstdio>

#include "engine/core/IsoDateTime.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Resolver.h"
#include "engine/core/TaggedLog.h"
#include "engine/prefs/IPreferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "frame/delivery/buttons/UIButtonState.h"
#include "frame/delivery/buttons/UISelectableInputField.h"
#include "frame/delivery/decoration/UISpinner.h"
#include "frame/entity/SarvikExtensions.h"
#include "frame/entity/StringExtensions.h"
#include "frame/interactor/IShowToast.h"
#include "home/interactor/ClaimPrize.h"
#include "home/interactor/IPrizeGateway.h"
#include "server/gateway/IUserGateway.h"

namespace Korvane::Delivery::Views {

namespace {
constexpr Engine::TaggedLog ClassLog{"ClaimWinningsView"};

constexpr const char* CashDescription =
    "Enter your PayPal details below and your\nprize money will be with you within 24 hours! If you don\u2019t have "
    "PayPal, click\nhelp and we will find a way to pay you.";
constexpr const char* WeeklyDescription =
    "Congratulations! You are this week\u2019s winner. Please fill out the below so that you can claim your prize.";
constexpr const char* WeeklyMobileBody =
    "We ask for your mobile number so that we can contact you to arrange your prize!";
constexpr const char* ContestMobileBody =
    "We ask for your mobile phone number so we can check you have received your prize.";

// Moves the vertical position only and keeps x. Like the helpers below it accepts null, so a
// layout may lack the part.
void SetY(Engine::RectTransform* rect, float y) {
    if (!rect) return;
    auto position = rect->AnchoredPosition();
    position.y = y;
    rect->SetAnchoredPosition(position);
}
// Text is literal unless the caller says otherwise, so markup characters in a prize description
// are shown as they are and not interpreted.
void SetText(Engine::Text* label, const std::string& text, bool literal = true) {
    if (!label) return;
    label->SetRichTextEnabled(!literal);
    label->SetText(text);
}
void Activate(Engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}
}  // namespace

// Services are looked up with TryGet and may be absent, which is why each use tests its pointer.
// Setup replaces the whole set at once, so collaborators can also be handed in directly.
void ClaimWinningsView::Inject(Engine::Resolver& resolve) {
    AnimatedView::Inject(resolve);
    Collaborators found;
    found.prizeGateway = resolve.TryGet<Interactor::Communication::IPrizeGateway>();
    found.userGateway = resolve.TryGet<Gateway::IUserGateway>();
    found.showToast = resolve.TryGet<Interactor::IShowToast>();
    found.claimPrize = resolve.TryGet<Interactor::Communication::ClaimPrize>();
    found.preferences = resolve.TryGet<Engine::IPreferences>();
    found.clock = &Engine::MainLoop::Current().Clock();
    Setup(found);
}

void ClaimWinningsView::Setup(const Collaborators& collaborators) { c = collaborators; }

void ClaimWinningsView::Awake() {
    AnimatedView::Awake();
    if (closeButton) {
        closeButton->OnClick().Subscribe(Life().Guard([this](const Engine::Unit&) { Back(); }));
    }
    if (claimButton) claimButton->OnClick().Subscribe(Life().Guard([this](const Engine::Unit&) { Claim(); }));
    // Connects one field to its handler, skipping a field that is not there. The member pointer is
    // captured by value because the subscription outlives this call.
    auto follow = [this](UISelectableInputField* field, void (ClaimWinningsView::*handler)(const std::string&)) {
        if (!field) return;
        field->OnValueChanged().Subscribe(Life().Guard([this, handler](const std::string& text) { (this->*handler)(text); }));
    };
    follow(nameField, &ClaimWinningsView::OnNameEdit);
    follow(emailField, &ClaimWinningsView::OnEmailEdit);
    follow(phoneField, &ClaimWinningsView::OnPhoneEdit);
    follow(instagramField, &ClaimWinningsView::OnInstagramEdit);
}

void ClaimWinningsView::Back() { AnimateOutAndSegue(segueToDashboard); }

void ClaimWinningsView::SetupView(bool isWeekly) {
    isWeeklyPrize = isWeekly;
    // A weekly prize asks for no email, so neither the weekly readiness rule nor its claim relies
    // on this field.
    if (emailField) emailField->Object().SetActive(!isWeekly);
    Activate(contestWinnerBar, !isWeekly);
    SetY(prizeRect, isWeekly ? -350.f : -300.f);
    SetY(descriptionRect, isWeekly ? -575.f : -725.f);
    if (nameField) SetY(nameField->Object().GetRectTransform(), isWeekly ? -101.5f : 194.9f);
    SetY(lowerFields, isWeekly ? 240.f : 0.f);
    // Only the height depends on the kind of prize; the width is carried over.
    if (contentHolder) contentHolder->SetSizeDelta({contentHolder->SizeDelta().x, isWeekly ? 2425.f : 2750.f});
}

// Formats the award time for display, or returns an empty string if it cannot be parsed. One hour
// and the given offset are added before the date is split, so the day may change: 23:30 on 5 March
// with a zero offset becomes "6 March, 12:30 AM".
std::string ClaimWinningsView::ContestDate(const Entity::Prize& prize, std::chrono::seconds utcOffset) {
    auto awarded = Engine::IsoDateTime::Parse(prize.AwardedOn);
    if (!awarded) return {};
    static constexpr const char* Months[] = {"January", "February", "March",     "April",   "May",      "June",
                                             "July",    "August",   "September", "October", "November", "December"};
    const auto local = *awarded + std::chrono::hours(1) + utcOffset;
    // Rounds down to midnight, so the remainder is a time of day from 0 up to 24 hours, for dates
    // before 1970 too.
    const auto day = std::chrono::floor<std::chrono::days>(local);
    const std::chrono::year_month_day date{day};
    const std::chrono::hh_mm_ss time{std::chrono::floor<std::chrono::seconds>(local - day)};
    int hour = static_cast<int>(time.hours().count());
    // Chosen before the hour is reduced, which would lose the half: 13 becomes 1 PM, and 12
    // becomes 0 and then 12 PM.
    const char* half = hour < 12 ? "AM" : "PM";
    hour %= 12;
    if (hour == 0) hour = 12;
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02d:%02d %s", hour, static_cast<int>(time.minutes().count()), half);
    // Calendar months count from 1 and the table from 0.
    return std::to_string(static_cast<unsigned>(date.day())) + " " +
           Months[static_cast<unsigned>(date.month()) - 1] + ", " + clock;
}

void ClaimWinningsView::ViewWillAppear(UIView* sourceView) {
    AnimatedView::ViewWillAppear(sourceView);
    if (scrollRect) Entity::SarvikExtensions::ScrollToTop(*scrollRect);
    // Fetched anew on each appearance, and null when there is no gateway; the texts below then
    // fall back to empty ones.
    wonPrize = c.prizeGateway ? c.prizeGateway->ActionablePrize() : nullptr;
    // Claim sets this flag and its callbacks leave it set, so this is where the form becomes
    // usable again.
    claiming = false;
    SetText(prizeText, wonPrize ? wonPrize->PrizeDescription : std::string());
    isCashPrize = wonPrize && wonPrize->IsCash();
    Activate(tickName, false);
    if (claimState) claimState->HideText(false);
    auto stored = [this](const char* key) { return c.preferences ? c.preferences->GetString(key) : std::string(); };
    if (nameField) nameField->SetText(stored(SavedNameKey));
    // Cash prizes keep their email under a separate key, so a PayPal address does not fill the
    // contact field of another prize. isCashPrize must be known by now.
    if (emailField) emailField->SetText(stored(isCashPrize ? SavedEmailCashKey : SavedEmailOtherKey));
    if (phoneField) phoneField->SetText(stored(SavedPhoneKey));
    if (instagramField) instagramField->SetText(stored(SavedInstagramKey));

    if (isWeeklyPrize) {
        SetText(phonePlaceholderText, "Mobile number");
        SetText(mobileBlockerBody, WeeklyMobileBody);
        SetText(descriptionText, WeeklyDescription);
        SetText(buttonText, "SUBMIT");
    } else {
        SetText(phonePlaceholderText, isCashPrize ? "Mobile number (optional)" : "Mobile number");
        SetText(mobileBlockerBody, ContestMobileBody);
        SetText(emailPlaceholderText, isCashPrize ? "PayPal Email" : "Email");
        SetText(descriptionText, isCashPrize ? std::string(CashDescription)
                                             : (wonPrize ? wonPrize->LongDescription : std::string()));
        SetText(buttonText, isCashPrize ? "PAY ME" : "CLAIM PRIZE");
        if (wonPrize) {
            SetText(contestDateText, ContestDate(*wonPrize, c.clock ? c.clock->UtcOffset() : std::chrono::seconds(0)));
            SetText(contestPositionText, wonPrize->Position);
        }
        // The account's email is only a fallback for an empty field. A cash prize gets none, as
        // its field asks for a PayPal address.
        if (!isCashPrize && emailField && emailField->GetText().empty() && c.userGateway && c.userGateway->User()) {
            emailField->SetText(c.userGateway->User()->Email);
        }
        // Replaces the 0 that SetupView gives contest prizes, so it has to come after that call.
        if (isCashPrize) SetY(lowerFields, 20.f);
    }
    // The prize and the claiming flag also decide the button, and both have just changed without
    // an edit.
    UpdateClaimState();
}

void ClaimWinningsView::ViewAppeared() {
    AnimatedView::ViewAppeared();
    if (closeButton) closeButton->SetInteractable(true);
    // Undoes the lock that Claim puts on both buttons while a request is under way.
    if (claimButton) claimButton->SetInteractable(true);
}

std::string ClaimWinningsView::FieldText(const UISelectableInputField* field) {
    return field ? field->GetText() : std::string();
}

void ClaimWinningsView::OnNameEdit(const std::string& text) {
    validName = text.size() >= 2;
    Activate(tickName, validName);
    if (nameField) nameField->keepOn = validName;
    UpdateClaimState();
}

void ClaimWinningsView::OnEmailEdit(const std::string& text) {
    validEmail = Entity::StringExtensions::IsValidEmail(text);
    Activate(tickEmail, validEmail);
    Activate(redTickEmail, !validEmail);
    if (emailField) emailField->keepOn = validEmail;
    UpdateClaimState();
}

void ClaimWinningsView::OnPhoneEdit(const std::string& text) {
    validPhone = text.size() >= 6;
    if (phoneField) phoneField->keepOn = validPhone;
    UpdateClaimState();
}

// The Instagram name is optional, so an edit changes no flag; Claim reads the field as it stands.
void ClaimWinningsView::OnInstagramEdit(const std::string&) {}

void ClaimWinningsView::UpdateClaimState() {
    if (!claimState) return;
    bool ready = false;
    // Weekly prizes need name and phone, cash prizes name and email, and other contest prizes all
    // three.
    if (isWeeklyPrize) {
        ready = validName && validPhone;
    } else if (isCashPrize) {
        ready = validName && validEmail;
    } else {
        ready = validName && validEmail && validPhone;
    }
    // Without a prize to claim there is nothing to send.
    claimState->SetInteractable(ready && wonPrize && !claiming);
}

void ClaimWinningsView::Claim() {
    // Stops a second tap while a claim is running, and a tap with no prize or no service to send
    // it.
    if (!wonPrize || claiming || !c.claimPrize) return;
    if (!isWeeklyPrize && !(validName && validEmail)) return;
    // Only a missing phone number gets a message. A cash claim passes without one, as its
    // placeholder calls the number optional.
    if ((isWeeklyPrize || !isCashPrize) && !validPhone) {
        if (c.showToast) c.showToast->Show(false, std::string(InvalidPhoneText));
        return;
    }
    // Set before the request goes out, so an answer or another tap during the call already finds
    // the form locked.
    claiming = true;
    if (closeButton) closeButton->SetInteractable(false);
    if (claimButton) claimButton->SetInteractable(false);
    if (spinner) spinner->ShowSpinner();
    if (claimState) {
        claimState->SetInteractable(false);
        claimState->HideText(true);
    }
    // The texts are copied now, so the success callback saves what was sent even if a field
    // changes in the meantime.
    const std::string name = FieldText(nameField);
    const std::string email = isWeeklyPrize ? std::string() : FieldText(emailField);
    const std::string phone = FieldText(phoneField);
    const std::string instagram = FieldText(instagramField);
    ClassLog.Info("Will claim " + wonPrize->PrizeDescription);
    c.claimPrize->Claim(
        *wonPrize, name, email, phone, instagram,
        Life().Guard([this, name, email, phone, instagram] {
            if (c.preferences) {
                c.preferences->SetString(SavedNameKey, name);
                c.preferences->SetString(isCashPrize ? SavedEmailCashKey : SavedEmailOtherKey, email);
                c.preferences->SetString(SavedPhoneKey, phone);
                c.preferences->SetString(SavedInstagramKey, instagram);
                c.preferences->Save();
            }
            // Makes the gateway look again after the claim, since the next appearance takes its
            // prize from there.
            if (c.prizeGateway) c.prizeGateway->FindActionablePrize();
            if (spinner) spinner->HideSpinner();
            Back();
            if (c.showToast) c.showToast->Show(true, std::string(SuccessText));
        }),
        Life().Guard([this](const std::optional<std::string>& error) {
            if (spinner) spinner->HideSpinner();
            Back();
            if (c.showToast) c.showToast->Show(false, error);
        }));
}

}  // namespace Korvane::Delivery::Views
