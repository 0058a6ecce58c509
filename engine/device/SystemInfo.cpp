/*
 * Collects a description of the Linux machine from DMI files, os-release, uname and the locale
 * variables, with a fallback where a reading fails. Current runs ReadFromMachine on its first call
 * and keeps the result in a function-local static, so later calls read nothing again.
 * SetGraphicsDeviceName changes that same shared object, so references taken earlier see the new
 * name too.
 */
#include "engine/device/SystemInfo.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <utility>

namespace Engine {
namespace {

std::optional<std::string> FirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line)) return std::nullopt;
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\n')) line.pop_back();
    // A line of nothing but blanks counts as no reading, so the caller takes its fallback.
    if (line.empty()) return std::nullopt;
    return line;
}

std::string PrettyOsName() {
    std::ifstream in("/etc/os-release");
    std::string line;
    while (std::getline(in, line)) {
        // A search limited to position 0 is a test for the prefix; the 12 below is its length.
        if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
        std::string value = line.substr(12);
        // A leading quote is taken off together with the last character: "Debian" in quotes has 8
        // characters and gives the 6 between them.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')) value = value.substr(1, value.size() - 2);
        return value;
    }
    return "Linux";
}

}  // namespace

std::string SystemInfo::LanguageFromLocale(const std::string& locale) {
    static const std::pair<const char*, const char*> Names[] = {
        {"af", "Afrikaans"}, {"ar", "Arabic"},     {"eu", "Basque"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
        {"ca", "Catalan"},   {"zh", "Chinese"},    {"cs", "Czech"},      {"da", "Danish"},     {"nl", "Dutch"},
        {"en", "English"},   {"et", "Estonian"},   {"fo", "Faroese"},    {"fi", "Finnish"},    {"fr", "French"},
        {"de", "German"},    {"el", "Greek"},      {"he", "Hebrew"},     {"hu", "Hungarian"},  {"is", "Icelandic"},
        {"id", "Indonesian"}, {"it", "Italian"},   {"ja", "Japanese"},   {"ko", "Korean"},     {"lv", "Latvian"},
        {"lt", "Lithuanian"}, {"nb", "Norwegian"}, {"no", "Norwegian"},  {"pl", "Polish"},     {"pt", "Portuguese"},
        {"ro", "Romanian"},  {"ru", "Russian"},    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"},
        {"sk", "Slovak"},    {"sl", "Slovenian"},  {"es", "Spanish"},    {"sv", "Swedish"},    {"th", "Thai"},
        {"tr", "Turkish"},   {"uk", "Ukrainian"},  {"vi", "Vietnamese"},
    };
    std::string code;
    for (char c : locale) {
        // The code ends at the first character that is not a lower-case letter: "pt_BR.UTF-8"
        // gives "pt", while "C" gives an empty code that matches no key.
        if (c < 'a' || c > 'z') break;
        code += c;
    }
    for (const auto& [key, name] : Names) {
        if (code == key) return name;
    }
    return "Unknown";
}

SystemInfo SystemInfo::ReadFromMachine() {
    SystemInfo info;
    auto vendor = FirstLine("/sys/class/dmi/id/sys_vendor");
    auto product = FirstLine("/sys/class/dmi/id/product_name");
    if (vendor && product) {
        info.deviceModel = *vendor + " " + *product;
    } else if (vendor || product) {
        info.deviceModel = vendor ? *vendor : *product;
    } else {
        info.deviceModel = "Unknown";
    }
    info.operatingSystem = PrettyOsName();
    struct utsname names {};
    // When uname fails, the system's name stands alone without a version.
    if (uname(&names) == 0) info.operatingSystem += std::string(" ") + names.release;  // the kernel's version only
    info.operatingSystemFamily = "Linux";
    info.deviceType = "Desktop";
    const char* locale = nullptr;
    // The order is POSIX's precedence for messages: LC_ALL overrides LC_MESSAGES, which overrides
    // LANG. A variable set to an empty text is passed over like an unset one.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            locale = value;
            break;
        }
    }
    info.systemLanguage = LanguageFromLocale(locale ? locale : "");
    info.platform = "LinuxPlayer";
    info.graphicsDeviceName = "Software";
    info.engineVersion = "1.0";
    return info;
}

SystemInfo& SystemInfo::Current() {
    // The language guarantees that this initialisation runs once, even when threads make the first
    // call together.
    static SystemInfo info = ReadFromMachine();
    return info;
}

// A first call here reads the machine before the name replaces "Software".
void SystemInfo::SetGraphicsDeviceName(std::string name) { Current().graphicsDeviceName = std::move(name); }

}  // namespace Engine
