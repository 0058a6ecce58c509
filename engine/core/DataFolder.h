#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace Engine {

// The app's persistent data folder: $XDG_DATA_HOME/korvane (else ~/.local/share/korvane), or the folder named
// by KORVANE_DATA_DIR, or one a test sets. Created on first use with mode 0700.
class DataFolder {
public:
    static std::filesystem::path Path();
    static void SetOverride(std::optional<std::filesystem::path> folder);
    // A file name made safe for the folder: only [A-Za-z0-9._-], no leading dot, at most 100 characters;
    // empty when nothing is left.
    static std::string SafeFileName(const std::string& name);
};

}  // namespace Engine
