/*
 * Writes a user report as one line of JSON. Write assigns the members in output order to an
 * ordered object, using Pairs for the name and value lists and Picture for the images.
 */
#include "telemetry/entity/UserReportCodec.h"

#include <nlohmann/json.hpp>

namespace Korvane::Entity::UserReports {
namespace {

using Json = nlohmann::ordered_json;

// An array of small objects, unlike an object keyed by name, keeps repeated names and the list's
// order.
Json Pairs(const std::vector<UserReportNamedValue>& list) {
    Json out = Json::array();
    for (const auto& entry : list) out.push_back({{"name", entry.name}, {"value", entry.value}});
    return out;
}

Json Picture(const UserReportScreenshot& picture) {
    // Each inner pair begins with a string, so the library builds an object from the braces and
    // not nested arrays.
    return {{"width", picture.width}, {"height", picture.height}, {"dataBase64", picture.dataBase64}};
}

}  // namespace

std::string UserReportCodec::Write(const UserReport& report) {
    Json out;
    out["projectIdentifier"] = report.projectIdentifier;
    out["summary"] = report.summary;
    out["appVersion"] = report.appVersion;
    out["createdAt"] = report.createdAt;
    out["dimensions"] = Pairs(report.dimensions);
    out["fields"] = Pairs(report.fields);
    out["deviceMetadata"] = Pairs(report.deviceMetadata);
    // Created as an array so that a report without events gives [] and not null.
    Json events = Json::array();
    for (const auto& e : report.events) {
        events.push_back({{"level", e.level}, {"message", e.message}, {"timestamp", e.timestamp}});
    }
    out["events"] = std::move(events);
    Json measures = Json::array();
    for (const auto& m : report.measures) {
        measures.push_back({{"startFrame", m.startFrame}, {"endFrame", m.endFrame},
                            {"frameTime", {{"average", m.average}, {"min", m.min}, {"max", m.max}}}});
    }
    out["measures"] = std::move(measures);
    Json screenshots = Json::array();
    for (const auto& s : report.screenshots) screenshots.push_back(Picture(s));
    out["screenshots"] = std::move(screenshots);
    // The explicit Json(nullptr) gives both branches the same type.
    out["thumbnail"] = report.thumbnail ? Picture(*report.thumbnail) : Json(nullptr);
    // Without the replace handler, dump would throw on invalid UTF-8.
    return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace Korvane::Entity::UserReports
