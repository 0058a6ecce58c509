/*
 * Replaces the operation's Id with the text of a new GUID and returns the same text.
 */
#include "telemetry/entity/TelemetryModel/Operation.h"

#include "engine/json/Guid.h"

namespace Korvane::Entity::TelemetryModel {

std::string Operation::NewIdentifier() {
    std::string id = Engine::Guid::NewGuid().ToString();
    Id = id;
    return id;
}

}  // namespace Korvane::Entity::TelemetryModel
