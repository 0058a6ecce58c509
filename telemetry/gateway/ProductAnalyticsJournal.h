#pragma once
#include <filesystem>

#include "engine/core/IClock.h"
#include "telemetry/gateway/IProductAnalytics.h"
#include "telemetry/gateway/JsonLinesJournal.h"

namespace Korvane::Gateway {

// The desktop stand-in for the product-analytics library: one JSON line per call in
// analytics/product-analytics.jsonl of the data folder: {"time", "operation", "event", "properties",
// "anonymousId"}. The anonymous id is random, renewed by Reset, and never derived from the device identifier;
// the project token is not written.
class ProductAnalyticsJournal final : public IProductAnalytics {
public:
    ProductAnalyticsJournal(std::filesystem::path dataFolder, const Engine::IClock& clock);

    void SetToken(const std::string& projectToken) override;
    void Track(const std::optional<std::string>& eventName) override;
    void Track(const std::optional<std::string>& eventName, const std::vector<Property>& properties) override;
    void Alias(const std::optional<std::string>& alias) override;
    void Identify(const std::optional<std::string>& userId) override;
    void Reset() override;

    const std::string& AnonymousId() const { return anonymousId; }
    const std::filesystem::path& File() const { return journal.File(); }

private:
    void Write(const char* operation, const std::optional<std::string>& event, const std::vector<Property>* properties);

    JsonLinesJournal journal;
    const Engine::IClock& clock;
    std::string anonymousId;
    bool hasToken = false;
};

}  // namespace Korvane::Gateway
