#pragma once
#include <string>

#include "engine/media/Sprite.h"
#include "engine/scene/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/delivery/views/UIStoryboardConfiguration.h"

namespace Korvane::Scenes {

// The look shared by the scene data: colours, type sizes and small layout helpers (canvas units of the
// 1080 x 1920 reference screen).
struct SceneLayout {
    static constexpr Engine::Color Ink = Engine::Color::FromBytes(0x2B, 0x27, 0x4F);
    static constexpr Engine::Color Muted = Engine::Color::FromBytes(0x73, 0x72, 0xA4);  // blueGrey
    static constexpr Engine::Color Paper = Engine::Color::FromBytes(0xFF, 0xFF, 0xFF);
    static constexpr Engine::Color Dim = Engine::Color(0.06f, 0.05f, 0.16f, 0.6f);
    static constexpr float TitleSize = 60;
    static constexpr float BodySize = 44;
    static constexpr float ButtonSize = 48;

    // The reference resolutions of every storyboard of the app.
    static Delivery::Views::UIStoryboardConfigurationPtr StoryboardConfiguration();

    // A child filling its parent, with margins.
    static Engine::GameObject& Fill(Engine::GameObject& parent, const std::string& name, float margin = 0);
    // A child of a fixed size anchored at a point of its parent (fractions), pivot at the same point.
    static Engine::GameObject& Place(Engine::GameObject& parent, const std::string& name, Engine::Vector2 anchor,
                                     Engine::Vector2 size, Engine::Vector2 position = {});
    static Engine::Image& AddImage(Engine::GameObject& object, Engine::SpritePtr sprite,
                                   Engine::Color color = Engine::Color::White());
    static Engine::Text& AddText(Engine::GameObject& object, const std::string& text, float size, Engine::Color color,
                                 bool bold = false, Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter);
};

}  // namespace Korvane::Scenes
