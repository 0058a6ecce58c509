// Reading of the token replies.
#include <nlohmann/json.hpp>

#include "engine/json/Json.h"
#include "server/gateway/ApiCaller.h"

namespace Korvane::Gateway {

// Missing or null members are not errors: they keep their defaults, an empty text or 0. A returned
// value therefore does not prove that a token came, and the caller has to look. For example,
// {"access_token":"a","expires_in":3600} gives "a", an empty refresh token and 3600.
std::optional<ApiCaller::AutoLoginResponseData> ApiCaller::ReadAutoLoginResponse(std::string_view body,
                                                                                  std::string* error) {
    // The reader's messages name the member at fault and never quote the reply: it holds tokens.
    auto fail = [&](std::string text) -> std::optional<AutoLoginResponseData> {
        if (error) *error = std::move(text);
        return std::nullopt;
    };
    auto root = Engine::Json::Parse(body);
    if (!root) return fail("The token reply is not JSON");
    if (!root->is_object()) return fail("The token reply is not a JSON object");
    AutoLoginResponseData data;
    // The pairs hold pointers into data, so one loop body fills both token fields under the same
    // rules.
    for (auto [name, field] : {std::pair{"access_token", &data.access_token}, std::pair{"refresh_token", &data.refresh_token}}) {
        const auto* member = Engine::Json::Member(*root, name);
        if (!member || member->is_null()) continue;
        if (!member->is_string()) return fail(std::string("The token reply's ") + name + " is not a text");
        *field = member->get<std::string>();
    }
    if (const auto* member = Engine::Json::Member(*root, "expires_in"); member && !member->is_null()) {
        // A member that is present but not an integer fails the whole reply instead of passing as
        // 0.
        auto value = Engine::Json::Int(*root, "expires_in");
        if (!value) return fail("The token reply's expires_in is not an integer");
        data.expires_in = *value;
    }
    return data;
}

}  // namespace Korvane::Gateway
