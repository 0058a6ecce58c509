#include "engine/scene/Component.h"

#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneManager.h"

namespace Engine {

Component::~Component() {
    // A component released without going through Destroy (the end of the scene manager) must not stay
    // listed for updates.
    if (updateSlot >= 0 || startSlot >= 0) {
        if (auto* manager = SceneManager::CurrentOrNull()) manager->Unqueue(*this);
    }
}

Transform& Component::GetTransform() const { return owner->GetTransform(); }

RectTransform* Component::GetRectTransform() const { return owner->GetRectTransform(); }

const std::string& Component::Name() const { return owner->Name(); }

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    if (auto* manager = SceneManager::CurrentOrNull()) manager->RefreshState(*this);
}

void Component::Update() { wantsUpdate = false; }

}  // namespace Engine
