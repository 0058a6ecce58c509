#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace Korvane::Entity::TelemetryModel {

// One entry of a metric payload: a single measurement (kind 0, the other numbers 0) or an aggregation
// (kind 1).
struct Metric {
    static constexpr int32_t kMeasurement = 0;
    static constexpr int32_t kAggregation = 1;

    std::optional<std::string> name;
    double value = 0;
    int32_t kind = kMeasurement;
    int32_t count = 0;
    double min = 0;
    double max = 0;
    double stdDev = 0;

    Metric(std::optional<std::string> name, double value) : name(std::move(name)), value(value) {}
    Metric(std::optional<std::string> name, double value, int32_t count, double max, double min, double stdDev = 0)
        : name(std::move(name)), value(value), kind(kAggregation), count(count), min(min), max(max), stdDev(stdDev) {}
};

}  // namespace Korvane::Entity::TelemetryModel
