/*
 * Shows a won prize and prepares the message that shares it. SetPrize fills the labels, the
 * victory count and the share message, while ViewWillAppear fetches the avatar each time the
 * screen appears, so neither depends on the other having run.
 */
#include "home/delivery/PrizeWonView.h"

#include "engine/core/Resolver.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "frame/delivery/device/ShareNatively.h"
#include "server/gateway/IAvatarGateway.h"

namespace Korvane::Delivery::Views {

void PrizeWonView::Inject(Engine::Resolver& resolve) {
    AnimatedView::Inject(resolve);
    Setup(resolve.TryGet<Gateway::IAvatarGateway>());
}

std::string PrizeWonView::ShareText(const std::string& prizeDescription, const std::string& downloadPage) {
    std::string text = ShareTemplate;
    const std::string placeholder = "{0}";
    text.replace(text.find(placeholder), placeholder.size(), prizeDescription);
    return text + downloadPage;
}

void PrizeWonView::SetPrize(const std::shared_ptr<Entity::Prize>& won) {
    // Without a prize the texts already shown are kept.
    if (!won) return;
    for (Engine::Text* label : prize) {
        if (!label) continue;
        label->SetRichTextEnabled(false);
        label->SetText(won->PrizeDescription);
    }
    if (victoriesStat) victoriesStat->SetText(std::to_string(won->Victories));
    if (share) share->shareMessage = ShareText(won->PrizeDescription, downloadPageUrl);
}

void PrizeWonView::BnContinue() { AnimateOutAndSegue(segueToDash); }

void PrizeWonView::ViewWillAppear(UIView* sourceView) {
    AnimatedView::ViewWillAppear(sourceView);
    if (avatar && avatarGateway && avatarGateway->LocalUserAvatar()) avatar->SetTexture(avatarGateway->LocalUserAvatar());
}

}  // namespace Korvane::Delivery::Views
