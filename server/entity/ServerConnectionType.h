#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace Korvane::Entity {

// The server a build talks to; each has its own domain in the settings.
enum class ServerConnectionType : int { Development = 0, Test = 1, Staging = 2, Production = 3 };

inline std::string_view ServerConnectionTypeName(ServerConnectionType type) {
    switch (type) {
        case ServerConnectionType::Development: return "Development";
        case ServerConnectionType::Test: return "Test";
        case ServerConnectionType::Staging: return "Staging";
        case ServerConnectionType::Production: return "Production";
    }
    return "Production";
}

// The type named exactly as ServerConnectionTypeName writes it.
inline std::optional<ServerConnectionType> ServerConnectionTypeFromName(std::string_view name) {
    for (int i = 0; i <= 3; ++i) {
        auto type = static_cast<ServerConnectionType>(i);
        if (ServerConnectionTypeName(type) == name) return type;
    }
    return std::nullopt;
}

}  // namespace Korvane::Entity
