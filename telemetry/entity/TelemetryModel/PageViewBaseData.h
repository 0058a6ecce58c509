/*
 * Payload of a page view, paired by PayloadData with the type name in kType.
 */
#pragma once
#include "engine/core/DateTime.h"
#include "telemetry/entity/TelemetryModel/OrderedMap.h"
#include "telemetry/entity/TelemetryModel/PayloadData.h"

namespace Korvane::Entity::TelemetryModel {

// PageViewTelemetry::ToEnvelope fills the members by position, so their order must match there.
struct PageViewBaseData {
    static constexpr const char* kType = "PageViewData";
    std::optional<std::string> name;
    TextMap properties;
    std::optional<NumberMap> measurements;
    std::optional<std::string> id;
    std::optional<std::string> url;
    TimeSpan duration{0};
};
using PageViewData = PayloadData<PageViewBaseData>;

}  // namespace Korvane::Entity::TelemetryModel
