#pragma once
#include <optional>
#include <string>

namespace Korvane::Entity::TelemetryModel {

// The operation every item belongs to; a new one gets a random id and the name "Root".
struct Operation {
    Operation() : Name("Root") { NewIdentifier(); }

    std::optional<std::string> Id;
    std::optional<std::string> ParentId;
    std::optional<std::string> Name;

    // A new random GUID as hyphenated text, which becomes the id.
    std::string NewIdentifier();
};

}  // namespace Korvane::Entity::TelemetryModel
