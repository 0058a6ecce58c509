/*
 * Shows a prize winner what was won and takes the winner of a private contest through claiming it.
 * Inject has to come before Awake, which subscribes to the lobby, the match and the buttons and
 * copies the active contest. Lobby updates fill the prize list; when the match reports a position,
 * GetOurPrize picks the prize from that list or from the contest, and SetTexts writes it out.
 * Continue and a successful claim both leave through EndScreenParts::LeaveToBoot.
 */
#include "contest/delivery/GameWonView.h"

#include <ctime>

#include "contest/interactor/IShowTension.h"
#include "contest/interactor/GetGameMedia.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Resolver.h"
#include "engine/core/TaggedLog.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/delivery/device/ShareNatively.h"
#include "frame/entity/AudioGameConfig.h"
#include "frame/interactor/IPlayAudio.h"
#include "frame/interactor/IShowDialog.h"
#include "frame/interactor/IShowToast.h"
#include "server/gateway/ApiCaller.h"
#include "server/gateway/GameEntityOperations.h"
#include "server/gateway/IActiveGameInfoGateway.h"
#include "server/gateway/ILobbyServiceGateway.h"
#include "server/gateway/IMatchServiceGateway.h"
#include "server/gateway/IUserGateway.h"
#include "telemetry/interactor/IReportEvent.h"

