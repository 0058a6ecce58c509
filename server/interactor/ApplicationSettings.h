#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "server/entity/ServerConnectionType.h"

namespace Engine {
class IPreferences;
}

namespace Korvane::Interactor {

// What the identity server's token endpoint is told about this client.
struct IdentityServerIds {
    std::string client_id;
    std::string client_secret;  // a credential: never logged or shown
    std::string scope;
};

// Address templates. IdentityServer holds "{DOMAIN}" and ends so that "token" and "userinfo" can be appended;
// Api holds "{DOMAIN}" and "{SERVICE-NAME}" and ends so that a path can be appended; Hub holds "{DOMAIN}",
// "{SERVICE-NAME}", "{HUB-NAME}" and "{TENANT-ID}".
struct EndPointsUrlBase {
    std::string IdentityServer;
    std::string Api;
    std::string Hub;
};

struct ConnectionSettings {
    Entity::ServerConnectionType connectionType = Entity::ServerConnectionType::Production;
    std::string domain;
};

// The server settings: deployment data read from the settings file shipped with the app (never built into
// the code), one domain per server type.
class ApplicationSettings {
public:
    IdentityServerIds identityServerIds;
    std::string publicTenantId;
    EndPointsUrlBase endPointsUrlBase;
    std::vector<ConnectionSettings> connectionSettings;
    // The telemetry ingestion service's track address; requests to it never report themselves.
    std::string telemetryTrackUrl;
    // The push-notification service: this app's id there (a GUID in text form) and the service's address
    // (ends so that "apps/<id>/..." can be appended).
    std::string pushAppId;
    std::string pushServiceUrl;
    // The keys and tokens of the telemetry, analytics, attribution and user-report services (deployment data):
    // one instrumentation key per server type, the analytics project token, the attribution app token and event
    // tokens by occasion, and the user-report service's address and project.
    std::vector<std::pair<Entity::ServerConnectionType, std::string>> telemetryInstrumentationKeys;
    std::string analyticsLiveToken;
    std::string attributionAppToken;
    std::vector<std::pair<std::string, std::string>> attributionEventTokens;
    std::string userReportUrl;
    std::string userReportProject;

    // The build always talks to Production; the tester tools' choice is only remembered.
    Entity::ServerConnectionType CurrentConnectionType() const { return Entity::ServerConnectionType::Production; }
    // Logs the choice and stores its name under "serverType"; the current type stays Production.
    void SetCurrentConnectionType(Entity::ServerConnectionType type, Engine::IPreferences& preferences) const;

    const std::string& PublicTenantId() const { return publicTenantId; }
    const IdentityServerIds& GetIdentityServerIds() const { return identityServerIds; }
    const EndPointsUrlBase& EndPointsUrl() const { return endPointsUrlBase; }

    // The domain of the first entry for the current type; throws std::logic_error("<type> has no setup!")
    // when there is none.
    std::string GetCurrentDomain() const;

    static constexpr const char* ServerTypeKey = "serverType";

    // The largest settings file read: the real one is a few hundred bytes.
    static constexpr size_t MaxFileBytes = 256 * 1024;

    // Reads the settings from their JSON text; the error names what is missing or of the wrong type (never a
    // value). Settings without a domain for the connection type the client uses are refused here, since no
    // request could be sent with them.
    static std::optional<ApplicationSettings> FromJson(std::string_view text, std::string* error = nullptr);
    static std::optional<ApplicationSettings> LoadFile(const std::filesystem::path& file, std::string* error = nullptr);
    // Where the settings file is looked for, first match wins: `explicitPath` when given; the file named by
    // KORVANE_SETTINGS; config/settings.json next to the program, then one folder up; config/settings.json in
    // the working folder.
    static std::optional<std::filesystem::path> FindFile(const std::optional<std::filesystem::path>& explicitPath = {});
    // FindFile then LoadFile; the error says which file failed and why (never a value).
    static std::optional<ApplicationSettings> Load(const std::optional<std::filesystem::path>& explicitPath = {},
                                                   std::string* error = nullptr);
};

}  // namespace Korvane::Interactor
