/*
 * Keeps one process-wide domain that the getter, the setter and the endpoint share, so a new
 * domain shows in the next endpoint built.
 */
#include "telemetry/entity/TelemetryHost.h"

namespace Korvane::Entity::Telemetry {
namespace {
// Built on first use, so it is ready even when called during static initialisation elsewhere.
std::string& Domain() {
    static std::string domain(TelemetryHost::DefaultDomain);
    return domain;
}
}  // namespace

const std::string& TelemetryHost::TelemetryDomain() { return Domain(); }
void TelemetryHost::SetTelemetryDomain(std::string domain) { Domain() = std::move(domain); }
std::string TelemetryHost::TelemetryEndpoint() { return "https://" + Domain() + "/v2/track"; }

}  // namespace Korvane::Entity::Telemetry
