#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "contest/delivery/IDisplayUser.h"

namespace Engine {
class RawImage;
class Text;
}  // namespace Engine
namespace Korvane::Entity {
class SpriteConfig;
}
namespace Korvane::Interactor {
class GetAvatar;
}

namespace Korvane::Delivery::General {

// A player's name with an avatar: a built-in avatar at once, the player's own picture when it has been fetched.
// The same name again changes nothing; of two quick calls the newer one wins, whichever download ends last.
// The name is a server text and shows literally.
class UserDisplayer final : public Engine::Component, public Game::IDisplayUser {
public:
    // Editor fields.
    Engine::Text* userName = nullptr;
    Engine::RawImage* avatar = nullptr;

    void Inject(Engine::Resolver& resolve) override;
    void Setup(Interactor::GetAvatar& getAvatar, const Entity::SpriteConfig& spriteConfig);

    void Set(const std::string& displayName, const std::string& avatarUrl) override;

    const std::string& CurrentName() const { return currentName; }
    const std::string& CurrentAvatarUrl() const { return currentAvatarUrl; }

private:
    Interactor::GetAvatar* getAvatar = nullptr;
    const Entity::SpriteConfig* spriteConfig = nullptr;
    std::string currentName;
    std::string currentAvatarUrl;
};

}  // namespace Korvane::Delivery::General
