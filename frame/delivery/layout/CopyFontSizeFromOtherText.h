#pragma once
#include "engine/scene/Component.h"

namespace Engine {
class Text;
}

namespace Korvane::Delivery {

// Keeps one label's font size equal to another's (for labels that must match an auto-sized one).
class CopyFontSizeFromOtherText final : public Engine::Component {
public:
    Engine::Text* fromText = nullptr;
    Engine::Text* toText = nullptr;

protected:
    void Start() override { Copy(); }
    void Update() override { Copy(); }

private:
    void Copy();
};

}  // namespace Korvane::Delivery
