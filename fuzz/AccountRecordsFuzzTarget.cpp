/*
 * Feeds one input to each reader of account replies in turn and checks the two token grants more
 * closely. TokensIn first collects the recognisable tokens of the input, so that the reason of a
 * refused grant can be searched for them. The other readers have no property of their own here:
 * they only have to return.
 */
#include "fuzz/AccountRecordsFuzzTarget.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/VirtualClock.h"
#include "engine/json/Json.h"
#include "fuzz/FuzzCheck.h"
#include "server/entity/User.h"
#include "server/gateway/AccountServerGateway.h"
#include "server/gateway/ApiCaller.h"
#include "server/gateway/ServerConfigServerGateway.h"
#include "server/gateway/UserServerGateway.h"

namespace Fuzz {
namespace {

// The token texts a reply carries that can be told apart from the words of a reason (a hyphen or other
// punctuation, which no member name has).
std::vector<std::string> TokensIn(std::string_view text) {
    std::vector<std::string> tokens;
    auto root = Engine::Json::Parse(text);
    // Input that is not a JSON object yields no tokens, and the search for quoted tokens then
    // passes trivially.
    if (!root || !root->is_object()) return tokens;
    for (const char* name : {"access_token", "refresh_token", "id_token"}) {
        const auto* member = Engine::Json::Member(*root, name);
        if (!member || !member->is_string()) continue;
        const auto& value = member->get_ref<const std::string&>();
        // "abc-12345" counts as a token; "a-b" is too short and "abcdefgh" has no punctuation, so
        // either might turn up in a reason by chance.
        if (value.size() >= 8 && value.find_first_of("-!$%&*+=~") != std::string::npos) tokens.push_back(value);
    }
    return tokens;
}

void ReasonQuotesNoToken(const std::string& reason, const std::vector<std::string>& tokens) {
    for (const auto& token : tokens) {
        FuzzCheck::That(reason.find(token) == std::string::npos, "a refusal never quotes a token of the reply");
    }
}

}  // namespace

void AccountRecordsFuzzTarget::Run(std::span<const uint8_t> data) {
    // The sink is switched on again at the end of the run, whatever its state was before.
    Engine::Log::SetDiagnosticSinkEnabled(false);
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    const auto tokens = TokensIn(text);

    std::string error;
    auto login = Korvane::Gateway::AccountServerGateway::ReadLoginResponse(text, &error);
    FuzzCheck::That(login.has_value() || !error.empty(), "a refused sign-in reply says why");
    if (!login) ReasonQuotesNoToken(error, tokens);
    // Without this a reason left by the sign-in reader would satisfy the check on the refresh
    // reader.
    error.clear();
    auto refresh = Korvane::Gateway::ApiCaller::ReadAutoLoginResponse(text, &error);
    FuzzCheck::That(refresh.has_value() || !error.empty(), "a refused refresh reply says why");
    if (!refresh) ReasonQuotesNoToken(error, tokens);
    (void)Korvane::Gateway::AccountServerGateway::ReadError(text);
    (void)Korvane::Gateway::AccountServerGateway::ReadUserRegisterSearch(text);
    (void)Korvane::Gateway::ServerConfigServerGateway::ReadResponse(text);

    // A profile without a required claim is an error the gateway catches and reports, as it does every error.
    Engine::VirtualClock clock;
    Korvane::Entity::User user;
    // Only exceptions derived from std::exception count as a refusal; anything else leaves Run and
    // ends the fuzzing.
    try {
        (void)Korvane::Gateway::UserServerGateway::ReadClaims(text, user, clock);
    } catch (const std::exception&) {
    }
    Engine::Log::SetDiagnosticSinkEnabled(true);
}

}  // namespace Fuzz
