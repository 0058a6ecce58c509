#pragma once
#include <any>
#include <string_view>

#include "engine/scene/Component.h"

namespace Engine {
class Text;
}

namespace Korvane::Delivery::General {

// The label of a share button: "SEND THE LINK" after the share icon, set each time its screen appears.
class ShareFriendCodeText final : public Engine::Component {
public:
    static constexpr const char* LabelText = "SEND THE LINK";
    static constexpr float IconSizePercent = 130;

    // Editor field.
    Engine::Text* shareText = nullptr;

    void OnMessage(std::string_view message, const std::any& argument) override;
    void Show();
};

}  // namespace Korvane::Delivery::General
