#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Korvane::Entity::UserReports {

struct UserReportNamedValue {
    std::string name;
    std::string value;
};

// A PNG picture as it travels: its size and its bytes in base64.
struct UserReportScreenshot {
    int width = 0;
    int height = 0;
    std::string dataBase64;
};

// One line of the event log that travels with a report.
struct UserReportEvent {
    std::string level;  // "Info", "Warning" or "Error"
    std::string message;
    std::string timestamp;  // ISO 8601, UTC
};

// The frame times of a run of frames, in seconds.
struct UserReportMeasure {
    int64_t startFrame = 0;
    int64_t endFrame = 0;
    double average = 0;
    double min = 0;
    double max = 0;
};

// A tester's problem report: what the form adds (summary, dimensions, fields) and what the report library
// gathers (device metadata, the event log, frame-time measures, screenshots and a thumbnail).
struct UserReport {
    std::string projectIdentifier;
    std::string summary;
    std::string appVersion;
    std::string createdAt;  // ISO 8601, UTC
    std::vector<UserReportNamedValue> dimensions;
    std::vector<UserReportNamedValue> fields;
    std::vector<UserReportNamedValue> deviceMetadata;
    std::vector<UserReportEvent> events;
    std::vector<UserReportMeasure> measures;
    std::vector<UserReportScreenshot> screenshots;
    std::optional<UserReportScreenshot> thumbnail;

    // The value of the first device-metadata entry of that name.
    std::optional<std::string> GetMetadata(const std::string& name) const {
        for (const auto& entry : deviceMetadata) {
            if (entry.name == name) return entry.value;
        }
        return std::nullopt;
    }
    void AddDimension(std::string name, std::string value) { dimensions.push_back({std::move(name), std::move(value)}); }
    void AddField(std::string name, std::string value) { fields.push_back({std::move(name), std::move(value)}); }
};

}  // namespace Korvane::Entity::UserReports
