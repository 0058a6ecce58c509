/*
 * Stores named flags and tells listeners about real changes only.
 */
#include "engine/ui/Animator.h"

namespace Engine {

void Animator::SetBool(std::string_view name, bool value) {
    auto found = flags.find(name);
    // A first set to false still notifies, although GetBool already answered false.
    if (found != flags.end() && found->second == value) return;
    if (found == flags.end()) flags.emplace(std::string(name), value);
    else found->second = value;
    // Stored before notifying, so listeners can read the new value.
    onChanged.OnNext(Change{std::string(name), value});
}

bool Animator::GetBool(std::string_view name) const {
    auto found = flags.find(name);
    return found != flags.end() && found->second;
}

}  // namespace Engine
