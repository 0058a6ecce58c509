#pragma once
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Subject.h"
#include "engine/scene/Component.h"

namespace Engine {

// A small animation state machine driven by named boolean flags: the flags are its whole state, and
// listeners (the visuals that follow a state) hear every change.
class Animator final : public Component {
public:
    struct Change {
        std::string name;
        bool value = false;
    };

    void SetBool(std::string_view name, bool value);
    // False for a flag never set.
    bool GetBool(std::string_view name) const;
    const Observable<Change>& OnBoolChanged() const { return onChanged; }

private:
    std::map<std::string, bool, std::less<>> flags;
    Subject<Change> onChanged;
};

}  // namespace Engine
