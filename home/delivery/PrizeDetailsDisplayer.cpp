/*
 * Fills a prize panel for one of three screens and fades it in and out. Setup with a contest first
 * chooses between the schedule line, the countdown and neither, then writes the prize texts that
 * all screens share and finally rebuilds the layout. The clock has to be set before that, by
 * Inject or the other Setup; without it the schedule line is not written and the countdown keeps
 * its placeholder. While a countdown runs, countdownTicks owns the callback that rewrites it each
 * frame.
 */
#include "home/delivery/PrizeDetailsDisplayer.h"

#include <cstdio>

#include "engine/core/MainLoop.h"
#include "engine/core/Resolver.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "frame/delivery/views/AnimatedViewElement.h"
#include "frame/entity/DateExtensions.h"
#include "frame/entity/SarvikExtensions.h"
#include "home/delivery/UrlButton.h"

namespace Korvane::Delivery::Views {

namespace {
void Activate(Engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}
void Literal(Engine::Text* label, const std::string& text) {
    if (!label) return;
    label->SetRichTextEnabled(false);
    label->SetText(text);
}
void Link(General::UrlButton* button, const std::string& url) {
    if (!button) return;
    // An empty address hides the button and still replaces the old one, so a panel filled again
    // for another contest keeps no link of the previous one.
    button->Object().SetActive(!url.empty());
    button->url = url;
}
}  // namespace

void PrizeDetailsDisplayer::Inject(Engine::Resolver&) { Setup(Engine::MainLoop::Current().Clock()); }

void PrizeDetailsDisplayer::Setup(const Engine::IClock& utcClock) { clock = &utcClock; }

void PrizeDetailsDisplayer::Awake() {
    if (auto* scroll = GetComponent<Engine::ScrollRect>()) Entity::SarvikExtensions::ScrollToTop(*scroll);
    if (auto* group = GetComponentInParent<Engine::CanvasGroup>(true)) group->SetAlpha(0);
    if (backButton) backButton->OnClick().Subscribe(Life().Guard([this](const Engine::Unit&) { FadeOut(); }));
}

void PrizeDetailsDisplayer::Setup(PrizeDetailsForScreen forScreen, const Entity::GameInfoEntity& game) {
    switch (forScreen) {
        case PrizeDetailsForScreen::InDashboard:
            DashboardSetup(game);
            break;
        case PrizeDetailsForScreen::InLobby:
            LobbySetup(game);
            break;
        case PrizeDetailsForScreen::InGameFinished:
            SetupForGameFinished();
            break;
    }
    TextPrizesSetup(game);
    // Comes last because the layout depends on the texts and dividers set above; done earlier, it
    // would measure the old ones.
    if (layoutGroup) Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*layoutGroup);
}

void PrizeDetailsDisplayer::DashboardSetup(const Entity::GameInfoEntity& game) {
    // The line shows when the lobby opens, not when the contest starts: a start at 20:00 with a
    // lobby of 300 seconds gives 19:55. Without lobby info it is the start itself.
    const int32_t lobby = game.LobbyInfo() ? game.LobbyInfo()->DurationInSeconds() : 0;
    if (NextGameText && clock) {
        NextGameText->SetText(
            Entity::DateExtensions::DateToScheduleString(game.Date() - std::chrono::seconds(lobby), *clock));
    }
    Activate(nextGameBarParent, true);
    Activate(countdownParent, false);
}

void PrizeDetailsDisplayer::LobbySetup(const Entity::GameInfoEntity& game) {
    Activate(nextGameBarParent, false);
    Activate(countdownParent, true);
    // Stays visible until the first tick, and for good if there is no clock or the target has
    // already passed.
    if (countdown) countdown->SetText(CountdownPlaceholder);
    ShowCountdown(game);
}

void PrizeDetailsDisplayer::SetupForGameFinished() {
    Activate(nextGameBarParent, false);
    Activate(countdownParent, false);
}

