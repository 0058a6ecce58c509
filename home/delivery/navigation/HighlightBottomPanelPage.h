#pragma once
#include <vector>

#include "engine/media/Sprite.h"
#include "engine/scene/Color.h"
#include "engine/scene/Component.h"

namespace Engine {
class Image;
class RectTransform;
class Text;
}  // namespace Engine

namespace Korvane::Delivery {

// The section bar under the page strip: the icon of the shown page rises with its highlighted sprite and its
// title takes the highlight colour; the others sit lower with their normal look.
class HighlightBottomPanelPage final : public Engine::Component {
public:
    static constexpr float LoweredY = 30;
    static constexpr float RaisedY = 70;
    static constexpr double MoveSeconds = 0.15;

    // Editor fields.
    std::vector<Engine::Image*> PageIcons;
    std::vector<Engine::RectTransform*> PageIconsTransform;
    std::vector<Engine::SpritePtr> IconsNormal;
    std::vector<Engine::SpritePtr> IconsHighlighted;
    std::vector<Engine::Text*> titleText;
    Engine::Color TextNormalColor;
    Engine::Color TextHighlightColor;

    int CurrentPage() const { return currentPage; }
    void OnPageChanged(int page);
    void Reset();
    void AnimateUp(Engine::RectTransform& icon);

protected:
    void Start() override { OnPageChanged(0); }

private:
    int currentPage = 0;
};

}  // namespace Korvane::Delivery
