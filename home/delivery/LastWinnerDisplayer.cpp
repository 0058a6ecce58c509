/*
 * Fills the strip with the name, photo and prize of each answer and keeps two separate switches:
 * the answers turn the whole object on or off, while ForceShow and ForceHide change only the
 * alpha, so the strip is seen only when both allow it.
 */
#include "home/delivery/LastWinnerDisplayer.h"

#include "engine/core/Resolver.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "home/delivery/UserDisplayer.h"
#include "home/interactor/RetrieveLastWinner.h"

namespace Korvane::Delivery::Dashboard {

void LastWinnerDisplayer::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Interactor::Communication::RetrieveLastWinner>());
}

void LastWinnerDisplayer::Setup(Interactor::Communication::RetrieveLastWinner& retrieveLastWinner) {
    // Hiding comes before the subscription, so it cannot undo an answer delivered while
    // subscribing.
    Hide();
    subscriptions.Add(retrieveLastWinner.OnRetrieved().Subscribe(
        [this](const std::optional<Entity::LastWinnerEntity>& entity) { OnLastWinnerUpdated(entity); }));
}

void LastWinnerDisplayer::OnLastWinnerUpdated(const std::optional<Entity::LastWinnerEntity>& entity) {
    if (!entity) {
        Hide();
        return;
    }
    if (user) {
        if (entity->Username.empty()) {
            user->Set(NoWinnerText, "");
        } else {
            user->Set(entity->Username, entity->Photo);
        }
    }
    if (winnerPrize) {
        // Tags inside the prize must show as plain characters, so the text is not parsed as rich
        // text.
        winnerPrize->SetRichTextEnabled(false);
        winnerPrize->SetText(entity->Prize);
    }
    Show();
}

void LastWinnerDisplayer::Show() { Object().SetActive(true); }
void LastWinnerDisplayer::Hide() { Object().SetActive(false); }

void LastWinnerDisplayer::ForceShow() {
    if (canvasGroup) canvasGroup->SetAlpha(1);
}

void LastWinnerDisplayer::ForceHide() {
    if (canvasGroup) canvasGroup->SetAlpha(0);
}

}  // namespace Korvane::Delivery::Dashboard
