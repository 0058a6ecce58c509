#pragma once
#include <filesystem>

#include "engine/core/IClock.h"
#include "telemetry/gateway/IInstallAttribution.h"
#include "telemetry/gateway/JsonLinesJournal.h"

namespace Korvane::Gateway {

// The desktop stand-in for the install-attribution library: one JSON line per call in
// analytics/attribution.jsonl of the data folder ({"time", "operation", "event"}); the device's push token is
// written only as its keyed hash. Started from a configuration, it answers the session success callback at
// start and the event success callback per token, or the event failure one ("WillRetry" false) when the file
// cannot be written.
class AttributionJournal final : public IInstallAttribution {
public:
    AttributionJournal(std::filesystem::path dataFolder, const Engine::IClock& clock);

    void Start(const Configuration* configuration) override;
    void Stop() override;
    void TrackEvent(const std::string& eventToken) override;
    void SetDeviceToken(const std::string& pushToken) override;

    const std::filesystem::path& File() const { return journal.File(); }

private:
    bool Write(const char* operation, const std::string& event);
    std::string Now() const;

    JsonLinesJournal journal;
    const Engine::IClock& clock;
    const Configuration* configuration = nullptr;
};

}  // namespace Korvane::Gateway
