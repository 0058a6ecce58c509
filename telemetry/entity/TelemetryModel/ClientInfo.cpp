/*
 * Cuts short texts out of the system information with regular expressions; each method supplies a
 * pattern to FirstMatch, which does the search.
 */
#include "telemetry/entity/TelemetryModel/ClientInfo.h"

#include <regex>

namespace Korvane::Entity::TelemetryModel {
namespace {

std::string FirstMatch(const std::string& text, const char* pattern) {
    std::regex expression(pattern, std::regex::ECMAScript | std::regex::icase);
    std::smatch match;
    if (std::regex_search(text, match, expression)) return match.str(0);
    return text;
}

}  // namespace

std::string ClientInfo::GetDeviceManufacturer(const std::string& deviceModel) {
    return FirstMatch(deviceModel, "[A-z]+");
}

// "Phone 12,3" gives "12,3", since commas and dots count as part of the version.
std::string ClientInfo::GetDeviceVersion(const std::string& deviceModel) {
    return FirstMatch(deviceModel, "[0-9\\.,]+");
}

// Needs at least two numbers joined by a dot: "OS 14.2.1" gives "14.2.1", while "OS 14" does not
// match and comes back whole.
std::string ClientInfo::GetOSVersion(const std::string& operatingSystem) {
    return FirstMatch(operatingSystem, "[0-9]+\\.[0-9]+(\\.[0-9]+)?(\\.[0-9]+)?");
}

}  // namespace Korvane::Entity::TelemetryModel
