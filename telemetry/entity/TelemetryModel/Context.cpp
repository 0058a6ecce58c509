/*
 * Builds the tag map that envelopes carry from the current device, user, session and operation.
 * GetTags rebuilds it on each call, so changed values show without a separate UpdateTags.
 */
#include "telemetry/entity/TelemetryModel/Context.h"

namespace Korvane::Entity::TelemetryModel {

const TextMap& Context::GetTags() {
    UpdateTags();
    // Refers to the member, which the next rebuild replaces; copy it to keep the tags of this
    // moment.
    return tags;
}

void Context::UpdateTags() {
    // A new map, so that a key removed from Properties does not linger from the last build.
    TextMap next;
    next.Set("ai.device.id", Device.Id);
    next.Set("ai.device.locale", Device.Locale);
    next.Set("ai.device.model", Device.Model);
    next.Set("ai.device.oemName", Device.OemName);
    next.Set("ai.device.osVersion", Device.OperatingSystem);
    next.Set("ai.device.type", Device.Type);
    next.Set("ai.user.id", User.Id);
    next.Set("ai.session.id", Session.Id);
    next.Set("ai.operation.id", Operation.Id);
    next.Set("ai.operation.name", Operation.Name);
    next.Set("ai.operation.parentId", Operation.ParentId);
    for (const auto& [key, value] : Properties.Entries()) next.Set(key, value);
    tags = std::move(next);
}

}  // namespace Korvane::Entity::TelemetryModel
