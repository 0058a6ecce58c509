// Reading of the client information reply.
#include <nlohmann/json.hpp>

#include "engine/json/Json.h"
#include "server/gateway/ServerConfigServerGateway.h"

namespace Korvane::Gateway {

std::optional<ServerConfigServerGateway::ServerConfigResponse> ServerConfigServerGateway::ReadResponse(
    std::string_view body) {
    auto root = Engine::Json::Parse(body);
    if (!root || !root->is_object()) return std::nullopt;
    ServerConfigResponse out;
    const auto* records = Engine::Json::Member(*root, "Records");
    // Absent records read as the defaults; records of another kind are a reply this client cannot read.
    if (records && !records->is_null() && !records->is_object()) return std::nullopt;
    if (records && records->is_object()) {
        auto& r = out.Records;
        r.AndroidMinimumAllowedClientVersion = Engine::Json::String(*records, "AndroidMinimumAllowedClientVersion").value_or("");
        r.IosMinimumAllowedClientVersion = Engine::Json::String(*records, "IosMinimumAllowedClientVersion").value_or("");
        r.IsInMaintenanceMode = Engine::Json::Bool(*records, "IsInMaintenanceMode").value_or(false);
        r.Id = Engine::Json::String(*records, "Id").value_or("");
    }
    return out;
}

}  // namespace Korvane::Gateway
