/*
 * Draws one wall row in a reusable cell and keeps the pool such cells come from. Init fills
 * everything but the avatar of a listed row; UpdateAppearance asks for that once the cell is
 * partly on screen, and the last cell of a batch then also tells its LeaderboardView. KickUser
 * runs the removal from confirmation to server reply. The pool resets the avatar, the seen flag
 * and the paging marks at Spawn, before Init writes the new row.
 */
#include "leaderboards/delivery/CellLeaderboard.h"

#include "engine/core/Resolver.h"
#include "engine/core/TaggedLog.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiTweens.h"
#include "frame/delivery/layout/UIAvatarFitter.h"
#include "frame/entity/SarvikExtensions.h"
#include "frame/entity/SpriteConfig.h"
#include "frame/interactor/IShowToast.h"
#include "leaderboards/interactor/ISelectedLeaderboardGateway.h"
#include "leaderboards/delivery/LeaderboardView.h"
#include "leaderboards/interactor/KickPlayer.h"
#include "server/gateway/IAvatarGateway.h"
#include "server/gateway/IUserGateway.h"
#include "server/interactor/GetAvatar.h"
#include "telemetry/interactor/IShowNativeModal.h"

namespace Korvane::Delivery::Leaderboard {

namespace {
constexpr Engine::TaggedLog ClassLog{"CellLeaderboard"};
constexpr double FadeSeconds = 0.3;
constexpr double FadeStepSeconds = 0.05;
}  // namespace

void CellLeaderboard::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Gateway::IUserGateway>(), resolve.Get<Gateway::IAvatarGateway>(),
          resolve.Get<Interactor::GetAvatar>(), resolve.Get<Entity::SpriteConfig>(),
          resolve.Get<Interactor::Leaderboards::ISelectedLeaderboardGateway>(),
          resolve.Get<Interactor::Leaderboards::KickPlayer>(), resolve.Get<Interactor::Mobile::IShowNativeModal>(),
          resolve.Get<Interactor::IShowToast>());
}

void CellLeaderboard::Setup(Gateway::IUserGateway& user, Gateway::IAvatarGateway& avatars,
                            Interactor::GetAvatar& avatarSource, const Entity::SpriteConfig& sprites,
                            Interactor::Leaderboards::ISelectedLeaderboardGateway& walls,
                            Interactor::Leaderboards::KickPlayer& kick, Interactor::Mobile::IShowNativeModal& modal,
                            Interactor::IShowToast& toast) {
    userGateway = &user;
    avatarGateway = &avatars;
    getAvatar = &avatarSource;
    spriteConfig = &sprites;
    selectedLeaderboardGateway = &walls;
    kickPlayer = &kick;
    showNativeModal = &modal;
    showToast = &toast;
}

// May run more than once, since Init and Hide call it when group is still null; the subscribed
// flag keeps the remove button from getting a second click handler.
void CellLeaderboard::Awake() {
    group = Object().GetComponent<Engine::CanvasGroup>();
    if (!group) group = &Object().AddComponent<Engine::CanvasGroup>();
    if (removeUserButton && !subscribed) {
        subscribed = true;
        removeUserButton->OnClick().Subscribe(Life().Guard([this](const Engine::Unit&) { KickUser(); }));
    }
}

