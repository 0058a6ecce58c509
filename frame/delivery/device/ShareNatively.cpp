/*
 * Sends a prepared message to the native share sheet, or starts the friend-code share and reports
 * it as a UI event. Each of the four collaborators is optional: the step that needs a missing one
 * is skipped, and the rest still runs.
 */
#include "frame/delivery/device/ShareNatively.h"

#include "engine/core/Resolver.h"
#include "engine/core/TaggedLog.h"
#include "frame/entity/CopyTags.h"
#include "frame/gateway/INativeShareSheet.h"
#include "frame/interactor/IShareFriendCode.h"
#include "telemetry/interactor/IReportEvent.h"

namespace Korvane::Delivery {

namespace {
constexpr Engine::TaggedLog ClassLog{"ShareNatively"};
}  // namespace

void ShareNatively::Inject(Engine::Resolver& resolve) {
    Inject(resolve.TryGet<Entity::CopyTags>(), resolve.TryGet<Interactor::Tracking::IReportEvent>(),
           resolve.TryGet<Interactor::IShareFriendCode>(), resolve.TryGet<Gateway::INativeShareSheet>());
}

void ShareNatively::Inject(Entity::CopyTags* tags, Interactor::Tracking::IReportEvent* report,
                           Interactor::IShareFriendCode* friendCode, Gateway::INativeShareSheet* sheet) {
    copyTags = tags;
    reportEvent = report;
    shareFriendCode = friendCode;
    shareSheet = sheet;
}

void ShareNatively::Share() {
    // Without copy tags the raw topic and message are shared, tags unfilled.
    const std::string subject = copyTags ? copyTags->ExchangeTags(shareMessageTopic) : shareMessageTopic;
    const std::string text = copyTags ? copyTags->ExchangeTags(shareMessage) : shareMessage;
    ClassLog.Info("Sharing...");
    if (shareSheet) shareSheet->Share(subject, text);
}

void ShareNatively::ShareFriendCode(bool isFromPopup) {
    if (shareFriendCode) shareFriendCode->Share();
    if (reportEvent) {
        // The prefix tells the popup's button ("GLP-") from the other one ("GL-"). The event is
        // reported even when no friend-code share is available.
        reportEvent->Report(isFromPopup ? "GLP-ShareReferral" : "GL-ShareReferral",
                            Entity::Telemetry::TelemetryEventType::Ui);
    }
}

}  // namespace Korvane::Delivery
