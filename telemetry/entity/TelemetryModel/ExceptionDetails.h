/*
 * Describes one exception in the payload's list; typeName holds the exception's source.
 */
#pragma once
#include <optional>
#include <string>

namespace Korvane::Entity::TelemetryModel {

struct ExceptionDetails {
    std::optional<std::string> message;
    std::optional<std::string> typeName;
};

}  // namespace Korvane::Entity::TelemetryModel
