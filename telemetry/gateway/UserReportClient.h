#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Lifetime.h"
#include "telemetry/interactor/IUserReportClient.h"

namespace Engine {
class IClock;
class IHttpClient;
class IInternetReachability;
class IScreenCapture;
struct HttpRequest;
}  // namespace Engine

namespace Korvane::Gateway {

// The desktop's user-report library: keeps the last events and frame-time measures, captures the window (also
// headless) for screenshots, makes reports that carry the telemetry's device properties (the identifier only as
// its keyed hash), and uploads them as one JSON POST to <service>/api/projects/<project>/reports through the
// plain web request (no REST hook, 60 s), following the bytes sent. Every text of a report is scrubbed before
// it leaves: the raw device identifier becomes its hash, then tokens and secrets are masked.
class UserReportClient final : public Interactor::Tracking::IUserReportClient {
public:
    static constexpr double UploadTimeoutSeconds = 60;

    UserReportClient(Engine::IHttpClient& http, const Engine::IClock& clock, Engine::IScreenCapture* capture,
                     const Engine::IInternetReachability* reachability);
    // For tests: the device's identifier and metadata as given.
    UserReportClient(Engine::IHttpClient& http, const Engine::IClock& clock, Engine::IScreenCapture* capture,
                     std::string deviceId, std::vector<Entity::UserReports::UserReportNamedValue> deviceMetadata);
    ~UserReportClient() override;

    void Configure(const Configuration& configuration) override;
    const Configuration& GetConfiguration() const override { return configuration; }
    void TakeScreenshot(int maximumWidth, int maximumHeight) override;
    void CreateUserReport(std::function<void(Entity::UserReports::UserReport)> onCreated) override;
    void SendUserReport(const Entity::UserReports::UserReport& report, std::function<void(double)> onProgress,
                        std::function<void(bool)> onDone) override;
    void Ping() override;
    void SetSelfReporting(bool value) override { isSelfReporting = value; }
    void SetSendEventsToAnalytics(bool value) override { sendEventsToAnalytics = value; }
    void Update() override;

    void LogEvent(Level level, const std::string& message) override;
    void AddDeviceMetadata(const std::string& name, const std::string& value) override;

    const std::deque<Entity::UserReports::UserReportEvent>& Events() const { return events; }
    const std::deque<Entity::UserReports::UserReportMeasure>& Measures() const { return measures; }
    size_t PendingScreenshots() const { return screenshots.size(); }

private:
    // The service's address for a path under the project, or nothing when the address is not https.
    std::optional<std::string> ProjectUrl(const std::string& path) const;
    std::string Scrub(const std::string& text);
    // The device's identifier and metadata, read at first need (the build's version texts are registered by then).
    void ReadDevice();
    Entity::UserReports::UserReport Scrubbed(Entity::UserReports::UserReport report);

    struct Upload {
        std::shared_ptr<const Engine::HttpRequest> request;
        std::function<void(double)> onProgress;
        double lastProgress = -1;
    };

    Engine::IHttpClient& http;
    const Engine::IClock& clock;
    Engine::IScreenCapture* capture;
    const Engine::IInternetReachability* reachability = nullptr;
    bool deviceRead = false;
    std::string deviceId;
    std::vector<Entity::UserReports::UserReportNamedValue> deviceMetadata;
    Configuration configuration;
    bool isSelfReporting = false;
    bool sendEventsToAnalytics = false;
    bool addressWarned = false;
    std::deque<Entity::UserReports::UserReportEvent> events;
    std::deque<Entity::UserReports::UserReportMeasure> measures;
    std::deque<Entity::UserReports::UserReportScreenshot> screenshots;
    std::vector<std::function<void(Entity::UserReports::UserReport)>> toCreate;
    std::vector<std::shared_ptr<Upload>> uploads;
    // The frame run being measured.
    int64_t measureStartFrame = -1;
    int measuredFrames = 0;
    double frameSum = 0, frameMin = 0, frameMax = 0;
    Engine::Lifetime life;
};

}  // namespace Korvane::Gateway
