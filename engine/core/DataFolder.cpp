/*
 * Picks the persistent folder from the first source that is set, skipping empty environment
 * variables, and turns arbitrary names into file names; the override is shared static state that
 * Path reads afresh on each call.
 */
#include "engine/core/DataFolder.h"

#include <sys/stat.h>

#include <cstdlib>

namespace Engine {
namespace {
std::optional<std::filesystem::path>& Override() {
    static std::optional<std::filesystem::path> value;
    return value;
}
}  // namespace

std::filesystem::path DataFolder::Path() {
    std::filesystem::path folder;
    if (Override()) {
        folder = *Override();
    } else if (const char* dir = std::getenv("KORVANE_DATA_DIR"); dir && *dir) {
        folder = dir;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        folder = std::filesystem::path(xdg) / "korvane";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        folder = std::filesystem::path(home) / ".local" / "share" / "korvane";
    } else {
        folder = std::filesystem::temp_directory_path() / "korvane";
    }
    // Errors land in ec and are not examined, so the path is returned even when the folder could
    // not be created. A folder that already exists keeps its permissions.
    std::error_code ec;
    if (!std::filesystem::exists(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        ::chmod(folder.c_str(), 0700);
    }
    return folder;
}

void DataFolder::SetOverride(std::optional<std::filesystem::path> folder) { Override() = std::move(folder); }

std::string DataFolder::SafeFileName(const std::string& name) {
    std::string out;
    for (char c : name) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                  c == '_' || c == '-';
        out.push_back(ok ? c : '_');
    }
    while (!out.empty() && out.front() == '.') out.erase(out.begin());
    if (out.size() > 100) out.resize(100);
    // A name with only punctuation left counts as empty: "///" became "___" and yields "", while
    // "../a b" yields "_a_b".
    if (out.find_first_not_of("._-") == std::string::npos) return {};
    return out;
}

}  // namespace Engine
