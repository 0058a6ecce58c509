/*
 * Carries the optional id of a session, absent by default.
 */
#pragma once
#include <optional>
#include <string>

namespace Korvane::Entity::TelemetryModel {

struct Session {
    std::optional<std::string> Id;
};

}  // namespace Korvane::Entity::TelemetryModel
