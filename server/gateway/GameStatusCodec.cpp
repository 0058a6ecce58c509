// Reading of the contest-status replies.
#include <nlohmann/json.hpp>

#include "engine/json/Json.h"
#include "server/gateway/GameStatusServiceGateway.h"

namespace Korvane::Gateway::Communication::MicroServices {
namespace {

// Walks from the root object to `Records` to the named member and gives none at the first step
// that is missing or of the wrong type. With the name "Status", {"Records":{"Status":"X"}} gives
// "X", while {"Records":{"Status":3}} gives none because numbers are not converted. An empty
// string still counts as a value.
std::optional<std::string> RecordsMember(std::string_view body, std::string_view name) {
    auto root = Engine::Json::Parse(body);
    if (!root || !root->is_object()) return std::nullopt;
    const auto* records = Engine::Json::Member(*root, "Records");
    if (!records || !records->is_object()) return std::nullopt;
    const auto* member = Engine::Json::Member(*records, name);
    if (!member || !member->is_string()) return std::nullopt;
    return member->get<std::string>();
}

}  // namespace

std::optional<std::string> GameStatusServiceGateway::ReadPlayerStatus(std::string_view body) {
    return RecordsMember(body, "PlayerStatus");
}

std::optional<std::string> GameStatusServiceGateway::ReadLobbyStatus(std::string_view body) {
    return RecordsMember(body, "Status");
}

}  // namespace Korvane::Gateway::Communication::MicroServices
