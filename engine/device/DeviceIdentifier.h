#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace Engine {

// The device's identifier for this app. The account is bound to it (it is the user name of the sign-in), so it
// is treated as a credential: never written to a log. It is a random value made on the first start of this
// install and kept in a file of the app's data folder beside the preferences; it is never derived from the
// machine's own identifier, so it tells nothing about the machine and differs between apps and installs.
class DeviceIdentifier {
public:
    // The identifier of the file in `folder`, made and stored when there is none (or it is unreadable).
    explicit DeviceIdentifier(std::filesystem::path folder);

    // The identifier kept in the app's data folder; the same on every start of the app on this machine.
    static std::string ForThisInstall();

    // 32 lower-case hexadecimal digits.
    const std::string& Value() const { return value; }
    // False when the file could not be written: the value then lasts for this run only.
    bool IsStored() const { return stored; }

    static constexpr const char* FileName = "device-identifier";
    static bool IsWellFormed(const std::string& text);

private:
    static std::optional<std::string> Read(const std::filesystem::path& file);
    static bool Write(const std::filesystem::path& file, const std::string& text);
    static std::string MakeNew();

    std::string value;
    bool stored = false;
};

}  // namespace Engine
