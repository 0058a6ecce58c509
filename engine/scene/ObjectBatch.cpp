/*
 * Ties a batch to a C++ scope through the current scene manager; each end does nothing without
 * one.
 */
#include "engine/scene/ObjectBatch.h"

#include "engine/scene/SceneManager.h"

namespace Engine {

ObjectBatch::ObjectBatch() {
    if (auto* manager = SceneManager::CurrentOrNull()) manager->OpenBatch();
}

ObjectBatch::~ObjectBatch() {
    if (auto* manager = SceneManager::CurrentOrNull()) manager->CloseBatch();
}

}  // namespace Engine
