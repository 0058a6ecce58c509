#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace Korvane::Entity {
class CopyTags;
}
namespace Korvane::Gateway {
class INativeShareSheet;
}
namespace Korvane::Interactor {
class IShareFriendCode;
}
namespace Korvane::Interactor::Tracking {
class IReportEvent;
}

namespace Korvane::Delivery {

// A share button's component: fills the copy tags of its subject and text and opens the share sheet with
// them; its friend-code share goes through the player home's invitation.
class ShareNatively final : public Engine::Component {
public:
    std::string shareMessageTopic;
    std::string shareMessage;

    void Inject(Engine::Resolver& resolve) override;
    void Inject(Entity::CopyTags* tags, Interactor::Tracking::IReportEvent* report,
                Interactor::IShareFriendCode* friendCode, Gateway::INativeShareSheet* sheet);

    void Share();
    void ShareFriendCode(bool isFromPopup);

private:
    Entity::CopyTags* copyTags = nullptr;
    Interactor::Tracking::IReportEvent* reportEvent = nullptr;
    Interactor::IShareFriendCode* shareFriendCode = nullptr;
    Gateway::INativeShareSheet* shareSheet = nullptr;
};

}  // namespace Korvane::Delivery
