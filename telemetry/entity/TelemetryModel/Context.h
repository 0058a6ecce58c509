#pragma once
#include "telemetry/entity/TelemetryModel/Device.h"
#include "telemetry/entity/TelemetryModel/Operation.h"
#include "telemetry/entity/TelemetryModel/OrderedMap.h"
#include "telemetry/entity/TelemetryModel/Session.h"
#include "telemetry/entity/TelemetryModel/User.h"

namespace Korvane::Entity::TelemetryModel {

// Where every envelope takes its tags from: the device, user, session and operation of the moment.
class Context {
public:
    TelemetryModel::Device Device;
    TelemetryModel::User User;
    TelemetryModel::Session Session;
    TelemetryModel::Operation Operation;
    TextMap Properties;  // written after the eleven tags

    // The tags rebuilt from the current values: the eleven "ai." tags in their order (unset ones null), then
    // every entry of Properties.
    const TextMap& GetTags();
    void UpdateTags();

private:
    TextMap tags;
};

}  // namespace Korvane::Entity::TelemetryModel
