// Reading and writing of the account service's records.
#include <nlohmann/json.hpp>

#include "engine/json/Json.h"
#include "server/entity/HandColor.h"
#include "server/gateway/AccountServerGateway.h"

namespace Korvane::Gateway {

std::string AccountServerGateway::RegistrationBody(const std::string& deviceId, const std::string& displayName,
                                                   bool marketingMessages, int handType) {
    // The ordered variant writes the members in the order they are assigned here, where plain
    // nlohmann::json would sort them by name.
    nlohmann::ordered_json body;
    body["deviceId"] = deviceId;
    body["displayName"] = displayName;
    body["isPushNotificationAllowed"] = "true";
    // The consent goes out as the text "True" or "False", not as a JSON boolean.
    body["areMarketingMessagesAllowed"] = marketingMessages ? "True" : "False";
    body["handColor"] = std::string(Entity::HandColor::NameOf(handType));
    body["defaultImage"] = "DefaultImage1";
    // An indent of -1 gives compact output on one line. The replace handler puts U+FFFD in place
    // of invalid UTF-8, for instance in a typed display name, where the default handler would
    // throw.
    return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string AccountServerGateway::ResetPasswordBody(const std::string& email) {
    nlohmann::ordered_json body;
    body["bypassEmailConfirmation"] = "false";
    body["email"] = email;
    return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Absent members are tolerated and wrongly typed ones refuse the whole reply. The error text names
// the member at fault but not its value, so tokens do not reach the caller's error text.
std::optional<AccountServerGateway::LoginResponseData> AccountServerGateway::ReadLoginResponse(std::string_view body,
                                                                                             std::string* error) {
    auto fail = [&](std::string text) -> std::optional<LoginResponseData> {
        if (error) *error = std::move(text);
        return std::nullopt;
    };
    auto root = Engine::Json::Parse(body);
    if (!root) return fail("The sign-in reply is not JSON");
    if (!root->is_object()) return fail("The sign-in reply is not a JSON object");
    LoginResponseData data;
    // Pairs each text member with the place it is written to. The loop copies the pairs, but the
    // copied pointer still leads into data.
    std::pair<const char*, std::string*> texts[] = {{"access_token", &data.access_token},
                                                     {"token_type", &data.token_type},
                                                     {"refresh_token", &data.refresh_token},
                                                     {"scope", &data.scope}};
    for (auto [name, field] : texts) {
        const auto* member = Engine::Json::Member(*root, name);
        // An absent or null member leaves its field as the empty text.
        if (!member || member->is_null()) continue;
        if (!member->is_string()) return fail(std::string("The sign-in reply's ") + name + " is not a text");
        *field = member->get<std::string>();
    }
    // Absence is tested before the conversion, because a failed conversion alone could not tell a
    // missing member, which keeps 0, from one that is not an integer, which is refused.
    if (const auto* member = Engine::Json::Member(*root, "expires_in"); member && !member->is_null()) {
        auto value = Engine::Json::Int(*root, "expires_in");
        if (!value) return fail("The sign-in reply's expires_in is not an integer");
        data.expires_in = *value;
    }
    return data;
}

// None means that the body is not a JSON object. An object without an "Errors" array still gives
// an Error with an empty list, so a caller has to check for both before taking the first entry.
std::optional<AccountServerGateway::Error> AccountServerGateway::ReadError(std::string_view body) {
    auto root = Engine::Json::Parse(body);
    if (!root || !root->is_object()) return std::nullopt;
    Error error;
    error.Records = Engine::Json::String(*root, "Records").value_or("");
    const auto* errors = Engine::Json::Member(*root, "Errors");
    if (errors && errors->is_array()) {
        for (const auto& entry : *errors) {
            // Entries that are not texts are skipped and the order of the rest is kept: ["a", 5,
            // "b"] gives "a" and "b".
            if (entry.is_string()) error.Errors.push_back(entry.get<std::string>());
        }
    }
    return error;
}

// None is returned just for a body that is not a JSON object. A reply with no "records" object, or
// with no usable flag in it, reads as not existing.
std::optional<AccountServerGateway::UserRegisterSearch> AccountServerGateway::ReadUserRegisterSearch(
    std::string_view body) {
    auto root = Engine::Json::Parse(body);
    if (!root || !root->is_object()) return std::nullopt;
    UserRegisterSearch search;
    if (const auto* records = Engine::Json::Member(*root, "records"); records && records->is_object()) {
        search.records.isAlreadyExisting = Engine::Json::Bool(*records, "isAlreadyExisting").value_or(false);
    }
    return search;
}

}  // namespace Korvane::Gateway