void PrizeDetailsDisplayer::TextPrizesSetup(const Entity::GameInfoEntity& game) {
    const auto& main = game.MainPrize();
    const auto& consolation = game.ConsolationPrize();
    const int32_t winners = consolation ? consolation->AmountOfWinners() : 0;
    // No winners leave the label empty instead of reading "0 RUNNERS UP"; 25 winners give "25
    // RUNNERS UP".
    Literal(RunnersUpLabel, winners == 0 ? std::string() : std::to_string(winners) + RunnersUp);
    const std::string mainDescription = main ? main->Description() : std::string();
    const std::string consolationDescription = consolation ? consolation->Description() : std::string();
    Activate(mainDivider, !mainDescription.empty());
    Activate(consolDivider, !consolationDescription.empty());
    // A missing prize writes empty texts, so nothing of an earlier contest remains in the labels.
    for (Engine::Text* label : FirstPlacePrice) Literal(label, main ? main->Name() : std::string());
    for (Engine::Text* label : ConsolationPrice) Literal(label, consolation ? consolation->Name() : std::string());
    Literal(FirstPlaceDescription, mainDescription);
    Literal(ConsolationDescription, consolationDescription);
    Link(TermsAndConditionsButton, game.TermsUrl());
    Link(ReadMoreAboutThePrize, main ? main->MoreInfoUrl() : std::string());
}

std::string PrizeDetailsDisplayer::CountdownText(Engine::TimeSpan left) {
    // Fractions are cut off, not rounded. 3725.9 seconds become 3725, which is 62 minutes and 5
    // seconds; the hour is dropped and the text is "02:05".
    const auto total = std::chrono::duration_cast<std::chrono::seconds>(left).count();
    const long long minutes = (total / 60) % 60;
    const long long seconds = total % 60;
    char text[16];
    std::snprintf(text, sizeof text, "%02lld:%02lld", minutes, seconds);
    return text;
}

void PrizeDetailsDisplayer::ShowCountdown(const Entity::GameInfoEntity& game) {
    // A second set-up would otherwise leave two callbacks writing different times into the same
    // label.
    countdownTicks.Dispose();
    if (!clock) return;
    // The countdown aims one second before the start. For a start at 12:00:00 the target is
    // 11:59:59, so at 11:59:50 the label reads "00:09".
    const Engine::DateTime target = game.Date() - std::chrono::seconds(1);
    countdownTicks = Engine::MainLoop::Current().GetScheduler().EveryFrame(
        [this, target] {
            const Engine::DateTime now = Engine::UtcNow(*clock);
            // Tested before the text is written, so CountdownText only receives a positive span.
            // The last text stays in the label after the ticks end.
            if (now >= target) {
                countdownTicks.Dispose();
                return;
            }
            if (countdown) countdown->SetText(CountdownText(target - now));
        },
        &Life());
}

void PrizeDetailsDisplayer::FadeIn() {
    if (holder) {
        Engine::Tweens::Linked(Engine::UiTweens::Fade(*holder, 1, 0.3), *this);
        // Input comes on as the fade begins, not when it ends; FadeOut likewise turns it off at
        // its start.
        holder->SetInteractable(true);
        holder->SetBlocksRaycasts(true);
    }
    ForceAnimatePrizeDetailsIn();
}

void PrizeDetailsDisplayer::FadeOut() {
    if (holder) {
        Engine::Tweens::Linked(Engine::UiTweens::Fade(*holder, 0, 0.5), *this);
        holder->SetInteractable(false);
        holder->SetBlocksRaycasts(false);
    }
    ForceAnimatePrizeDetailsOut();
}

void PrizeDetailsDisplayer::ForceAnimatePrizeDetailsIn() {
    for (size_t i = 0; i < animatedElements.size(); ++i) {
        // An element that is gone is skipped but still counts, so the ones after it keep their
        // index.
        if (AnimatedViewElement* element = animatedElements[i].Get()) element->AnimateIn(static_cast<int>(i));
    }
}

void PrizeDetailsDisplayer::ForceAnimatePrizeDetailsOut() {
    const size_t n = animatedElements.size();
    for (size_t k = 0; k < n; ++k) {
        // Runs backwards while the number passed on counts up: of three elements, the last gets 0,
        // the middle one 1 and the first 2.
        if (AnimatedViewElement* element = animatedElements[n - 1 - k].Get()) element->AnimateOut(static_cast<int>(k));
    }
}

}  // namespace Korvane::Delivery::Views
