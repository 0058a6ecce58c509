#include "fuzz/SettingsFuzzTarget.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/json/Json.h"
#include "fuzz/FuzzCheck.h"
#include "server/interactor/ApplicationSettings.h"

namespace Fuzz {
namespace {

// The client secret as the file holds it, when it can be told apart from the member names a refusal names (a
// real secret holds a hyphen or other punctuation, which no member name does).
std::optional<std::string> SecretIn(std::string_view text) {
    auto root = Engine::Json::Parse(text);
    if (!root || !root->is_object()) return std::nullopt;
    const auto* ids = Engine::Json::Member(*root, "identityServerIds");
    if (!ids || !ids->is_object()) return std::nullopt;
    const auto* secret = Engine::Json::Member(*ids, "client_secret");
    if (!secret || !secret->is_string()) return std::nullopt;
    const auto& value = secret->get_ref<const std::string&>();
    if (value.size() < 8 || value.find_first_of("-!$%&*+=~") == std::string::npos) return std::nullopt;
    return value;
}

}  // namespace

void SettingsFuzzTarget::Run(std::span<const uint8_t> data) {
    if (data.size() > Korvane::Interactor::ApplicationSettings::MaxFileBytes) return;
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    std::string error;
    auto settings = Korvane::Interactor::ApplicationSettings::FromJson(text, &error);
    FuzzCheck::That(settings.has_value() != !error.empty(), "settings are read or refused with a reason");
    if (!settings) {
        if (auto secret = SecretIn(text)) {
            FuzzCheck::That(error.find(*secret) == std::string::npos, "a refusal never quotes the client secret");
        }
        return;
    }
    bool hasDomain = true;
    try {
        hasDomain = !settings->GetCurrentDomain().empty();
    } catch (const std::logic_error&) {
        hasDomain = false;
    }
    FuzzCheck::That(hasDomain, "read settings have a domain for the server type in use");
}

}  // namespace Fuzz