// Data must hold an Entity::LeaderboardData; with anything else the cell keeps its former content.
// The index only sets the fade delay, and -1 means no delay.
void CellLeaderboard::Init(const std::any& data, int index) {
    const auto* row = std::any_cast<Entity::LeaderboardData>(&data);
    if (!row) {
        ClassLog.Error("A wall cell was given something other than a wall row");
        return;
    }
    if (!group) Awake();
    if (isStaticLocalUser) {
        // A static cell is not left waiting for UpdateAppearance: it takes the local user's
        // picture at once.
        ShowAvatar();
    } else {
        const auto* user = userGateway ? &userGateway->User() : nullptr;
        // The own row is found by display name, not by id. A row without a DisplayName, or a user
        // not yet present, counts as someone else.
        isLocalUser = user && *user && row->DisplayName && (*user)->DisplayName == *row->DisplayName;
    }
    SetLocalPlayerBackground(*row);
    currentAvatarUrl = row->Avatar();
    const bool first = row->Position == 1;
    if (rank1st) rank1st->SetEnabled(first);
    if (rankOther) rankOther->SetEnabled(!first);
    if (counterBg && spriteConfig) {
        counterBg->SetSprite(first ? spriteConfig->leaderboardCounter1st : spriteConfig->leaderboardCounterOther);
    }
    if (username) {
        username->SetRichTextEnabled(false);  // other players' names are theirs, never markup
        username->SetText(row->Name());
    }
    currentUserId = row->Id();
    // Position -1 is drawn as a dash. Otherwise both labels get the number, and the enabling above
    // decides which one shows: position 1 uses rank1st, any other uses rankOther.
    if (row->Position == -1) {
        if (rankOther) rankOther->SetText("-");
    } else {
        if (rank1st) rank1st->SetText(std::to_string(row->Position));
        if (rankOther) rankOther->SetText(std::to_string(row->Position));
    }
    if (counter) counter->SetText(std::to_string(row->Victories));

    // A fade left from the cell's last use must not run on the new row.
    if (fade) fade->Kill();
    group->SetAlpha(0);
    auto tween = Engine::UiTweens::Fade(*group, 1, FadeSeconds);
    tween->SetLink(Life());
    // Rows appear one after another: index 0 starts at once, index 4 after 4 * 0.05 = 0.2 seconds.
    if (index != -1) tween->SetDelay(index * FadeStepSeconds);
    fade = tween;

    const bool admin = selectedLeaderboardGateway && selectedLeaderboardGateway->IsAdmin();
    // An admin gets the button only on other members' rows, never on a static cell or the own row.
    if (removeUserButton) removeUserButton->Object().SetActive(admin && !isStaticLocalUser && !isLocalUser);
    if (scoreParent) scoreParent->SetAnchoredPosition(admin ? Engine::Vector2{-135, 0} : Engine::Vector2{0, 0});
}

void CellLeaderboard::SetLocalPlayerBackground(const Entity::LeaderboardData& info) {
    // First place keeps its gold frame and divider even when it is the local user's row; the
    // own-row highlight applies from any other position.
    const bool highlighted = isLocalUser && info.Position != 1;
    if (bg) bg->SetEnabled(highlighted);
    if (divider) divider->SetEnabled(!highlighted);
    if (!frame || !spriteConfig) return;
    if (highlighted) {
        frame->SetSprite(spriteConfig->leaderboardPlayerAvatarFrame);
    } else {
        frame->SetSprite(info.Position == 1 ? spriteConfig->leaderboardGoldAvatarFrame
                                            : spriteConfig->leaderboardNormalAvatarFrame);
    }
}

void CellLeaderboard::UpdateAppearance(const Engine::Camera& camera) {
    // visibleRect makes this a one-time step per use of the cell; the pool clears it at Spawn. A
    // hidden or off-screen cell leaves it false and is judged again on the next pass.
    if (!Object().ActiveInHierarchy() || visibleRect) return;
    const Engine::RectTransform* rect = Object().GetRectTransform();
    if (!rect || !Entity::SarvikExtensions::IsRectPartiallyOnScreen(*rect, camera)) return;
    visibleRect = true;
    ShowAvatar();
    if (isLastCell && lbView) {
        isLastCell = false;  // one next page per batch
        lbView->LastCellSeen(*this);
    }
}

// The local user's picture comes straight from the avatar gateway, with no download.
void CellLeaderboard::ShowAvatar() {
    if (isStaticLocalUser || isLocalUser) {
        if (avatar && avatarGateway) avatar->SetTexture(avatarGateway->LocalUserAvatar());
        return;
    }
    DownloadAvatar();
}

void CellLeaderboard::DownloadAvatar() {
    // Records which address this request is for. Init changes currentAvatarUrl alone, so until the
    // new row makes its own request the two differ and a late texture is dropped.
    downloadedAvatarUrl = currentAvatarUrl;
    if (!getAvatar) return;
    // The watcher is tested before any member is touched, as the cell may be destroyed before the
    // texture arrives.
    auto alive = Object().Watch();
    getAvatar->Get(
        currentAvatarUrl,
        [this, alive](Engine::TexturePtr texture) {
            if (!alive.Alive() || currentAvatarUrl != downloadedAvatarUrl) return;
            SetAvatar(texture);
        },
        [](const std::optional<std::string>&) {});
}

