/*
 * Finds the settings file, reads it whole, hands its text to FromJson and answers which domain the
 * client talks to. Load chains FindFile and LoadFile; their failures come back as nullopt with a
 * reason in the optional error text, while GetCurrentDomain throws.
 */
#include "server/interactor/ApplicationSettings.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/core/TaggedLog.h"
#include "engine/prefs/IPreferences.h"

namespace Korvane::Interactor {

namespace {
constexpr Engine::TaggedLog ClassLog{"Settings"};
}  // namespace

using Entity::ServerConnectionType;

void ApplicationSettings::SetCurrentConnectionType(ServerConnectionType type, Engine::IPreferences& preferences) const {
    std::string name(Entity::ServerConnectionTypeName(type));
    ClassLog.Info("Setting Server to " + name);
    preferences.SetString(ServerTypeKey, name);
    preferences.Save();
}

std::string ApplicationSettings::GetCurrentDomain() const {
    auto type = CurrentConnectionType();
    for (const auto& entry : connectionSettings) {
        if (entry.connectionType == type) return entry.domain;
    }
    // FromJson refuses settings without an entry for this type, so settings it returned do not get
    // here unless they were changed afterwards.
    throw std::logic_error(std::string(Entity::ServerConnectionTypeName(type)) + " has no setup!");
}

std::optional<ApplicationSettings> ApplicationSettings::LoadFile(const std::filesystem::path& file,
                                                                 std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + file.string();
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string reason;
    auto settings = FromJson(text.str(), &reason);
    // FromJson knows only the text, so the path is put in front here to say which file was at
    // fault.
    if (!settings && error) *error = file.string() + ": " + reason;
    return settings;
}

std::optional<ApplicationSettings> ApplicationSettings::Load(const std::optional<std::filesystem::path>& explicitPath,
                                                             std::string* error) {
    auto file = FindFile(explicitPath);
    if (!file) {
        if (error) *error = "no settings file (config/settings.json, or the file named by KORVANE_SETTINGS)";
        return std::nullopt;
    }
    auto settings = LoadFile(*file, error);
    if (settings) ClassLog.Info("Server settings read from " + file->string());
    return settings;
}

std::optional<std::filesystem::path> ApplicationSettings::FindFile(
    const std::optional<std::filesystem::path>& explicitPath) {
    std::error_code ec;
    // An explicit path that is not a regular file ends the search, so a mistyped path gives an
    // error instead of quietly loading another file. The environment variable below works the same
    // way, except that an empty value counts as not set.
    if (explicitPath) {
        if (std::filesystem::is_regular_file(*explicitPath, ec)) return *explicitPath;
        return std::nullopt;
    }
    if (const char* named = std::getenv("KORVANE_SETTINGS"); named && *named) {
        if (std::filesystem::is_regular_file(named, ec)) return std::filesystem::path(named);
        return std::nullopt;
    }
    std::vector<std::filesystem::path> candidates;
    // On Linux this link names the running program. For /opt/app/bin/server the candidates are
    // /opt/app/bin/config/settings.json and /opt/app/config/settings.json; if the link cannot be
    // read, just the working folder is tried.
    auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        candidates.push_back(program.parent_path() / "config" / "settings.json");
        candidates.push_back(program.parent_path().parent_path() / "config" / "settings.json");
    }
    candidates.push_back(std::filesystem::current_path(ec) / "config" / "settings.json");
    for (const auto& candidate : candidates) {
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

}  // namespace Korvane::Interactor
