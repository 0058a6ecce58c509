// Reading of the settings file.
#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/json/Json.h"
#include "server/interactor/ApplicationSettings.h"

namespace Korvane::Interactor {
namespace {

using Entity::ServerConnectionType;

// A member that must be a text: "missing X" when absent, "X must be a text" when of another type.
bool RequireText(const nlohmann::json& object, std::string_view path, std::string_view name, std::string& out,
                 std::string& problem) {
    // The path serves the message alone: "identityServerIds." with "scope" gives "missing
    // identityServerIds.scope". An empty text is accepted, and out keeps its old value on failure.
    const auto* m = Engine::Json::Member(object, name);
    if (!m) {
        problem = "missing " + std::string(path) + std::string(name);
        return false;
    }
    if (!m->is_string()) {
        problem = std::string(path) + std::string(name) + " must be a text";
        return false;
    }
    out = m->get<std::string>();
    return true;
}

// Takes the type either by name or by number. Anything else gives nullopt, for which FromJson
// refuses the whole file.
std::optional<ServerConnectionType> ReadType(const nlohmann::json& entry) {
    const auto* m = Engine::Json::Member(entry, "connectionType");
    if (!m) return std::nullopt;
    if (m->is_string()) return Entity::ServerConnectionTypeFromName(m->get<std::string>());
    if (m->is_number_integer()) {
        auto n = m->get<int64_t>();
        // The range is checked before the cast, so -1 or 4 is refused instead of being forced into
        // the enum. A number written as 1.0 is not an integer to the JSON library and does not get
        // this far.
        if (n >= 0 && n <= 3) return static_cast<ServerConnectionType>(n);
    }
    return std::nullopt;
}

// The optional keys of the outside services; a member that is missing or not a text is left empty.
void ReadServiceKeys(const nlohmann::json& root, ApplicationSettings& s) {
    if (const auto* keys = Engine::Json::Member(root, "telemetryInstrumentationKeys"); keys && keys->is_object()) {
        for (auto it = keys->begin(); it != keys->end(); ++it) {
            auto type = Entity::ServerConnectionTypeFromName(it.key());
            // An unknown type name or a value that is not a text skips this one key, whereas an
            // unknown type in connectionSettings refuses the whole file.
            if (type && it.value().is_string()) s.telemetryInstrumentationKeys.emplace_back(*type, it.value().get<std::string>());
        }
    }
    s.analyticsLiveToken = Engine::Json::String(root, "analyticsLiveToken").value_or("");
    s.attributionAppToken = Engine::Json::String(root, "attributionAppToken").value_or("");
    if (const auto* tokens = Engine::Json::Member(root, "attributionEventTokens"); tokens && tokens->is_object()) {
        for (auto it = tokens->begin(); it != tokens->end(); ++it) {
            // The JSON library's default object keeps its members sorted by name, so the tokens
            // end up in that order and not in the order of the file.
            if (it.value().is_string()) s.attributionEventTokens.emplace_back(it.key(), it.value().get<std::string>());
        }
    }
    s.userReportUrl = Engine::Json::String(root, "userReportUrl").value_or("");
    s.userReportProject = Engine::Json::String(root, "userReportProject").value_or("");
}

}  // namespace

// Fills a local object and returns it once the required parts have been read, so a caller never
// receives half-read settings. The checks stop at the first problem, so the error names one fault
// at a time, in the order of the code below.
std::optional<ApplicationSettings> ApplicationSettings::FromJson(std::string_view text, std::string* error) {
    auto fail = [&](std::string reason) -> std::optional<ApplicationSettings> {
        if (error) *error = std::move(reason);
        return std::nullopt;
    };
    auto root = Engine::Json::Parse(text);
    if (!root || !root->is_object()) return fail("the settings are not a JSON object");

    ApplicationSettings s;
    std::string problem;
    const auto* ids = Engine::Json::Member(*root, "identityServerIds");
    // A null pointer means the member is absent; a pointer to something other than an object means
    // it has the wrong type. The two get different messages, here and for the members checked
    // below.
    if (!ids || !ids->is_object()) return fail(ids ? "identityServerIds must be an object" : "missing identityServerIds");
    // The chain stops at the first call that returns false, so problem describes the first member
    // that failed and later calls cannot overwrite it.
    if (!RequireText(*ids, "identityServerIds.", "client_id", s.identityServerIds.client_id, problem) ||
        !RequireText(*ids, "identityServerIds.", "client_secret", s.identityServerIds.client_secret, problem) ||
        !RequireText(*ids, "identityServerIds.", "scope", s.identityServerIds.scope, problem) ||
        !RequireText(*root, "", "publicTenantId", s.publicTenantId, problem)) {
        return fail(problem);
    }

    const auto* urls = Engine::Json::Member(*root, "endPointsUrlBase");
    if (!urls || !urls->is_object()) return fail(urls ? "endPointsUrlBase must be an object" : "missing endPointsUrlBase");
    if (!RequireText(*urls, "endPointsUrlBase.", "IdentityServer", s.endPointsUrlBase.IdentityServer, problem) ||
        !RequireText(*urls, "endPointsUrlBase.", "Api", s.endPointsUrlBase.Api, problem) ||
        !RequireText(*urls, "endPointsUrlBase.", "Hub", s.endPointsUrlBase.Hub, problem)) {
        return fail(problem);
    }

    const auto* connections = Engine::Json::Member(*root, "connectionSettings");
    if (!connections || !connections->is_array()) {
        return fail(connections ? "connectionSettings must be a list" : "missing connectionSettings");
    }
    for (size_t i = 0; i < connections->size(); ++i) {
        const auto& entry = (*connections)[i];
        // An entry that is not an object leaves both type and domain unset, so the single check
        // below covers it together with an unreadable type and a missing domain. The index in the
        // message counts from 0: a bad second entry is reported as connectionSettings[1].
        auto type = entry.is_object() ? ReadType(entry) : std::nullopt;
        const auto* domain = entry.is_object() ? Engine::Json::Member(entry, "domain") : nullptr;
        if (!type || !domain || !domain->is_string()) {
            return fail("connectionSettings[" + std::to_string(i) + "] needs connectionType and domain");
        }
        // An empty domain or a second entry for the same type is accepted at this point; the check
        // after the loop looks only at the type in use.
        s.connectionSettings.push_back({*type, domain->get<std::string>()});
    }
    // Every gateway asks for the domain of the type the client uses: without it no request could be sent.
    auto used = s.CurrentConnectionType();
    // Takes the first match, as GetCurrentDomain does. If two entries have the type in use and the
    // first has an empty domain, the file is refused even when the second has one, because the
    // second would never be read.
    auto first = std::find_if(s.connectionSettings.begin(), s.connectionSettings.end(),
                              [&](const auto& c) { return c.connectionType == used; });
    if (first == s.connectionSettings.end() || first->domain.empty()) {
        return fail("connectionSettings has no " + std::string(Entity::ServerConnectionTypeName(used)) +
                    " entry with a domain");
    }
    // This address may be absent and then stays empty, but a value of the wrong type refuses the
    // file. The two push members below follow the same rule.
    if (const auto* track = Engine::Json::Member(*root, "telemetryTrackUrl")) {
        if (!track->is_string()) return fail("telemetryTrackUrl must be a text");
        s.telemetryTrackUrl = track->get<std::string>();
    }
    // Each pair holds a pointer to a field of s, so the loop writes straight into the settings
    // being built.
    for (auto [name, target] : {std::pair{"pushAppId", &s.pushAppId}, std::pair{"pushServiceUrl", &s.pushServiceUrl}}) {
        const auto* member = Engine::Json::Member(*root, name);
        if (!member) continue;
        if (!member->is_string()) return fail(std::string(name) + " must be a text");
        *target = member->get<std::string>();
    }
    // Cannot refuse the file: members it cannot use are left empty or skipped, so a fault in these
    // keys does not stop the client from starting with valid server settings.
    ReadServiceKeys(*root, s);
    return s;
}

}  // namespace Korvane::Interactor
