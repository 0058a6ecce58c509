#pragma once
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

namespace Korvane::Delivery {
class UIButtonState;
class UISelectableInputField;
class UISpinner;
class UITick;
}  // namespace Korvane::Delivery

namespace Korvane::Scenes {

// The controls the settings, profile and form screens share, placed from the top of their parent in canvas
// units of the 1080 x 1920 reference screen.
struct SettingsParts {
    static constexpr float RowWidth = 940;

    static Engine::Button& Button(Engine::GameObject& parent, const char* name, float top, const std::string& text,
                                  bool primary = false, float width = RowWidth);
    // A save button that shows whether it can be used, with a spinner over its label.
    static Delivery::UIButtonState& SaveButton(Engine::GameObject& parent, float top, const std::string& text,
                                               Delivery::UISpinner*& spinner);
    static Delivery::UISelectableInputField& Field(Engine::GameObject& parent, const char* name, float top,
                                                   const std::string& caption, const std::string& placeholder,
                                                   Delivery::UITick** tick = nullptr);
    static Delivery::UISpinner& Spinner(Engine::GameObject& parent, Engine::Vector2 anchor, float size,
                                        Engine::Vector2 position = {});
    static Engine::GameObject& Title(Engine::GameObject& parent, const char* name, float top, const std::string& text,
                                     Engine::Color color);
};

}  // namespace Korvane::Scenes
