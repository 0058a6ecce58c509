// Writing of the profile-write bodies.
#include <nlohmann/json.hpp>

#include "server/gateway/AccountSettingsServerGateway.h"

namespace Korvane::Gateway {

// Members keep their order, a repeated name keeps its first place with the last value, and invalid
// UTF-8 is replaced rather than thrown on.
std::string AccountSettingsServerGateway::TextObject(const Members& members) {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    for (const auto& [name, value] : members) body[name] = value;
    return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace Korvane::Gateway
