/*
 * Collects recent events, frame-time measures and screenshots in bounded queues and turns them,
 * with the device's metadata, into reports that are uploaded as JSON. CreateUserReport only queues
 * a callback; Update, meant to run once per frame, closes measures, passes on upload progress and
 * then builds the waiting reports. SendUserReport scrubs a copy of a finished report and posts it,
 * while the uploads list keeps running requests for progress and for cancelling in the destructor.
 * Device data is read lazily, by Update before the first report or by the first call to Scrub.
 */
#include "telemetry/gateway/UserReportClient.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Base64.h"
#include "engine/core/IClock.h"
#include "engine/core/IsoDateTime.h"
#include "engine/core/MainLoop.h"
#include "engine/core/TaggedLog.h"
#include "engine/device/DeviceIdentifier.h"
#include "engine/media/ImageCodec.h"
#include "engine/media/Resampler.h"
#include "engine/net/HttpUrlEncoding.h"
#include "engine/net/IHttpClient.h"
#include "engine/window/IScreenCapture.h"
#include "telemetry/entity/BuildVersion.h"
#include "telemetry/entity/TelemetryText.h"
#include "telemetry/entity/UserReportCodec.h"
#include "telemetry/gateway/TelemetryGateway.h"

namespace Korvane::Gateway {
namespace {

constexpr Engine::TaggedLog ClassLog{"UserReports"};

using Entity::UserReports::UserReport;
using Entity::UserReports::UserReportNamedValue;
using Entity::UserReports::UserReportScreenshot;

std::vector<UserReportNamedValue> MetadataOf(const Telemetry::TelemetryGateway::DeviceData& device) {
    std::vector<UserReportNamedValue> out;
    const auto properties = Telemetry::TelemetryGateway::DeviceProperties(device);
    for (const auto& [name, value] : properties.Entries()) {
        // A property without a value stays in the list with an empty text, so its name still shows
        // in the report.
        out.push_back({name, value.value_or("")});
    }
    return out;
}

const char* LevelName(Interactor::Tracking::IUserReportEventLog::Level level) {
    switch (level) {
        case Interactor::Tracking::IUserReportEventLog::Level::Info: return "Info";
        case Interactor::Tracking::IUserReportEventLog::Level::Warning: return "Warning";
        case Interactor::Tracking::IUserReportEventLog::Level::Error: return "Error";
    }
    return "Info";
}

}  // namespace

UserReportClient::UserReportClient(Engine::IHttpClient& h, const Engine::IClock& c, Engine::IScreenCapture* s,
                                   const Engine::IInternetReachability* network)
    : UserReportClient(h, c, s, {}, {}) {
    reachability = network;
    // The delegated constructor marks the device as read because it takes the data as given.
    // Clearing the flag here makes ReadDevice do the real read later, with the reachability stored
    // above.
    deviceRead = false;
}

void UserReportClient::ReadDevice() {
    if (deviceRead) return;
    deviceRead = true;
    Entity::Telemetry::BuildVersion::RegisterResourcesIfMissing();
    auto device = Telemetry::TelemetryGateway::DeviceData::ReadFromDevice(reachability);
    deviceId = device.deviceId;
    auto metadata = MetadataOf(device);
    // Entries added before the first read stay, after the device's own.
    for (auto& entry : deviceMetadata) metadata.push_back(std::move(entry));
    deviceMetadata = std::move(metadata);
}

UserReportClient::UserReportClient(Engine::IHttpClient& h, const Engine::IClock& c, Engine::IScreenCapture* s,
                                   std::string id, std::vector<UserReportNamedValue> metadata)
    : http(h), clock(c), capture(s), deviceRead(true), deviceId(std::move(id)), deviceMetadata(std::move(metadata)) {}

UserReportClient::~UserReportClient() {
    // Ended before the cancelling below: the completion callback erases from uploads, the very
    // list this loop walks, so it must not run from inside Cancel.
    life.End();
    for (auto& upload : uploads) {
        if (upload->request && !upload->request->IsDone()) http.Cancel(upload->request->id);
    }
}

void UserReportClient::Configure(const Configuration& c) {
    // New limits apply at once and the oldest entries go first. A limit of 0 empties a queue here,
    // although LogEvent and TakeScreenshot later keep their newest entry regardless.
    configuration = c;
    // The address may have changed, so the next refused send or ping warns once more.
    addressWarned = false;
    while (events.size() > configuration.maximumEventCount) events.pop_front();
    while (measures.size() > configuration.maximumMeasureCount) measures.pop_front();
    while (screenshots.size() > configuration.maximumScreenshotCount) screenshots.pop_front();
}

std::optional<std::string> UserReportClient::ProjectUrl(const std::string& path) const {
    std::string base = configuration.serviceUrl;
    // The prefix must stand at position 0 in lower case; an empty or plain http address yields
    // nullopt, which the callers take as a reason not to send.
    if (base.rfind("https://", 0) != 0) return std::nullopt;
    while (!base.empty() && base.back() == '/') base.pop_back();
    // Trailing slashes are gone by now, so the join gives exactly one. The project identifier is
    // encoded to stay a single path segment even with a slash or space in it, while path is
    // appended as it is and must already be fit for a URL.
    return base + "/api/projects/" + Engine::HttpUrlEncoding::EncodeComponent(configuration.projectIdentifier) + "/" + path;
}

std::string UserReportClient::Scrub(const std::string& text) {
    ReadDevice();
    return Entity::Telemetry::TelemetryText::Scrub(text, deviceId);
}

// Takes the report by value, so the caller's own copy keeps its texts. Events and added metadata
// were scrubbed when stored, but summary, dimensions and fields may have been filled in by the
// caller since, which is why the pass is made at sending.
UserReport UserReportClient::Scrubbed(UserReport report) {
    report.summary = Scrub(report.summary);
    for (auto* list : {&report.dimensions, &report.fields, &report.deviceMetadata}) {
        for (auto& entry : *list) {
            entry.name = Scrub(entry.name);
            entry.value = Scrub(entry.value);
        }
    }
    for (auto& e : report.events) e.message = Scrub(e.message);
    return report;
}

void UserReportClient::TakeScreenshot(int maximumWidth, int maximumHeight) {
    if (!capture || maximumWidth <= 0 || maximumHeight <= 0) return;
    Engine::TexturePtr frame = capture->Capture();
    if (!frame || frame->Empty()) {
        ClassLog.Warning("The screen could not be captured");
        return;
    }
    // The tighter of the two limits wins and the 1.0 prevents enlarging. A 1920x1080 frame with
    // limits 960x960 gives min(1, 0.5, 0.89) = 0.5, hence 960x540.
    const double scale = std::min({1.0, double(maximumWidth) / frame->Width(), double(maximumHeight) / frame->Height()});
    if (scale < 1.0) {
        // Rounding can reach 0 for a very flat or narrow frame: 4000x2 at scale 0.1 gives a height
        // of 0.2, rounded to 0, and max lifts it to 1.
        const int w = std::max(1, int(std::lround(frame->Width() * scale)));
        const int h = std::max(1, int(std::lround(frame->Height() * scale)));
        frame = Engine::Resampler::Resize(*frame, w, h);
    }
    auto png = frame ? Engine::ImageCodec::EncodePng(*frame) : std::nullopt;
    if (!png) return;
    screenshots.push_back({frame->Width(), frame->Height(), Engine::Base64::Encode(*png)});
    while (screenshots.size() > std::max<size_t>(1, configuration.maximumScreenshotCount)) screenshots.pop_front();
}

void UserReportClient::CreateUserReport(std::function<void(UserReport)> onCreated) {
    toCreate.push_back(std::move(onCreated));
}

void UserReportClient::Update() {
    if (auto* loop = Engine::MainLoop::CurrentOrNull()) {
        const auto& time = loop->GetTime();
        const double frame = time.UnscaledDeltaTime();
        // A count of 0 marks the start of a new run. Minimum and maximum start from this frame's
        // time, since a start value of 0 would stay the minimum for good.
        if (measuredFrames == 0) {
            measureStartFrame = time.FrameCount();
            frameSum = 0;
            frameMin = frameMax = frame;
        }
        ++measuredFrames;
        frameSum += frame;
        frameMin = std::min(frameMin, frame);
        frameMax = std::max(frameMax, frame);
        // Compared with >= so that lowering framesPerMeasure in mid-run still ends the run; a
        // setting of 0 or less counts as 1. Three frames of 0.01, 0.02 and 0.03 s give an average
        // of 0.02, a minimum of 0.01 and a maximum of 0.03.
        if (measuredFrames >= std::max(1, configuration.framesPerMeasure)) {
            measures.push_back({measureStartFrame, time.FrameCount(), frameSum / measuredFrames, frameMin, frameMax});
            while (measures.size() > configuration.maximumMeasureCount) measures.pop_front();
            measuredFrames = 0;
        }
    }

    // Walks a copy because a progress callback may call SendUserReport, which adds to uploads and
    // could invalidate the iteration.
    for (auto& upload : std::vector<std::shared_ptr<Upload>>(uploads)) {
        if (!upload->request || !upload->onProgress) continue;
        const double progress = upload->request->UploadProgress();
        // lastProgress starts at -1, so a first reading of 0 is reported too; after that only
        // changes are passed on.
        if (progress != upload->lastProgress) {
            upload->lastProgress = progress;
            upload->onProgress(progress);
        }
    }

    if (toCreate.empty()) return;
    ReadDevice();
    // The queue is emptied before any callback runs, so a CreateUserReport made from a callback
    // waits for the next Update instead of altering the list being walked.
    auto waiting = std::move(toCreate);
    toCreate.clear();
    for (auto& onCreated : waiting) {
        UserReport report;
        report.projectIdentifier = configuration.projectIdentifier;
        report.createdAt = Engine::IsoDateTime::FormatUtc(
            std::chrono::time_point_cast<Engine::TimeSpan>(clock.UtcNow()));
        report.appVersion = [&] {
            for (const auto& entry : deviceMetadata) {
                if (entry.name == "Version") return entry.value;
            }
            return std::string();
        }();
        report.deviceMetadata = deviceMetadata;
        // Events and measures are copied and stay in their queues, so later reports carry them
        // again. Screenshots, by contrast, are used up by the first report built after they were
        // taken.
        report.events.assign(events.begin(), events.end());
        report.measures.assign(measures.begin(), measures.end());
        report.screenshots.assign(screenshots.begin(), screenshots.end());
        if (!screenshots.empty()) {
            // The smallest picture serves as the thumbnail.
            report.thumbnail = *std::min_element(screenshots.begin(), screenshots.end(),
                [](const UserReportScreenshot& a, const UserReportScreenshot& b) {
                    // Widened before multiplying, as an int product overflows for large pictures:
                    // 50000 x 50000 is 2.5 billion, above the 32-bit limit of about 2.1 billion.
                    return int64_t(a.width) * a.height < int64_t(b.width) * b.height;
                });
        }
        // Cleared before the callback, so that a screenshot taken inside it is kept for the next
        // report.
        screenshots.clear();
        if (onCreated) onCreated(std::move(report));
    }
}

void UserReportClient::SendUserReport(const UserReport& report, std::function<void(double)> onProgress,
                                      std::function<void(bool)> onDone) {
    auto url = ProjectUrl("reports");
    if (!url) {
        if (!addressWarned) ClassLog.Warning("The user-report address is not an https address; reports are not sent");
        addressWarned = true;
        auto loop = Engine::MainLoop::CurrentOrNull();
        if (loop && onDone) {
            // The refusal is reported in the next frame, not from within this call, so the caller
            // sees onDone arrive after SendUserReport has returned, as it does not have to expect
            // a nested call. It needs a current main loop to be delivered.
            loop->GetScheduler().NextFrame(life.Guard([onDone] { onDone(false); }));
        }
        return;
    }
    Engine::HttpRequest request;
    request.method = Engine::HttpMethod::Post;
    request.url = *url;
    request.headers.Set("Content-Type", "application/json");
    request.body = Entity::UserReports::UserReportCodec::Write(Scrubbed(report));
    request.timeoutSeconds = UploadTimeoutSeconds;
    auto upload = std::make_shared<Upload>();
    upload->onProgress = std::move(onProgress);
    // Listed before the request is started, so the completion callback can find and remove it.
    // Until SendWebRequest returns, upload->request is null, which Update and the destructor check
    // for.
    uploads.push_back(upload);
    // Held weakly by the callback, which leaves the uploads list as the lasting owner.
    std::weak_ptr<Upload> weak = upload;
    upload->request = http.SendWebRequest(std::move(request), life.Guard(
        [this, weak, onDone = std::move(onDone)](const Engine::HttpRequest& sent, const Engine::HttpResponse* response) {
            // The locked pointer keeps the upload alive past the erase below, as its onProgress
            // may still be needed.
            auto done = weak.lock();
            uploads.erase(std::remove(uploads.begin(), uploads.end(), done), uploads.end());
            const bool success = response && response->IsSuccess();
            // An upload can finish between two Updates with its last reading below 1, or with none
            // at all (-1). This closes the progress at 1 before onDone, but only on success.
            if (success && done && done->onProgress && done->lastProgress < 1) done->onProgress(1);
            if (!success) {
                ClassLog.Warning("The user report was not taken: " +
                                 (response ? "status " + std::to_string(response->statusCode)
                                           : std::string(Engine::HttpRequestStateName(sent.state))));
            }
            if (onDone) onDone(success);
        }));
}

void UserReportClient::Ping() {
    auto url = ProjectUrl("ping");
    if (!url) {
        if (!addressWarned) ClassLog.Warning("The user-report address is not an https address; reports are not sent");
        // Shared with SendUserReport, so the two together warn once per Configure.
        addressWarned = true;
        return;
    }
    Engine::HttpRequest request;
    request.method = Engine::HttpMethod::Post;
    request.url = *url;
    request.headers.Set("Content-Type", "application/json");
    request.body = "\"Ping\"";
    request.timeoutSeconds = UploadTimeoutSeconds;
    http.SendWebRequest(std::move(request), [](const Engine::HttpRequest&, const Engine::HttpResponse*) {});
}

void UserReportClient::LogEvent(Level level, const std::string& message) {
    // Scrubbed on storing, so Events() returns the masked text as well. The trim below keeps at
    // least the event just added, even with a limit of 0.
    events.push_back({LevelName(level), Scrub(message),
                      Engine::IsoDateTime::FormatUtc(std::chrono::time_point_cast<Engine::TimeSpan>(clock.UtcNow()))});
    while (events.size() > std::max<size_t>(1, configuration.maximumEventCount)) events.pop_front();
}

void UserReportClient::AddDeviceMetadata(const std::string& name, const std::string& value) {
    for (auto& entry : deviceMetadata) {
        if (entry.name == name) {
            entry.value = Scrub(value);
            return;
        }
    }
    deviceMetadata.push_back({name, Scrub(value)});
}

}  // namespace Korvane::Gateway
