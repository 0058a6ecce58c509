#pragma once
#include <string>
#include <string_view>

namespace Korvane::Entity {

// Pretty-prints JSON text for logs: outside quoted strings a new line after "{", "[" and ",", and before "}"
// and "]", four blanks per open level, one blank after ":"; everything else is copied as it is.
class JsonHelper {
public:
    static std::string FormatJson(std::string_view str);
};

}  // namespace Korvane::Entity
