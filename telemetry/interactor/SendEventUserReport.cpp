/*
 * Creates a user report, completes it with version and description, and submits it, one at a time.
 * Send asks the client for screenshots and a report; its callback stores the report and calls
 * SubmitUserReport, which sends it and then clears it.
 */
#include "telemetry/interactor/SendEventUserReport.h"

#include "engine/core/Resolver.h"
#include "engine/core/TaggedLog.h"
#include "server/gateway/IUserGateway.h"
#include "telemetry/delivery/AppVersion.h"
#include "telemetry/interactor/IUserReportClient.h"
#include "telemetry/interactor/UserReportSignature.h"

namespace Korvane::Interactor {
namespace {
constexpr Engine::TaggedLog ClassLog{"SendEventUserReport"};
}  // namespace

void SendEventUserReport::Inject(Engine::Resolver& resolve) {
    Setup(resolve.TryGet<Tracking::IUserReportClient>(), resolve.TryGet<Gateway::IUserGateway>());
}

void SendEventUserReport::Setup(Tracking::IUserReportClient* c, const Gateway::IUserGateway* user) {
    client = c;
    userGateway = user;
}

void SendEventUserReport::Send(const std::string& description) {
    // One flag covers creation and the other submission, so a call made during either phase is
    // dropped, not queued.
    if (isSending || isSubmitting || !client) return;
    isSending = true;
    client->TakeScreenshot(2048, 2048);
    client->TakeScreenshot(512, 512);
    client->CreateUserReport(life.Guard([this, description](Entity::UserReports::UserReport report) {
        const std::string platform = report.GetMetadata("Platform").value_or("Unknown");
        const std::string version = report.GetMetadata("Version").value_or("0.0");
        // Missing metadata falls back to fixed texts, so a report with neither value gets
        // "Unknown.0.0".
        report.AddDimension("Platform.Version", platform + "." + version);
        currentUserReport = std::move(report);
        // Creation is over; SubmitUserReport sets its own flag at once, so the two phases follow
        // without a gap.
        isSending = false;
        SubmitUserReport(description);
    }));
}

void SendEventUserReport::SubmitUserReport(const std::string& description) {
    if (isSubmitting || !currentUserReport || !client) return;
    isSubmitting = true;
    // Without a user gateway the build counts as 0: "Crash" gets the summary "Crash - 0", or
    // "Crash - 120" with build 120.
    const int build = userGateway ? userGateway->ApplicationBuildVersion() : 0;
    currentUserReport->summary = description + " - " + std::to_string(build);
    currentUserReport->AddField("Description", description + Tracking::UserReportSignature::Text(userGateway) + " v" +
                                                   AppVersion::Text());
    ClassLog.Info(description);
    client->SendUserReport(*currentUserReport, nullptr, life.Guard([this](bool) {
        // The outcome is not looked at: the report is dropped either way, and the next Send can
        // start.
        currentUserReport.reset();
        isSubmitting = false;
    }));
}

}  // namespace Korvane::Interactor
