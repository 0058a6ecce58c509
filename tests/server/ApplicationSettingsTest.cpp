#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/prefs/MemoryPreferences.h"
#include "server/interactor/ApplicationSettings.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace {

using Korvane::Entity::ServerConnectionType;
using Korvane::Interactor::ApplicationSettings;

const char* Full = R"({
  "identityServerIds": {"client_id": "c", "client_secret": "s3cr3t-value", "scope": "openid"},
  "publicTenantId": "korvane",
  "endPointsUrlBase": {"IdentityServer": "https://{DOMAIN}/connect/", "Api": "https://{DOMAIN}/{SERVICE-NAME}/api/",
                       "Hub": "https://{DOMAIN}/{SERVICE-NAME}/{HUB-NAME}?tenant={TENANT-ID}"},
  "connectionSettings": [{"connectionType": "Staging", "domain": "staging.test"},
                         {"connectionType": 3, "domain": "prod.test"},
                         {"connectionType": "Production", "domain": "second.test"}],
  "telemetryTrackUrl": "https://telemetry.test/v2/track"
})";

std::string Replaced(std::string text, std::string_view what, std::string_view with) {
    auto at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    if (at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

TEST(ApplicationSettingsTest, ReadsTheSettingsFileAndPicksTheProductionDomain) {
    std::string error;
    auto settings = ApplicationSettings::FromJson(Full, &error);
    ASSERT_TRUE(settings) << error;
    EXPECT_EQ(settings->identityServerIds.client_secret, "s3cr3t-value");
    EXPECT_EQ(settings->PublicTenantId(), "korvane");
    EXPECT_EQ(settings->EndPointsUrl().Hub, "https://{DOMAIN}/{SERVICE-NAME}/{HUB-NAME}?tenant={TENANT-ID}");
    EXPECT_EQ(settings->connectionSettings.size(), 3u);
    EXPECT_EQ(settings->CurrentConnectionType(), ServerConnectionType::Production);
    EXPECT_EQ(settings->GetCurrentDomain(), "prod.test");  // the first entry of the type
    EXPECT_EQ(settings->telemetryTrackUrl, "https://telemetry.test/v2/track");
}

TEST(ApplicationSettingsTest, IncompleteSettingsNameWhatIsMissingButNoValue) {
    struct Case {
        std::string text;
        const char* reason;
    } cases[] = {
        {"not json", "not a JSON object"},
        {R"({"publicTenantId":"k"})", "identityServerIds"},
        {std::string(Full).replace(std::string(Full).find(R"("client_id": "c", )"), 17, ""), "identityServerIds.client_id"},
        {std::string(Full).replace(std::string(Full).find(R"("connectionType": 3)"), 19, R"("connectionType": 7)"),
         "connectionSettings[1]"},
        // Without a domain for the type the client uses, every gateway would fail later, out of any caller's
        // hearing: the file is refused at once.
        {Replaced(Replaced(Full, R"("connectionType": 3)", R"("connectionType": "Test")"),
                  R"("connectionType": "Production")", R"("connectionType": "Development")"),
         "connectionSettings has no Production entry with a domain"},
        {Replaced(Full, R"("domain": "prod.test")", R"("domain": "")"), "no Production entry with a domain"},
        // Members of the wrong type are named, not read as something else.
        {Replaced(Full, R"("publicTenantId": "korvane")", R"("publicTenantId": 7)"), "publicTenantId must be a text"},
        {Replaced(Full, R"("scope": "openid")", R"("scope": ["openid"])"), "identityServerIds.scope must be a text"},
        {Replaced(Full, R"("Api": "https://{DOMAIN}/{SERVICE-NAME}/api/")", R"("Api": null)"),
         "endPointsUrlBase.Api must be a text"},
        {Replaced(Full, R"("domain": "staging.test")", R"("domain": 12)"), "connectionSettings[0]"},
        {Replaced(Full, R"("telemetryTrackUrl": "https://telemetry.test/v2/track")", R"("telemetryTrackUrl": {})"),
         "telemetryTrackUrl must be a text"},
        {Replaced(Full, R"("connectionSettings": [)", R"("connectionSettings": {"x": [)") + "}",
         "connectionSettings must be a list"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ApplicationSettings::FromJson(c.text, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(error.find("s3cr3t"), std::string::npos);
    }
}

TEST(ApplicationSettingsTest, TheServerSwitchIsRememberedButProductionStays) {
    auto settings = ApplicationSettings::FromJson(Full);
    ASSERT_TRUE(settings);
    Engine::MemoryPreferences prefs;
    TestSupport::LogCapture log;
    settings->SetCurrentConnectionType(ServerConnectionType::Staging, prefs);
    EXPECT_EQ(prefs.GetString("serverType"), "Staging");
    EXPECT_EQ(settings->CurrentConnectionType(), ServerConnectionType::Production);
    EXPECT_TRUE(log.Contains("[Settings] Setting Server to Staging"));
    EXPECT_EQ(log.AllText().find("s3cr3t"), std::string::npos);
}

TEST(ApplicationSettingsTest, TheFileIsFoundAtTheGivenPathOrNamedByTheEnvironment) {
    TestSupport::TempFolder folder;
    auto file = folder.Path() / "custom.json";
    { std::ofstream(file) << Full; }
    EXPECT_EQ(ApplicationSettings::FindFile(file), file);
    EXPECT_FALSE(ApplicationSettings::FindFile(folder.Path() / "missing.json"));
    ::setenv("KORVANE_SETTINGS", file.c_str(), 1);
    EXPECT_EQ(ApplicationSettings::FindFile(), file);
    ::unsetenv("KORVANE_SETTINGS");
    auto loaded = ApplicationSettings::LoadFile(file);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetCurrentDomain(), "prod.test");
    std::string error;
    EXPECT_FALSE(ApplicationSettings::LoadFile(folder.Path() / "missing.json", &error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

TEST(ApplicationSettingsTest, AnOversizedFileIsRefusedWithoutReadingIt) {
    TestSupport::TempFolder folder;
    auto file = folder.Path() / "huge.json";
    { std::ofstream(file) << Full; }
    std::filesystem::resize_file(file, 200u * 1024 * 1024);  // sparse: costs no disk
    auto started = std::chrono::steady_clock::now();
    std::string error;
    EXPECT_FALSE(ApplicationSettings::LoadFile(file, &error));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    EXPECT_NE(error.find("larger than " + std::to_string(ApplicationSettings::MaxFileBytes) + " bytes"),
              std::string::npos)
        << error;
    std::filesystem::resize_file(file, std::string_view(Full).size());
    EXPECT_TRUE(ApplicationSettings::LoadFile(file));
}

TEST(ApplicationSettingsTest, TheShippedSettingsFileReads) {
    std::string error;
    auto shipped = ApplicationSettings::LoadFile(std::string(KORVANE_SOURCE_DIR) + "/config/settings.json", &error);
    ASSERT_TRUE(shipped) << error;
    EXPECT_NO_THROW(shipped->GetCurrentDomain());
    EXPECT_FALSE(shipped->identityServerIds.client_id.empty());
}

}  // namespace

namespace {

TEST(ApplicationSettingsLoadTest, LoadNamesTheMissingFile) {
    TestSupport::TempFolder folder;
    std::string error;
    EXPECT_FALSE(Korvane::Interactor::ApplicationSettings::Load(folder.Path() / "none.json", &error));
    EXPECT_NE(error.find("no settings file"), std::string::npos);
    auto file = folder.Path() / "s.json";
    { std::ofstream(file) << Full; }
    TestSupport::LogCapture log;
    EXPECT_TRUE(Korvane::Interactor::ApplicationSettings::Load(file));
    EXPECT_EQ(log.AllText().find("s3cr3t"), std::string::npos);
}

}  // namespace
