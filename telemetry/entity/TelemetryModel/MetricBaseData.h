/*
 * Holds the payload of a metric item: a list with a single Metric, which is either one measurement
 * or an aggregation.
 */
#pragma once
#include <vector>

#include "telemetry/entity/TelemetryModel/Metric.h"
#include "telemetry/entity/TelemetryModel/OrderedMap.h"
#include "telemetry/entity/TelemetryModel/PayloadData.h"

namespace Korvane::Entity::TelemetryModel {

struct MetricBaseData {
    static constexpr const char* kType = "MetricData";
    std::vector<Metric> metrics;  // exactly one
    TextMap properties;
};
using MetricData = PayloadData<MetricBaseData>;

}  // namespace Korvane::Entity::TelemetryModel
