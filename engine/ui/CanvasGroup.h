#pragma once
#include "engine/scene/Component.h"
#include "engine/ui/UiRoles.h"

namespace Engine {

// An opacity group over an object and everything under it: alpha multiplies into every graphic below;
// interactable off makes every selectable below non-interactable; blocksRaycasts off lets touches pass
// through everything below. Nested groups combine (alphas multiply, flags must all be on) up to a group
// that ignores its parents. A disabled group, or one on an inactive object, has no effect.
class CanvasGroup final : public Component {
public:
    uint32_t RoleFlags() const override { return UiRoles::CanvasGroup; }
    float Alpha() const { return alpha; }
    void SetAlpha(float value);
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    bool BlocksRaycasts() const { return blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts = value; }
    bool IgnoreParentGroups() const { return ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { ignoreParentGroups = value; }

    // What the groups on an object and its ancestors allow.
    static float CombinedAlpha(const GameObject& object);
    static bool AllowsInteraction(const GameObject& object);
    static bool AllowsRaycasts(const GameObject& object);

private:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

}  // namespace Engine