namespace Korvane::Delivery::Game {

namespace {
constexpr Engine::TaggedLog ClassLog{"GameWonView"};
using Entity::Telemetry::TelemetryEventType;

// The search resumes behind the inserted text, so a replacement that contains the searched text
// can't loop forever: "a" to "aa" turns "aba" into "aabaa" and stops. An empty search text would
// match at every position, hence the early return.
void ReplaceAll(std::string& text, std::string_view what, const std::string& with) {
    if (what.empty()) return;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
}

// "dd MMM yyyy / HH:mm" of the time as held (no zone applied), with English month names.
std::string FormatContestDate(Entity::DateTime date) {
    // Whole seconds, without a pass through the system clock's nanoseconds (a date never set, year 1, does not
    // fit in them).
    const std::time_t seconds =
        static_cast<std::time_t>(std::chrono::floor<std::chrono::seconds>(date).time_since_epoch().count());
    std::tm parts{};
    // Breaks the seconds down as UTC, which keeps the held clock reading free of the device's
    // zone.
    gmtime_r(&seconds, &parts);
    // A fixed table keeps the names English, whereas strftime would follow the current C locale.
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[32];
    // tm_mon counts from 0 and tm_year from 1900, so day 5, month 2, year 124, 9:07 gives "05 Mar
    // 2024 / 09:07". That is 19 characters and fits the buffer with its terminator.
    std::snprintf(text, sizeof text, "%02d %s %04d / %02d:%02d", parts.tm_mday, months[parts.tm_mon % 12],
                  parts.tm_year + 1900, parts.tm_hour, parts.tm_min);
    return text;
}
}  // namespace

// Services are looked up with TryGet and may be null, so the methods below test each one before
// using it.
void GameWonView::Inject(Engine::Resolver& resolve) {
    AnimatedView::Inject(resolve);
    Collaborators found;
    found.user = resolve.TryGet<Gateway::IUserGateway>();
    found.audio = resolve.TryGet<Entity::AudioGameConfig>();
    found.playAudio = resolve.TryGet<Interactor::IPlayAudio>();
    found.match = resolve.TryGet<Interactor::Communication::MicroServices::IMatchServiceGateway>();
    found.lobby = resolve.TryGet<Interactor::Communication::MicroServices::ILobbyServiceGateway>();
    found.showDialog = resolve.TryGet<Interactor::IShowDialog>();
    found.reportEvent = resolve.TryGet<Interactor::Tracking::IReportEvent>();
    found.apiCaller = resolve.TryGet<Gateway::ApiCaller>();
    found.getGameMedia = resolve.TryGet<Interactor::GetGameMedia>();
    found.activeGame = resolve.TryGet<Interactor::IActiveGameInfoGateway>();
    found.showToast = resolve.TryGet<Interactor::IShowToast>();
    // Setup replaces the whole of c. These three don't come straight from the resolver, so they
    // are carried over; otherwise values set before Inject would be lost.
    found.prizeClaims = c.prizeClaims;
    found.loadScene = c.loadScene;
    found.resetTensionCounter = c.resetTensionCounter;
    // A tension service that is found takes the place of the carried-over callback. The lambda
    // keeps the bare pointer, so the service must outlive its use here.
    if (auto* tension = resolve.TryGet<Interactor::Game::IShowTension>()) {
        found.resetTensionCounter = [tension] { tension->ResetCounter(); };
    }
    Setup(std::move(found));
}

void GameWonView::Awake() {
    AnimatedView::Awake();
    if (foregroundImage) foregroundImage->SetEnabled(false);
    if (c.lobby) {
        subscriptions.Add(c.lobby->OnLobbyUpdated().Subscribe(
            Life().Guard([this](const Gateway::Communication::MicroServices::JoinedLobbyData& data) {
                if (data.game) {
                    prizes = data.game->prizes;
                } else {
                    // An update without a game empties the list instead of keeping the old one,
                    // which sends GetOurPrize to the contest's own prize names.
                    prizes.reset();
                }
            })));
    }
    if (c.match) {
        subscriptions.Add(c.match->OnFullPoolGameWon().Subscribe(
            Life().Guard([this](const std::string& position) { GetOurPrize(position); })));
    }
    // Both continue buttons share this handler, since they differ only in which one PrepareUi
    // shows.
    auto onContinue = Life().Guard([this](const Engine::Unit&) { Continue(); });
    if (continueButton) subscriptions.Add(continueButton->OnClick().Subscribe(onContinue));
    if (continueButtonForPrivateGameWithFillForm) {
        subscriptions.Add(continueButtonForPrivateGameWithFillForm->OnClick().Subscribe(onContinue));
    }
    if (claimedPrizeButton) {
        subscriptions.Add(
            claimedPrizeButton->OnClick().Subscribe(Life().Guard([this](const Engine::Unit&) { ClaimedThePrize(); })));
    }
    // Must precede SetUpMoreInfo and PrepareUi, which read the copy. Without a gateway it stays
    // empty and PrepareUi reports the missing info.
    if (c.activeGame) game = c.activeGame->Game();
    EndScreenParts::LoadImages(c.getGameMedia, backgroundImage, foregroundImage, Life());
    EndScreenParts::SetUpMoreInfo(moreInfoButton, game);
    PrepareUi();
}

void GameWonView::PrepareUi() {
    isPrivateContest = Gateway::GameEntityOperations::IsPrivateGame(game);
    if (continueButtonText) continueButtonText->SetText(isPrivateContest ? ClaimLaterText : ContinueText);
    // Set before the check for a missing game, so the button has a defined state on that path too;
    // the form check below narrows it.
    if (claimedPrizeButton) claimedPrizeButton->Object().SetActive(isPrivateContest);
    if (!game) {
        if (c.showToast) c.showToast->ShowServerError(std::string(MissingGameInfo));
        return;
    }
    if (vipDateLocation) vipDateLocation->SetText(FormatContestDate(game->Date()));
    // Needs a private contest and a main prize whose category matches the text exactly. If true,
    // only the form's continue button shows; a private contest without the form shows the claim
    // and continue buttons, and a public one just the ordinary continue button.
    const bool fillForm =
        isPrivateContest && game->MainPrize() && game->MainPrize()->ClaimInstructionsCategory == FillFormCategory;
    if (continueButton) continueButton->Object().SetActive(!fillForm);
    if (claimedPrizeButton) claimedPrizeButton->Object().SetActive(isPrivateContest && !fillForm);
    if (continueButtonForPrivateGameWithFillForm) continueButtonForPrivateGameWithFillForm->Object().SetActive(fillForm);
}

void GameWonView::ViewWillAppear(Views::UIView* sourceView) { AnimatedView::ViewWillAppear(sourceView); }

void GameWonView::ViewAppeared() {
    AnimatedView::ViewAppeared();
    if (c.playAudio && c.audio) c.playAudio->Play(c.audio->victoryMain, false);
}

// Picks the prize for the position, stores it in prizeWon and refreshes the texts. The counters
// read as 0 when there is no match gateway.
void GameWonView::GetOurPrize(const std::string& position) {
    const PrizeInfo* listed = nullptr;
    if (!prizes) {
        ClassLog.Info("Prizes is null, using currentGame prize description.");
    } else {
        // The loop runs to the end, so the last of several entries with the same position wins. An
        // entry without a position never matches.
        for (const PrizeInfo& prize : *prizes) {
            if (prize.prizePosition == position) listed = &prize;
        }
    }
    if (listed) {
        prizeWon = *listed;
    } else {
        // Starts from an empty prize so that nothing of an earlier one remains.
        prizeWon = PrizeInfo{};
        prizeWon.prizePosition = position;
        // Only "1st" takes the main prize. Any other position, such as "3rd", takes the
        // consolation prize, and the description is empty if the contest has none.
        if (position == "1st") {
            prizeWon.description = game && game->MainPrize() ? game->MainPrize()->Name() : std::string();
        } else {
            prizeWon.description = game && game->ConsolationPrize() ? game->ConsolationPrize()->Name() : std::string();
        }
    }
    SetTexts(c.match ? c.match->MatchesPlayed() : 0, c.match ? c.match->VictoriesHad() : 0);
}

void GameWonView::SetTexts(int matchesPlayed, int victoriesHad) {
    const std::string position = prizeWon.prizePosition.value_or("");
    // The message is edited in place, so the tag is there to replace on the first call only.
    if (winShareText) ReplaceAll(winShareText->shareMessage, PositionTag, position);
    if (matches) matches->SetText(std::to_string(matchesPlayed));
    if (victories) victories->SetText(std::to_string(victoriesHad));
    for (Engine::Text* label : prizeText) {
        if (label) label->SetText(prizeWon.description.value_or(""));
    }
    if (!vipClaimInstructions) return;
    std::string instructions;
    if (isPrivateContest && game) {
        if (position == "1st") {
            if (game->MainPrize()) instructions = game->MainPrize()->ClaimInstructions();
        } else if (game->ConsolationPrize()) {
            instructions = game->ConsolationPrize()->ClaimInstructions();
        }
    }
    // Also written when empty, so that a public contest clears whatever text the label held.
    vipClaimInstructions->SetText(instructions);
}

void GameWonView::Continue() {
    // AutoClaimPrivateGamePrize clears the flag first, so leaving after a claim is not reported as
    // claiming later.
    if (isPrivateContest && c.reportEvent) c.reportEvent->Report("PG-ClaimLater", TelemetryEventType::Ui);
    if (c.resetTensionCounter) c.resetTensionCounter();
    EndScreenParts::LeaveToBoot(*this, c.loadScene);
}

void GameWonView::ClaimedThePrize() {
    // Disabled before the dialog opens, so a second tap can't start a second claim;
    // RestoreClaimButton turns it back on.
    if (claimedPrizeButton) claimedPrizeButton->SetInteractable(false);
    if (!c.showDialog) {
        RestoreClaimButton();
        return;
    }
    // The answer is true for cancelled, not for confirmed, so the claim runs on false.
    c.showDialog->AskConfirmation("", ConfirmClaimMessage, "Ok", Life().Guard([this](bool cancelled) {
        if (cancelled) {
            RestoreClaimButton();
        } else {
            AutoClaimPrivateGamePrize();
        }
    }));
}

// Enables the button after half a second of game time, not at once. The delayed call is tied to
// the view's life because it uses this.
void GameWonView::RestoreClaimButton() {
    Engine::MainLoop::Current().GetScheduler().After(
        RestoreButtonSeconds,
        [this] {
            if (claimedPrizeButton) claimedPrizeButton->SetInteractable(true);
        },
        Engine::TimeKind::Game, &Life());
}

void GameWonView::AutoClaimPrivateGamePrize() {
    isPrivateContest = false;
    const std::string tenant = c.apiCaller ? c.apiCaller->GetCurrentTenantId() : std::string();
    // Calling an empty std::function throws, so both claim functions are tested before use.
    if (!c.prizeClaims.listPrizes) {
        ClassLog.Error("Error getting prizes for tenant: " + tenant + ", error: no prize service");
        return;
    }
    // Claiming takes two requests in a row: the list gives the count, and only its answer starts
    // the claim of the last listed prize.
    c.prizeClaims.listPrizes(
        tenant,
        Life().Guard([this, tenant](size_t count) {
            // With nothing to claim, the player simply leaves the screen.
            if (count == 0 || !c.prizeClaims.claimLastListed) {
                Continue();
                return;
            }
            // Points into the gateway's own user and is used only for the call below. Without a
            // user the name and email go out empty, as the last two contact fields always do here.
            const Entity::User* user = c.user && c.user->User() ? &*c.user->User() : nullptr;
            c.prizeClaims.claimLastListed(
                tenant, user ? user->DisplayName : std::string(), user ? user->Email : std::string(), "", "",
                Life().Guard([this] {
                    if (c.reportEvent) c.reportEvent->Report("PG-Claimed", TelemetryEventType::Ui);
                    Continue();
                }),
                Life().Guard([this](const std::optional<std::string>& error) {
                    ClassLog.Error("Error claiming private prize: " + error.value_or(""));
                    // The screen stays open after a failed claim and the button comes back, so the
                    // player can try again.
                    RestoreClaimButton();
                }));
        }),
        Life().Guard([tenant](const std::optional<std::string>& error) {
            ClassLog.Error("Error getting prizes for tenant: " + tenant + ", error: " + error.value_or(""));
        }));
}

}  // namespace Korvane::Delivery::Game
