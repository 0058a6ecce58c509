#pragma once
#include <cstdint>
#include <string>
#include <variant>

namespace Engine {

// One stored preference: a text or an integer. Reading a text key as integer (or the reverse) gives the default.
using PreferenceValue = std::variant<std::string, int64_t>;

}  // namespace Engine
