#pragma once
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Lifetime.h"
#include "engine/scene/Component.h"

namespace Korvane::Delivery {

// A keyed pool of hidden copies of templates (objects made from prefabs): taken oldest first, made when none
// is ready, given back hidden.
class ObjectPool final : public Engine::Component {
public:
    struct Template {
        Engine::GameObject* templateObject = nullptr;
        std::string id;
        int createOnStart = 0;
    };

    static inline ObjectPool* instance = nullptr;
    std::vector<Template> templates;

    // Indexes the templates and makes their first copies; runs once.
    void PreparePools();
    // A ready copy of the id's template, shown; none for an unknown id.
    Engine::GameObject* UseObject(const std::string& id);
    void ReUse(Engine::GameObject& oldObject, const std::string& id);
    size_t ReadyCount(const std::string& id) const;

protected:
    void Awake() override { instance = this; }
    void Start() override { PreparePools(); }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }

private:
    Engine::GameObject* MakeCopy(const Template& t);

    bool prepared = false;
    std::map<std::string, Template> byId;
    struct Ready {
        Engine::GameObject* object;
        Engine::Lifetime::Watcher alive;  // a copy destroyed by others meanwhile is skipped
    };
    std::map<std::string, std::deque<Ready>> ready;
};

}  // namespace Korvane::Delivery
