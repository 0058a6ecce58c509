// Reading of the settings file.
#include <nlohmann/json.hpp>

#include "engine/json/Json.h"
#include "server/interactor/ApplicationSettings.h"

namespace Korvane::Interactor {
namespace {

using Entity::ServerConnectionType;

bool RequireText(const nlohmann::json& object, std::string_view name, std::string& out, std::string& missing) {
    auto value = Engine::Json::String(object, name);
    if (!value) {
        missing = std::string(name);
        return false;
    }
    out = *value;
    return true;
}

std::optional<ServerConnectionType> ReadType(const nlohmann::json& entry) {
    const auto* m = Engine::Json::Member(entry, "connectionType");
    if (!m) return std::nullopt;
    if (m->is_string()) return Entity::ServerConnectionTypeFromName(m->get<std::string>());
    if (m->is_number_integer()) {
        auto n = m->get<int64_t>();
        if (n >= 0 && n <= 3) return static_cast<ServerConnectionType>(n);
    }
    return std::nullopt;
}

// The optional keys of the outside services; a member that is missing or not a text is left empty.
void ReadServiceKeys(const nlohmann::json& root, ApplicationSettings& s) {
    if (const auto* keys = Engine::Json::Member(root, "telemetryInstrumentationKeys"); keys && keys->is_object()) {
        for (auto it = keys->begin(); it != keys->end(); ++it) {
            auto type = Entity::ServerConnectionTypeFromName(it.key());
            if (type && it.value().is_string()) s.telemetryInstrumentationKeys.emplace_back(*type, it.value().get<std::string>());
        }
    }
    s.analyticsLiveToken = Engine::Json::String(root, "analyticsLiveToken").value_or("");
    s.attributionAppToken = Engine::Json::String(root, "attributionAppToken").value_or("");
    if (const auto* tokens = Engine::Json::Member(root, "attributionEventTokens"); tokens && tokens->is_object()) {
        for (auto it = tokens->begin(); it != tokens->end(); ++it) {
            if (it.value().is_string()) s.attributionEventTokens.emplace_back(it.key(), it.value().get<std::string>());
        }
    }
    s.userReportUrl = Engine::Json::String(root, "userReportUrl").value_or("");
    s.userReportProject = Engine::Json::String(root, "userReportProject").value_or("");
}

}  // namespace

std::optional<ApplicationSettings> ApplicationSettings::FromJson(std::string_view text, std::string* error) {
    auto fail = [&](std::string reason) -> std::optional<ApplicationSettings> {
        if (error) *error = std::move(reason);
        return std::nullopt;
    };
    auto root = Engine::Json::Parse(text);
    if (!root || !root->is_object()) return fail("the settings are not a JSON object");

    ApplicationSettings s;
    std::string missing;
    const auto* ids = Engine::Json::Member(*root, "identityServerIds");
    if (!ids || !ids->is_object()) return fail("missing identityServerIds");
    if (!RequireText(*ids, "client_id", s.identityServerIds.client_id, missing) ||
        !RequireText(*ids, "client_secret", s.identityServerIds.client_secret, missing) ||
        !RequireText(*ids, "scope", s.identityServerIds.scope, missing)) {
        return fail("missing identityServerIds." + missing);
    }
    if (!RequireText(*root, "publicTenantId", s.publicTenantId, missing)) return fail("missing publicTenantId");

    const auto* urls = Engine::Json::Member(*root, "endPointsUrlBase");
    if (!urls || !urls->is_object()) return fail("missing endPointsUrlBase");
    if (!RequireText(*urls, "IdentityServer", s.endPointsUrlBase.IdentityServer, missing) ||
        !RequireText(*urls, "Api", s.endPointsUrlBase.Api, missing) ||
        !RequireText(*urls, "Hub", s.endPointsUrlBase.Hub, missing)) {
        return fail("missing endPointsUrlBase." + missing);
    }

    const auto* connections = Engine::Json::Member(*root, "connectionSettings");
    if (!connections || !connections->is_array()) return fail("missing connectionSettings");
    for (size_t i = 0; i < connections->size(); ++i) {
        const auto& entry = (*connections)[i];
        auto type = entry.is_object() ? ReadType(entry) : std::nullopt;
        auto domain = entry.is_object() ? Engine::Json::String(entry, "domain") : std::nullopt;
        if (!type || !domain) return fail("connectionSettings[" + std::to_string(i) + "] needs connectionType and domain");
        s.connectionSettings.push_back({*type, *domain});
    }
    s.telemetryTrackUrl = Engine::Json::String(*root, "telemetryTrackUrl").value_or("");
    ReadServiceKeys(*root, s);
    return s;
}

}  // namespace Korvane::Interactor
