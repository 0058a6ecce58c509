// The request data as text for the bridge.
#include <nlohmann/json.hpp>

#include "server/gateway/RESTUtility.h"

namespace Korvane::Gateway {

std::string RESTUtility::GetDataFromRequest(const Engine::HttpRequest& request) {
    if (request.form.empty()) return request.body;
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& field : request.form) object[field.name] = field.value;
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace Korvane::Gateway