void CellLeaderboard::SetAvatar(const Engine::TexturePtr& texture) {
    if (!avatar) return;
    avatar->SetTexture(texture);
    if (auto* fitter = avatar->Object().GetComponent<UIAvatarFitter>()) fitter->Fit();
}

void CellLeaderboard::SetDefaultAvatar() {
    if (spriteConfig) SetAvatar(spriteConfig->RandomAvatar());
}

// Callable before Awake has run, since the group is fetched or added on demand.
void CellLeaderboard::Hide() {
    if (!group) Awake();
    group->SetAlpha(0);
}

// A cell that was not made by a pool has no pool pointer, and nothing happens.
void CellLeaderboard::Despawn() {
    if (pool) pool->Despawn(*this);
}

void CellLeaderboard::KickUser() {
    if (!removeUserButton || !showNativeModal || !kickPlayer || !selectedLeaderboardGateway) return;
    // Blocks a second click while the dialog or the request is open; cancelling or a server error
    // gives the button back.
    removeUserButton->SetInteractable(false);
    const std::string name = username ? username->GetText() : std::string();
    auto* button = removeUserButton;
    auto* modal = showNativeModal;
    auto* toast = showToast;
    auto* kick = kickPlayer;
    // The id and the service pointers are copied, so a confirmed removal goes ahead for the member
    // named in the dialog even if the cell is gone or shows another row by then. Only steps that
    // touch the cell or its button ask alive first.
    const std::string userId = currentUserId;
    auto alive = Object().Watch();
    modal->ShowAreYouSureConfirmModal(
        "", "Are you sure you want to remove " + name + " from " + selectedLeaderboardGateway->SelectedLbName() + "?",
        "Remove", "Cancel",
        [this, alive, button, modal, toast, kick, userId] {
            kick->Kick(
                userId,
                [this, alive] {
                    if (alive.Alive()) Object().SetActive(false);
                },
                [alive, button, modal, toast](const std::optional<std::string>& error) {
                    toast->ShowServerError(error);
                    if (alive.Alive()) modal->RestoreButtonInteractivity(button);
                });
        },
        [alive, button, modal] {
            if (alive.Alive()) modal->RestoreButtonInteractivity(button);
        });
}

// Reuses the most recently returned cell that still exists and drops destroyed ones on the way.
// With A alive and B destroyed on top, B is discarded and A returned, and made stays as it was. A
// new copy is made only when none is left; null means there is no template or it lacks this
// component.
CellLeaderboard* CellLeaderboard::Pool::Spawn() {
    CellLeaderboard* cell = nullptr;
    while (!ready.empty() && !cell) {
        auto [candidate, alive] = ready.back();
        ready.pop_back();
        if (alive.Alive()) cell = candidate;
    }
    if (!cell) {
        if (!cellTemplate) return nullptr;
        Engine::GameObject& copy = Engine::GameObject::Instantiate(cellTemplate, &Object());
        cell = copy.GetComponent<CellLeaderboard>();
        if (!cell) return nullptr;
        ++made;  // the scene's container injects the copy's components
        cell->pool = this;
    }
    // Runs for reused and new cells alike, and must come before the caller's Init and paging
    // marks, which it would otherwise wipe.
    Reinitialize(*cell);
    return cell;
}

void CellLeaderboard::Pool::Reinitialize(CellLeaderboard& cell) {
    cell.SetDefaultAvatar();
    cell.visibleRect = false;
    cell.isLastCell = false;  // a mark of its last use would ask for a page of another load
    cell.lbView = nullptr;
}

// The cell must no longer be in use by a list, because the next Spawn may hand it out.
void CellLeaderboard::Pool::Despawn(CellLeaderboard& cell) {
    // Stops the fade so that it does not go on running on a pooled cell.
    if (cell.fade) cell.fade->Kill();
    cell.fade.reset();
    cell.Object().SetActive(false);
    cell.Object().SetParent(&Object(), false);
    // The watcher is stored with the pointer so that Spawn can tell whether the cell was destroyed
    // while waiting.
    ready.emplace_back(&cell, cell.Object().Watch());
}

}  // namespace Korvane::Delivery::Leaderboard
