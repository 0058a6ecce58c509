#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "telemetry/entity/UserReport.h"
#include "telemetry/interactor/IUserReportEventLog.h"

namespace Korvane::Interactor::Tracking {

// The user-report library: screenshots of the screen, reports with the device's metadata, the event log and
// frame-time measures, and their upload with progress. Its callbacks come from Update, which its owner runs
// once per frame, or from the HTTP client's pump.
class IUserReportClient : public IUserReportEventLog {
public:
    struct Configuration {
        int framesPerMeasure = 60;
        size_t maximumEventCount = 100;
        size_t maximumMeasureCount = 300;
        size_t maximumScreenshotCount = 10;
        std::string serviceUrl;         // the service's base address (https only)
        std::string projectIdentifier;  // the project the reports belong to
        bool asynchronous = false;      // the platform kind; both kinds behave alike on the desktop
    };

    // Starts over with this configuration (the event log and measures are kept).
    virtual void Configure(const Configuration& configuration) = 0;
    virtual const Configuration& GetConfiguration() const = 0;
    // Captures the screen now, shrunk to fit within the size; the next report carries it.
    virtual void TakeScreenshot(int maximumWidth, int maximumHeight) = 0;
    // A report of the screenshots taken so far, delivered by a later Update.
    virtual void CreateUserReport(std::function<void(Entity::UserReports::UserReport)> onCreated) = 0;
    // Uploads a report; progress runs from 0 to 1 while it goes, then done tells whether the service took it.
    virtual void SendUserReport(const Entity::UserReports::UserReport& report, std::function<void(double)> onProgress,
                                std::function<void(bool)> onDone) = 0;
    // Tells the service the app is running; the answer is ignored.
    virtual void Ping() = 0;
    virtual void SetSelfReporting(bool isSelfReporting) = 0;
    virtual void SetSendEventsToAnalytics(bool sendEventsToAnalytics) = 0;
    // One step: measures the frame, delivers created reports and reports upload progress.
    virtual void Update() = 0;
};

}  // namespace Korvane::Interactor::Tracking
