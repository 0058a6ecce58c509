#pragma once
#include <map>
#include <string>
#include <string_view>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Resolver.h"

namespace Korvane::Gateway {
class IPlayerNameSource;
}

namespace Korvane::Entity {

// Fills the tags of share texts: "<key=username>" with the signed-in player's display name and
// "<key=applink>" with the download page's address. A tag it does not know stays visible as
// "[unknown tag: <key=...>]". Keys compare exactly (case and spaces count).
class CopyTags final : public Engine::Initializable, public Engine::Disposable {
public:
    // The download page (a deployment value).
    std::string appLink = "https://korvane.app/download";

    void Inject(Engine::Resolver& resolve);
    void Inject(const Gateway::IPlayerNameSource* playerName);
    void Initialize() override {}
    void Dispose() override { subscriptions.Dispose(); }

    std::string ExchangeTags(std::string_view input);

private:
    void RebuildTags();

    const Gateway::IPlayerNameSource* playerName = nullptr;
    std::map<std::string, std::string, std::less<>> tagDict;
    Engine::CompositeDisposable subscriptions;
};

}  // namespace Korvane::Entity
