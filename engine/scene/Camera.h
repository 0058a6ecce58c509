#pragma once
#include <vector>

#include "engine/scene/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Rect.h"
#include "engine/scene/Vector3.h"

namespace Engine {

// A camera draws the canvases under its object (and those that name it) over the screen; cameras with a
// higher depth draw later, on top, and receive pointer input first. A disabled camera draws nothing and
// takes no input. Canvases are laid out in screen pixels (origin lower-left, y up), so world and screen
// points coincide.
class Camera final : public Component {
public:
    ~Camera() override;
    float Depth() const { return depth; }
    void SetDepth(float value) { depth = value; }
    // Whether the camera fills the screen with its background colour before drawing.
    bool ClearsBackground() const { return clearBackground; }
    void SetClearsBackground(bool value) { clearBackground = value; }
    Color BackgroundColor() const { return background; }
    void SetBackgroundColor(Color value) { background = value; }

    Vector3 WorldToScreenPoint(Vector3 world) const { return world; }
    Vector3 ScreenToWorldPoint(Vector3 screen) const { return screen; }
    // The screen area this camera draws, in pixels.
    Rect PixelRect() const;

    // Every enabled camera on an active object, lowest depth first; equal depths in creation order.
    static std::vector<Camera*> AllEnabled();
    static void AllEnabled(std::vector<Camera*>& out);
    uint64_t CreationSequence() const { return sequence; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    float depth = 0;
    bool clearBackground = false;
    Color background{0, 0, 0, 1};
    uint64_t sequence = 0;
};

}  // namespace Engine
