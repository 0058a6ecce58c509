/*
 * Holds the device values that Context writes as its six "ai.device." tags; an unset member gives
 * a null tag.
 */
#pragma once
#include <optional>
#include <string>

namespace Korvane::Entity::TelemetryModel {

struct Device {
    std::optional<std::string> Id;
    std::optional<std::string> Locale;
    std::optional<std::string> Model;
    std::optional<std::string> OemName;
    std::optional<std::string> OperatingSystem;
    std::optional<std::string> Type;
};

}  // namespace Korvane::Entity::TelemetryModel
