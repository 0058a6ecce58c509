/*
 * Announces a share to OnShared listeners, then hands the invitation to the native share sheet
 * when one was found.
 */
#include "home/interactor/ShareFriendCode.h"

#include "engine/core/TaggedLog.h"
#include "frame/entity/CopyTags.h"
#include "frame/gateway/INativeShareSheet.h"
#include "server/gateway/IUserGateway.h"
#include "telemetry/interactor/IReportEvent.h"

namespace Korvane::Interactor {

namespace {
constexpr Engine::TaggedLog ClassLog{"ShareFriendCode"};
}

void ShareFriendCode::Inject(Engine::Resolver& resolve) {
    userGateway = resolve.TryGet<Gateway::IUserGateway>();
    reportEvent = resolve.TryGet<Tracking::IReportEvent>();
    const auto* tags = resolve.TryGet<Entity::CopyTags>();
    // Without registered CopyTags, the address comes from a default-constructed CopyTags.
    Setup(resolve.TryGet<Gateway::INativeShareSheet>(), tags ? tags->appLink : Entity::CopyTags().appLink);
}

void ShareFriendCode::Setup(Gateway::INativeShareSheet* sheet, std::string page) {
    shareSheet = sheet;
    downloadPage = std::move(page);
}

void ShareFriendCode::Share() {
    // Goes out before the sheet is checked, so listeners hear of the attempt even when no sheet is
    // present.
    shared.OnNext(0);
    ClassLog.Info("Sharing...");
    if (!shareSheet) {
        ClassLog.Warning("No share sheet is wired in");
        return;
    }
    shareSheet->Share("", Invitation());
}

}  // namespace Korvane::Interactor
