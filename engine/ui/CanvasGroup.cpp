/*
 * Answers what the groups around an object permit by walking from the object up to the root at
 * each call; nothing is cached, so changes count at once.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace Engine {

void CanvasGroup::SetAlpha(float value) { alpha = std::clamp(value, 0.0f, 1.0f); }

float CanvasGroup::CombinedAlpha(const GameObject& object) {
    float a = 1;
    for (const GameObject* o = &object; o; o = o->Parent()) {
        for (auto& c : o->Components()) {
            auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            // A disabled group is passed over entirely, including its wish to ignore parents.
            if (!g || !g->IsActiveAndEnabled()) continue;
            a *= g->alpha;
            // The group's own alpha is already in. Two nested groups at 0.5 give 0.25, or 0.5 if
            // the inner one ignores its parents.
            if (g->ignoreParentGroups) return a;
        }
    }
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->Parent()) {
        for (auto& c : o->Components()) {
            auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (!g || !g->IsActiveAndEnabled()) continue;
            // Tested before ignoreParentGroups, so a group that ignores its parents can still
            // refuse.
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->Parent()) {
        for (auto& c : o->Components()) {
            auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (!g || !g->IsActiveAndEnabled()) continue;
            if (!g->blocksRaycasts) return false;
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

}  // namespace Engine
