/*
 * Keeps one queue of hidden copies per id. UseObject takes from the front and ReUse appends at the
 * back, while MakeCopy fills the queue at the start and steps in when it runs dry, so the pool
 * grows with demand and has no upper limit.
 */
#include "frame/delivery/lists/ObjectPool.h"

#include "engine/core/TaggedLog.h"
#include "engine/scene/GameObject.h"
#include "frame/delivery/lists/IObjectPooling.h"

namespace Korvane::Delivery {

namespace {
constexpr Engine::TaggedLog ClassLog{"ObjectPool"};
}  // namespace

void ObjectPool::PreparePools() {
    if (prepared) return;
    prepared = true;
    for (const auto& t : templates) {
        if (t.templateObject == nullptr) continue;
        // When two templates share an id, the later one serves copies made on demand, but the
        // first copies of both go into the same queue.
        byId[t.id] = t;
        auto& queue = ready[t.id];
        for (int i = 0; i < t.createOnStart; ++i) {
            if (auto* copy = MakeCopy(t)) queue.push_back({copy, copy->Watch()});
        }
    }
}

Engine::GameObject* ObjectPool::MakeCopy(const Template& t) {
    auto* copy = Engine::GameObject::Clone(*t.templateObject, &Object());
    if (copy) copy->SetActive(false);
    return copy;
}

Engine::GameObject* ObjectPool::UseObject(const std::string& id) {
    // Lets a caller take an object before this component's own Start has run.
    PreparePools();
    auto found = byId.find(id);
    if (found == byId.end()) {
        ClassLog.Warning("No template with id " + id);
        return nullptr;
    }
    auto& queue = ready[id];
    while (!queue.empty() && !queue.front().alive.Alive()) queue.pop_front();
    Engine::GameObject* object = nullptr;
    if (!queue.empty()) {
        object = queue.front().object;
        queue.pop_front();
    } else {
        object = MakeCopy(found->second);
        if (object == nullptr) return nullptr;
    }
    // Init runs while the object is still hidden, so it is set up before it shows.
    if (auto* pooled = object->GetComponent<IObjectPooling>()) pooled->Init();
    object->SetActive(true);
    return object;
}

// The id must be the one the object was taken under; nothing here checks it.
void ObjectPool::ReUse(Engine::GameObject& oldObject, const std::string& id) {
    if (auto* pooled = oldObject.GetComponent<IObjectPooling>()) pooled->Reuse();
    oldObject.SetActive(false);
    ready[id].push_back({&oldObject, oldObject.Watch()});
}

// Counts queue entries, including copies destroyed elsewhere that UseObject has not yet dropped
// from the front.
size_t ObjectPool::ReadyCount(const std::string& id) const {
    auto found = ready.find(id);
    return found == ready.end() ? 0 : found->second.size();
}

}  // namespace Korvane::Delivery
