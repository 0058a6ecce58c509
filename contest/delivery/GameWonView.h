#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "contest/delivery/EndScreenParts.h"
#include "engine/core/CompositeDisposable.h"
#include "frame/delivery/views/AnimatedView.h"
#include "server/entity/PrizeInfo.h"

namespace Engine {
class Button;
class Image;
class Text;
}  // namespace Engine
namespace Korvane::Delivery {
class ShareNatively;
}
namespace Korvane::Entity {
struct AudioGameConfig;
}
namespace Korvane::Gateway {
class ApiCaller;
class IUserGateway;
}  // namespace Korvane::Gateway
namespace Korvane::Interactor {
class GetGameMedia;
class IActiveGameInfoGateway;
class IPlayAudio;
class IShowDialog;
class IShowToast;
}  // namespace Korvane::Interactor
namespace Korvane::Interactor::Communication::MicroServices {
class ILobbyServiceGateway;
class IMatchServiceGateway;
}  // namespace Korvane::Interactor::Communication::MicroServices
namespace Korvane::Interactor::Tracking {
class IReportEvent;
}

namespace Korvane::Delivery::Game {

// The end screen of a player who finished at a prize position: the prize won, matches and victories, the
// contest's pictures, the share text with the position and a link to more on the main prize. For a private
// contest the player claims the prize here at once or later. Leaving loads "Boot" again (no reboot).
class GameWonView final : public Views::AnimatedView {
public:
    using PrizeInfo = Gateway::Communication::MicroServices::PrizeInfo;
    using Failure = std::function<void(const std::optional<std::string>& error)>;
    static constexpr const char* PositionTag = "<key=finalPosition>";
    static constexpr const char* ClaimLaterText = "CLAIM LATER";
    static constexpr const char* ContinueText = "CONTINUE";
    static constexpr const char* FillFormCategory = "Winners complete the claim form";
    static constexpr const char* ConfirmClaimMessage = "Are you sure? You will not be able to return to this claim view.";
    static constexpr const char* MissingGameInfo = "Missing game info";
    static constexpr double RestoreButtonSeconds = 0.5;

    // The won-prize service as the claim of a private contest's prize uses it. ListPrizes answers how many prizes
    // the tenant's list holds (an empty reply body gives no answer at all); ClaimLastListed claims the last prize
    // of that list under the tenant. The failure text is none when no answer came.
    struct PrizeClaims {
        std::function<void(const std::string& tenantId, std::function<void(size_t count)> onListed, Failure onError)>
            listPrizes;
        std::function<void(const std::string& tenantId, const std::string& fullName, const std::string& email,
                           const std::string& phoneNumber, const std::string& instagramName,
                           std::function<void()> onSuccess, Failure onError)>
            claimLastListed;
    };

    struct Collaborators {
        Gateway::IUserGateway* user = nullptr;
        const Entity::AudioGameConfig* audio = nullptr;
        Interactor::IPlayAudio* playAudio = nullptr;
        Interactor::Communication::MicroServices::IMatchServiceGateway* match = nullptr;
        Interactor::Communication::MicroServices::ILobbyServiceGateway* lobby = nullptr;
        Interactor::IShowDialog* showDialog = nullptr;  // the native confirmation
        Interactor::Tracking::IReportEvent* reportEvent = nullptr;
        Gateway::ApiCaller* apiCaller = nullptr;
        Interactor::GetGameMedia* getGameMedia = nullptr;
        Interactor::IActiveGameInfoGateway* activeGame = nullptr;
        Interactor::IShowToast* showToast = nullptr;
        PrizeClaims prizeClaims;
        EndScreenParts::SceneLoad loadScene;
        // The battle's tension overlay starts its heart-beat count again; empty until the overlay is bound.
        std::function<void()> resetTensionCounter;
    };

    // Editor fields.
    Engine::Button* continueButton = nullptr;
    Engine::Button* claimedPrizeButton = nullptr;
    std::vector<Engine::Text*> prizeText;
    Engine::Text* matches = nullptr;
    Engine::Text* victories = nullptr;
    Engine::Text* continueButtonText = nullptr;
    ShareNatively* winShareText = nullptr;
    Engine::Text* vipDateLocation = nullptr;
    Engine::Text* vipClaimInstructions = nullptr;
    Engine::Image* backgroundImage = nullptr;
    Engine::Image* foregroundImage = nullptr;
    EndScreenParts::MoreInfoLink moreInfoButton;
    Engine::Button* continueButtonForPrivateGameWithFillForm = nullptr;

    void Inject(Engine::Resolver& resolve) override;
    void Setup(Collaborators collaborators) { c = std::move(collaborators); }

    void ViewWillAppear(Views::UIView* sourceView) override;
    void ViewAppeared() override;

    void GetOurPrize(const std::string& position);
    void SetTexts(int matchesPlayed, int victoriesHad);
    void Continue();
    void ClaimedThePrize();
    void AutoClaimPrivateGamePrize();

    const PrizeInfo& PrizeWon() const { return prizeWon; }
    bool IsPrivateContest() const { return isPrivateContest; }

protected:
    void Awake() override;

private:
    void PrepareUi();
    void RestoreClaimButton();

    Collaborators c;
    std::optional<std::vector<PrizeInfo>> prizes;
    PrizeInfo prizeWon;
    bool isPrivateContest = false;
    // The contest as it was when the screen was created: the battle screen clears the active one at the end.
    std::optional<Entity::GameInfoEntity> game;
    Engine::CompositeDisposable subscriptions;
};

}  // namespace Korvane::Delivery::Game
