#pragma once
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Lifetime.h"
#include "engine/media/Texture.h"
#include "engine/scene/Prefab.h"
#include "frame/delivery/lists/UIListCell.h"
#include "leaderboards/entity/LeaderboardData.h"

namespace Engine {
class Tween;
class Button;
class Camera;
class CanvasGroup;
class Image;
class RawImage;
class RectTransform;
class Resolver;
class Text;
}  // namespace Engine
namespace Korvane::Entity {
class SpriteConfig;
}
namespace Korvane::Gateway {
class IAvatarGateway;
class IUserGateway;
}  // namespace Korvane::Gateway
namespace Korvane::Interactor {
class GetAvatar;
class IShowToast;
}  // namespace Korvane::Interactor
namespace Korvane::Interactor::Mobile {
class IShowNativeModal;
}
namespace Korvane::Interactor::Leaderboards {
class ISelectedLeaderboardGateway;
class KickPlayer;
}  // namespace Korvane::Interactor::Leaderboards
namespace Korvane::Delivery::Views {
class LeaderboardView;
}

namespace Korvane::Delivery::Leaderboard {

// One row of a weekly wall: rank, avatar (asked for the first time the cell is partly on screen), name and
// victories, the own-row highlight, and for a club's creator the removal of the member shown. Names are drawn
// as plain text; the row given is only read.
class CellLeaderboard final : public UIListCell {
public:
    // Hidden copies of the row template, taken and given back as walls fill.
    class Pool final : public Engine::Component {
    public:
        Engine::PrefabPtr cellTemplate;  // editor field

        CellLeaderboard* Spawn();
        void Despawn(CellLeaderboard& cell);
        size_t Made() const { return made; }
        size_t Ready() const { return ready.size(); }

    private:
        void Reinitialize(CellLeaderboard& cell);

        std::vector<std::pair<CellLeaderboard*, Engine::Lifetime::Watcher>> ready;
        size_t made = 0;
    };

    // Editor fields.
    bool isStaticLocalUser = false;
    Engine::Image* frame = nullptr;
    Engine::Image* counterBg = nullptr;
    Engine::Image* bg = nullptr;
    Engine::Image* divider = nullptr;
    Engine::Text* rank1st = nullptr;
    Engine::Text* rankOther = nullptr;
    Engine::RawImage* avatar = nullptr;
    Engine::Text* username = nullptr;
    Engine::Text* counter = nullptr;
    Engine::Button* removeUserButton = nullptr;
    Engine::RectTransform* scoreParent = nullptr;

    // Set on the last cell of each batch, for the next-page trigger.
    bool isLastCell = false;
    Views::LeaderboardView* lbView = nullptr;

    void Inject(Engine::Resolver& resolve) override;
    void Setup(Gateway::IUserGateway& user, Gateway::IAvatarGateway& avatars, Interactor::GetAvatar& getAvatar,
               const Entity::SpriteConfig& sprites, Interactor::Leaderboards::ISelectedLeaderboardGateway& walls,
               Interactor::Leaderboards::KickPlayer& kick, Interactor::Mobile::IShowNativeModal& modal,
               Interactor::IShowToast& toast);

    void Init(const std::any& data, int index) override;
    void UpdateAppearance(const Engine::Camera& camera);
    void ShowAvatar();
    void DownloadAvatar();
    void SetAvatar(const Engine::TexturePtr& texture);
    void SetDefaultAvatar();
    void SetLocalPlayerBackground(const Entity::LeaderboardData& info);
    void Hide();
    void Despawn();
    void KickUser();

    bool IsLocalUser() const { return isLocalUser; }
    bool Seen() const { return visibleRect; }
    const std::string& CurrentUserId() const { return currentUserId; }
    Engine::CanvasGroup* Group() const { return group; }

protected:
    void Awake() override;

private:
    friend class Pool;

    Gateway::IUserGateway* userGateway = nullptr;
    Gateway::IAvatarGateway* avatarGateway = nullptr;
    Interactor::GetAvatar* getAvatar = nullptr;
    const Entity::SpriteConfig* spriteConfig = nullptr;
    Interactor::Leaderboards::ISelectedLeaderboardGateway* selectedLeaderboardGateway = nullptr;
    Pool* pool = nullptr;
    Interactor::Leaderboards::KickPlayer* kickPlayer = nullptr;
    Interactor::Mobile::IShowNativeModal* showNativeModal = nullptr;
    Interactor::IShowToast* showToast = nullptr;

    Engine::CanvasGroup* group = nullptr;
    bool isLocalUser = false;
    std::string currentAvatarUrl;
    std::string downloadedAvatarUrl;
    bool visibleRect = false;
    bool subscribed = false;
    std::shared_ptr<Engine::Tween> fade;
    std::string currentUserId;
};

}  // namespace Korvane::Delivery::Leaderboard
