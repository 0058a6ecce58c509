/*
 * Small builders that the screens use to create child rectangles and give them images and text in
 * one uniform setup.
 */
#include "scenes/SceneLayout.h"

#include "engine/media/GeneratedArt.h"

namespace Korvane::Scenes {

Delivery::Views::UIStoryboardConfigurationPtr SceneLayout::StoryboardConfiguration() {
    // A new object for each caller, so changing one screen's configuration leaves the others as
    // they are.
    auto configuration = std::make_shared<Delivery::Views::UIStoryboardConfiguration>();
    configuration->screenResolution = {1080, 1920};
    configuration->screenResolutionForNarrow = {1536, 2048};
    configuration->matchWidthScaler = true;
    return configuration;
}

Engine::GameObject& SceneLayout::Fill(Engine::GameObject& parent, const std::string& name, float margin) {
    Engine::GameObject& object = parent.CreateChild(name, Engine::TransformKind::Rect);
    object.GetRectTransform()->Stretch(margin, margin, margin, margin);
    return object;
}

Engine::GameObject& SceneLayout::Place(Engine::GameObject& parent, const std::string& name, Engine::Vector2 anchor,
                                       Engine::Vector2 size, Engine::Vector2 position) {
    Engine::GameObject& object = parent.CreateChild(name, Engine::TransformKind::Rect);
    object.GetRectTransform()->AnchorAt(anchor, size, position);
    return object;
}

Engine::Image& SceneLayout::AddImage(Engine::GameObject& object, Engine::SpritePtr sprite, Engine::Color color) {
    auto& image = object.AddComponent<Engine::Image>();
    image.SetSprite(std::move(sprite));
    // The parameter was moved from above and is empty by now, so the sprite is read back from the
    // image. It may be null, as for plain colour areas, hence the test before Border(). Sprites
    // with a border are sliced so that their corners keep their shape at any size.
    if (image.GetSprite() && !image.GetSprite()->Border().IsZero()) image.SetType(Engine::Image::Type::Sliced);
    image.SetColor(color);
    return image;
}

Engine::Text& SceneLayout::AddText(Engine::GameObject& object, const std::string& value, float size,
                                   Engine::Color color, bool bold, Engine::TextAnchor alignment) {
    auto& text = object.AddComponent<Engine::Text>();
    text.SetText(value);
    text.SetFontSize(size);
    text.SetColor(color);
    text.SetBold(bold);
    text.SetAlignment(alignment);
    // Labels lie over buttons and fields; without this the text could take the press meant for the
    // control beneath.
    text.SetRaycastTarget(false);
    return text;
}

}  // namespace Korvane::Scenes
