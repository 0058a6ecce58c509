#pragma once
#include <string>

namespace Engine {

// What the device says about itself, in the words the phone engines use for it. It names the hardware model,
// the operating system and the language, never the host, the user or the machine's own identifier.
struct SystemInfo {
    std::string deviceModel;              // "<DMI vendor> <DMI product>", else "Unknown"
    std::string operatingSystem;          // "Debian GNU/Linux 12 (bookworm) 6.1.0-18-amd64"
    std::string operatingSystemFamily;    // "Other", "MacOSX", "Windows" or "Linux"
    std::string deviceType;               // "Unknown", "Handheld", "Console" or "Desktop"
    std::string systemLanguage;           // "English", "German", ... ("Unknown" when the locale names none)
    std::string platform;                 // the runtime platform: "LinuxPlayer"
    std::string graphicsDeviceName;       // the renderer: "Software" headless, else the SDL renderer's name
    std::string engineVersion;

    // Read once from the running machine (DMI files, os-release, uname, the locale variables).
    static SystemInfo ReadFromMachine();
    // The readings of this run: read on first use; the window sets the renderer's name when it has one.
    static SystemInfo& Current();
    static void SetGraphicsDeviceName(std::string name);

    // "en_GB.UTF-8" -> "English"; "C", "POSIX" or an unknown code -> "Unknown".
    static std::string LanguageFromLocale(const std::string& locale);
};

}  // namespace Engine
