/*
 * Checks how application settings are read from JSON text or from a file, and which server domain
 * they lead to. One sample, Full, feeds most cases: it is parsed directly, damaged by text
 * replacement, or written to a temporary folder and loaded by path. A failed read gives an empty
 * result and, if the caller passes a string, an error text. The sample's client secret doubles as
 * a marker: searching errors and captured logs for it shows whether a value has leaked.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/prefs/MemoryPreferences.h"
#include "server/interactor/ApplicationSettings.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace {

using Korvane::Entity::ServerConnectionType;
using Korvane::Interactor::ApplicationSettings;

// Entry 1 gives its type as the number 3 and entry 2 as the word Production. Both mean the same
// type, so the resulting domain shows which entry wins. Tests below search this text for exact
// substrings, so changing its spacing makes their find calls miss and replace throw.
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
    // The last two texts are edited copies of Full. Removing 17 characters takes out client_id
    // through its comma and leaves one space, which JSON ignores. The other edit swaps the 19
    // characters of the connectionType 3 pair for a 7, which is rejected; the index in
    // connectionSettings[1] counts from 0, so it is the second entry.
    struct Case {
        std::string text;
        const char* reason;
    } cases[] = {
        {"not json", "not a JSON object"},
        {R"({"publicTenantId":"k"})", "identityServerIds"},
        {std::string(Full).replace(std::string(Full).find(R"("client_id": "c", )"), 17, ""), "identityServerIds.client_id"},
        {std::string(Full).replace(std::string(Full).find(R"("connectionType": 3)"), 19, R"("connectionType": 7)"),
         "connectionSettings[1]"},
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
    // The switch is written to the preferences only; this object keeps answering Production, so a
    // caller cannot read the new choice back from it.
    EXPECT_EQ(settings->CurrentConnectionType(), ServerConnectionType::Production);
    EXPECT_TRUE(log.Contains("[Settings] Setting Server to Staging"));
    EXPECT_EQ(log.AllText().find("s3cr3t"), std::string::npos);
}

TEST(ApplicationSettingsTest, TheFileIsFoundAtTheGivenPathOrNamedByTheEnvironment) {
    TestSupport::TempFolder folder;
    // The braces on the next line end the stream's life there, which flushes the text to disk
    // before anything reads the file.
    auto file = folder.Path() / "custom.json";
    { std::ofstream(file) << Full; }
    EXPECT_EQ(ApplicationSettings::FindFile(file), file);
    EXPECT_FALSE(ApplicationSettings::FindFile(folder.Path() / "missing.json"));
    ::setenv("KORVANE_SETTINGS", file.c_str(), 1);
    // EXPECT rather than ASSERT matters here: after a mismatch the test carries on to unsetenv, so
    // the variable does not reach later tests in the same process.
    EXPECT_EQ(ApplicationSettings::FindFile(), file);
    ::unsetenv("KORVANE_SETTINGS");
    auto loaded = ApplicationSettings::LoadFile(file);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetCurrentDomain(), "prod.test");
    std::string error;
    EXPECT_FALSE(ApplicationSettings::LoadFile(folder.Path() / "missing.json", &error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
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
    // Load and LoadFile word a missing path differently: "no settings file" here, "cannot read"
    // there.
    EXPECT_FALSE(Korvane::Interactor::ApplicationSettings::Load(folder.Path() / "none.json", &error));
    EXPECT_NE(error.find("no settings file"), std::string::npos);
    auto file = folder.Path() / "s.json";
    { std::ofstream(file) << Full; }
    TestSupport::LogCapture log;
    EXPECT_TRUE(Korvane::Interactor::ApplicationSettings::Load(file));
    EXPECT_EQ(log.AllText().find("s3cr3t"), std::string::npos);
}

}  // namespace
