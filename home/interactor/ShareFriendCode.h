#pragma once
#include <cstdint>
#include <string>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Resolver.h"
#include "engine/core/Subject.h"
#include "frame/interactor/IShareFriendCode.h"

namespace Korvane::Gateway {
class INativeShareSheet;
class IUserGateway;
}  // namespace Korvane::Gateway
namespace Korvane::Interactor::Tracking {
class IReportEvent;
}

namespace Korvane::Interactor {

// Opens the share sheet with the fixed invitation and the download page's address; the text carries no copy
// tags.
class ShareFriendCode final : public IShareFriendCode, public Engine::Initializable, public Engine::Disposable {
public:
    static constexpr const char* InvitationText =
        "Hey! Come play Rock Paper Scissors against me for the chance to win amazing prizes - it\u2019s fun and free.";

    void Inject(Engine::Resolver& resolve);
    void Setup(Gateway::INativeShareSheet* sheet, std::string downloadPage);
    void Initialize() override {}
    void Dispose() override { disposables.Dispose(); }

    const Engine::Observable<uint32_t>& OnShared() const { return shared; }
    void Share() override;
    std::string Invitation() const { return std::string(InvitationText) + " " + downloadPage; }

private:
    Gateway::INativeShareSheet* shareSheet = nullptr;
    // Not used by sharing; held as the other use cases hold them.
    Gateway::IUserGateway* userGateway = nullptr;
    Tracking::IReportEvent* reportEvent = nullptr;
    std::string downloadPage;
    Engine::Subject<uint32_t> shared;
    Engine::CompositeDisposable disposables;
};

}  // namespace Korvane::Interactor
