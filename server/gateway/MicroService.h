#pragma once
#include <string_view>

namespace Korvane::Gateway {

// The names the servers know their services by: they fill "{SERVICE-NAME}" (and "{HUB-NAME}") of the
// address templates.
struct MicroService {
    // REST services.
    static constexpr std::string_view Identity = "identity-service";
    static constexpr std::string_view Game = "game-service";
    static constexpr std::string_view Leaderboard = "leaderboard-service";
    static constexpr std::string_view Supporting = "supporting-service";

    // Hub services and their hubs.
    static constexpr std::string_view Gameplay = "gameplay";
    static constexpr std::string_view GameHub = "game";
    static constexpr std::string_view Notification = "notification";
    static constexpr std::string_view NotificationHub = "notification";
};

}  // namespace Korvane::Gateway
