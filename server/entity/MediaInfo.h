#pragma once
#include <string>

namespace Korvane::Entity {

// The web addresses of a contest's pictures; each may be empty.
struct MediaInfo {
    std::string LobbyImageUrl;         // foreground of the lobby
    std::string GameFinishedImageUrl;  // foreground of the won and eliminated screens
    std::string BackgroundImageUrl;    // background of the contest screens
    std::string DashboardImageUrl;     // cover of the dashboard card
    bool operator==(const MediaInfo&) const = default;
};

}  // namespace Korvane::Entity
