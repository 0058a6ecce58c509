#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// A small file that only the owner may read (mode 0600), written beside its final name and renamed over it,
// so a crash never leaves half a file.
class PrivateFile {
public:
    static bool Write(const std::filesystem::path& file, std::string_view text);
    // The whole file; none when it does not exist or cannot be read.
    static std::optional<std::string> Read(const std::filesystem::path& file);
};

}  // namespace Engine
