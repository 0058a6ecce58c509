/*
 * Turns tracking calls into telemetry items, removes sensitive text from them and posts each as
 * its own request. Setup fixes the key, endpoint, device tags and shared properties; until it has
 * run, and again after Dispose, items are dropped. A Track method builds an item and passes it to
 * SendTelemetry, where GeneratePayload scrubs a copy and wraps it in an envelope, and
 * TrySendRequest posts the result. The context is shared state: SetUserSession and
 * TrackCorrelation change it, and the envelopes made afterwards carry the new values.
 */
#include "telemetry/gateway/TelemetryGateway.h"

#include "engine/core/MainLoop.h"
#include "engine/core/TaggedLog.h"
#include "engine/device/DeviceIdentifier.h"
#include "engine/device/IInternetReachability.h"
#include "engine/device/SystemInfo.h"
#include "engine/json/Guid.h"
#include "engine/media/Resources.h"
#include "engine/scene/Screen.h"
#include "server/interactor/ApplicationSettings.h"
#include "telemetry/entity/BuildVersion.h"
#include "telemetry/entity/TelemetryDeviceId.h"
#include "telemetry/entity/TelemetryHost.h"
#include "telemetry/entity/TelemetryModel/ClientInfo.h"
#include "telemetry/entity/TelemetryModel/CorrelationTelemetry.h"
#include "telemetry/entity/TelemetryModel/EventTelemetry.h"
#include "telemetry/entity/TelemetryModel/ExceptionTelemetry.h"
#include "telemetry/entity/TelemetryModel/MetricTelemetry.h"
#include "telemetry/entity/TelemetryModel/PageViewTelemetry.h"
#include "telemetry/entity/TelemetryModel/RequestTelemetry.h"
#include "telemetry/entity/TelemetryModel/TraceTelemetry.h"
#include "telemetry/entity/TelemetryText.h"

namespace Korvane::Gateway::Telemetry {

namespace {

constexpr Engine::TaggedLog ClassLog{"Telemetry"};

using namespace Entity::TelemetryModel;
using Entity::Telemetry::TelemetryText;

std::string NetworkTypeName(const Engine::IInternetReachability* reachability) {
    // Without a reachability service the device is reported as not reachable, the same text as for
    // a real lack of network.
    if (!reachability) return "NotReachable";
    switch (reachability->Reachability()) {
        case Engine::NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
        case Engine::NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
        case Engine::NetworkReachability::NotReachable: break;
    }
    return "NotReachable";
}

std::string ResourceText(const char* name) {
    // A resource that is not there becomes the empty text, which BuildNumberText then turns into
    // "0".
    auto text = Engine::Resources::Shared().Load<std::string>(name);
    return text ? *text : std::string();
}

// The build number as a 32-bit integer, written back as decimal text; anything else is "0".
std::string BuildNumberText(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
    text = text.substr(start);
    try {
        // Receives how many characters stoll consumed, because stoll accepts a number followed by
        // other text.
        size_t used = 0;
        long long value = std::stoll(text, &used);
        // The whole text must be the number and fit 32 bits: "12a" uses 2 of 3 characters and
        // gives "0", as does 2147483648, while "007" is written back as "7".
        if (used != text.size() || value < INT32_MIN || value > INT32_MAX) return "0";
        return std::to_string(value);
    } catch (...) {
        // stoll throws on an empty or non-numeric text and on one too large for long long; these
        // end here.
        return "0";
    }
}

// "host:port" of an https address; none for any other address.
std::optional<std::string> HttpsAuthority(const std::string& url) {
    constexpr std::string_view scheme = "https://";
    // The comparison is case-sensitive, and the scheme with nothing after it is refused as well.
    if (url.size() <= scheme.size() || url.compare(0, scheme.size(), scheme) != 0) return std::nullopt;
    std::string rest = url.substr(scheme.size());
    // Cuts at the first path, query or fragment sign: host:8443/track?x=1 gives host:8443. Without
    // such a sign find_first_of returns npos and the whole rest is kept.
    std::string authority = rest.substr(0, rest.find_first_of("/?#"));
    // An @ would mean user information in front of the host, so such an address is refused.
    if (authority.empty() || authority.find('@') != std::string::npos) return std::nullopt;
    return authority;
}

}  // namespace

TelemetryGateway::DeviceData TelemetryGateway::DeviceData::ReadFromDevice(
    const Engine::IInternetReachability* reachability) {
    const auto& info = Engine::SystemInfo::Current();
    DeviceData d;
    d.deviceId = Engine::DeviceIdentifier::ForThisInstall();
    d.deviceModel = info.deviceModel;
    d.operatingSystemFamily = info.operatingSystemFamily;
    d.operatingSystem = info.operatingSystem;
    d.deviceType = info.deviceType;
    // Read once here, so the reported network type stays that of set-up even if the connection
    // changes later.
    d.networkType = NetworkTypeName(reachability);
    d.buildNumber = BuildNumberText(ResourceText("BuildNumber"));
    d.version = ResourceText("AppVersion");
    d.screenWidth = Engine::Screen::Width();
    d.screenHeight = Engine::Screen::Height();
    d.language = info.systemLanguage;
    d.platform = info.platform;
    d.graphics = info.graphicsDeviceName;
    d.engineVersion = info.engineVersion;
    return d;
}

// Only the HTTP client is required from the resolver; the other services are looked up with TryGet
// and may stay null.
void TelemetryGateway::Inject(Engine::Resolver& resolve) {
    applicationSettings = resolve.TryGet<Interactor::ApplicationSettings>();
    http = &resolve.Get<Engine::IHttpClient>();
    reachability = resolve.TryGet<Engine::IInternetReachability>();
    clock = resolve.TryGet<Engine::IClock>();
    if (!clock) {
        // The main loop's clock stands in when none is registered. OnInjected dereferences the
        // pointer, so one of the two sources must have supplied a clock.
        if (auto* loop = Engine::MainLoop::CurrentOrNull()) clock = &loop->Clock();
    }
}

void TelemetryGateway::OnInjected() {
    // Comes before ReadFromDevice, which loads the build number and version from resources.
    Entity::Telemetry::BuildVersion::RegisterResourcesIfMissing();
    // Static because Setup keeps the address of the settings it is given; a local object would
    // leave that pointer dangling.
    static const Interactor::ApplicationSettings noSettings;
    Setup(applicationSettings ? *applicationSettings : noSettings, *http, *clock, DeviceData::ReadFromDevice(reachability));
}

// Compares by number and returns the first match.
std::string TelemetryGateway::InstrumentationKeyFor(const Interactor::ApplicationSettings& settings, int serverType) {
    for (const auto& [type, key] : settings.telemetryInstrumentationKeys) {
        if (static_cast<int>(type) == serverType) return key;
    }
    return {};
}

TextMap TelemetryGateway::DeviceProperties(const DeviceData& device) {
    TextMap properties;
    properties.Set("DeviceId", Entity::Telemetry::TelemetryDeviceId::Hash(device.deviceId));
    properties.Set("DeviceModel", device.deviceModel);
    properties.Set("OperatingSystem", device.operatingSystemFamily);
    properties.Set("NetworkType", device.networkType);
    properties.Set("BuildNumber", device.buildNumber);
    properties.Set("Version", device.version);
    // Width and height are joined by a comma, so 1080 by 2400 becomes "1080,2400".
    properties.Set("ScreenResolution", std::to_string(device.screenWidth) + "," + std::to_string(device.screenHeight));
    properties.Set("Language", device.language);
    properties.Set("Platform", device.platform);
    // This is the full system text, whereas "OperatingSystem" above holds the family; the version
    // below is derived from the full text.
    properties.Set("OS", device.operatingSystem);
    properties.Set("OSVersion", ClientInfo::GetOSVersion(device.operatingSystem));
    properties.Set("DeviceVersion", ClientInfo::GetDeviceVersion(device.deviceModel));
    properties.Set("Graphics", device.graphics);
    properties.Set("EngineVersion", device.engineVersion);
    return properties;
}

// Starts from a fresh context and property map, so a session or an additional property set earlier
// is lost. SetUserSession and RegisterAdditionalContextProperty therefore belong after this call.
void TelemetryGateway::Setup(const Interactor::ApplicationSettings& settings, Engine::IHttpClient& client,
                             const Engine::IClock& c, DeviceData device) {
    applicationSettings = &settings;
    http = &client;
    clock = &c;
    // Must be stored before the scrubbing below, because Scrub passes this raw identifier to
    // TelemetryText.
    deviceId = device.deviceId;
    context = Context{};
    contextProperties = TextMap{};
    // Chosen once for the connection type in force now; a later change of server needs another
    // Setup to take effect.
    instrumentationKey = InstrumentationKeyFor(settings, static_cast<int>(settings.CurrentConnectionType()));

    // Cleared first, so that a repeated set-up with a refused address does not go on sending to
    // the old one.
    endpoint.clear();
    if (auto authority = HttpsAuthority(settings.telemetryTrackUrl)) {
        endpoint = settings.telemetryTrackUrl;
        Entity::Telemetry::TelemetryHost::SetTelemetryDomain(*authority);
    } else {
        ClassLog.Warning("The telemetry address is not an https address; telemetry is not sent");
    }

    std::string hashedId = Entity::Telemetry::TelemetryDeviceId::Hash(device.deviceId);
    context.Device.Id = hashedId;
    context.Device.Model = device.deviceModel;
    context.Device.OemName = ClientInfo::GetDeviceManufacturer(device.deviceModel);
    context.Device.OperatingSystem = device.operatingSystemFamily;
    context.Device.Type = device.deviceType;

    contextProperties = DeviceProperties(device);
    // Scrubbed once here, as DeviceProperties returns the raw texts and ContextProperties shows
    // this map to callers.
    for (auto& [key, value] : contextProperties.Entries()) value = Scrub(value);
    // Set last: GeneratePayload refuses items until the key, endpoint and context are all in
    // place.
    ready = true;
}

void TelemetryGateway::Dispose() {
    // Ends the guard around pending replies; clearing ready then makes later Track calls produce
    // no payload.
    life.End();
    ready = false;
}

std::optional<std::string> TelemetryGateway::Scrub(const std::optional<std::string>& text) const {
    // None stays none and a present text stays present, which lets TrackCorrelation dereference
    // the result.
    if (!text) return std::nullopt;
    return TelemetryText::Scrub(*text, deviceId);
}

std::optional<std::string> TelemetryGateway::Prefixed(const std::optional<std::string>& name) const {
    // The result always holds a value: a missing name gives the prefix alone.
    return std::string(Prefix) + name.value_or("");
}

// Covers what the item types share: name, id and properties. Texts that belong to one type, such
// as a URL or a metric key, have to be scrubbed by the code that handles that type.
void TelemetryGateway::ScrubItem(BaseTelemetry& item) const {
    item.Name = Scrub(item.Name);
    item.Id = Scrub(item.Id);
    // A new map is built because the keys are scrubbed too and cannot simply be overwritten in
    // place.
    TextMap scrubbed;
    for (const auto& [key, value] : item.Properties.Entries()) scrubbed.Set(TelemetryText::Scrub(key, deviceId), Scrub(value));
    item.Properties = std::move(scrubbed);
}

void TelemetryGateway::TrackPageView(const std::optional<std::string>& pageName) {
    PageViewTelemetry item(Prefixed(pageName));
    // Links the page view to the operation that the latest TrackCorrelation put into the context.
    item.Id = context.Operation.Id;
    item.Properties = contextProperties;
    SendTelemetry(item);
}

void TelemetryGateway::TrackPageView(const std::optional<std::string>& pageName,
                                     const std::optional<std::string>& pageType) {
    PageViewTelemetry item(Prefixed(pageName));
    item.Id = context.Operation.Id;
    item.Properties = contextProperties;
    item.Properties.Set("type", pageType);
    SendTelemetry(item);
}

void TelemetryGateway::TrackEvent(const std::optional<std::string>& name, const std::optional<std::string>& targetName,
                                  const std::optional<std::string>& targetValue, std::function<void(bool)> callback) {
    EventTelemetry item(Prefixed(name), std::string("123"));
    item.Properties = contextProperties;
    if (targetName) item.Properties.Set(*targetName, targetValue);  // no name: no property
    SendTelemetry(item, std::move(callback));
}

void TelemetryGateway::TrackEvent(const std::optional<std::string>& name, const std::optional<std::string>& targetName,
                                  const std::optional<std::string>& metricKey, double metricValue) {
    EventTelemetry item(Prefixed(name), std::string("123"));
    item.Properties = contextProperties;
    // The metric key is scrubbed here because ScrubItem does not touch the metrics.
    if (metricKey) item.Metrics.Set(TelemetryText::Scrub(*metricKey, deviceId), metricValue);
    item.Properties.Set("Target", targetName);
    SendTelemetry(item);
}

void TelemetryGateway::TrackCorrelation(const std::optional<std::string>& eventName,
                                        const std::optional<std::string>& correlationId,
                                        const std::optional<std::string>& parentId,
                                        const std::optional<std::string>& timing,
                                        const std::optional<std::string>& deviceTime,
                                        const std::optional<std::string>& data, Entity::TimeSpan duration,
                                        Entity::DateTime time) {
    // Scrubbed before the cuts, so that a cut can never leave part of a secret behind its mask.
    std::string name = TelemetryText::LastCharacters(*Scrub(Prefixed(eventName)), MaxCorrelationNameCharacters);
    // The limits apply to the scrubbed text, and for the name the prefix counts towards them.
    // Missing data stays missing instead of becoming an empty text.
    std::optional<std::string> cutData;
    if (data) cutData = TelemetryText::LastCharacters(*Scrub(data), MaxCorrelationDataCharacters);
    CorrelationTelemetry item(name, parentId, duration, time);
    item.Properties = contextProperties;
    // Changes the shared context before sending, so this envelope already carries the new
    // operation, and later items keep it until the next correlation.
    context.Operation.ParentId = Scrub(parentId);
    context.Operation.Id = Scrub(correlationId);
    item.Properties.Set("timing", timing);
    item.Properties.Set("deviceTime", deviceTime);
    item.Properties.Set("data", cutData);
    SendTelemetry(item);
}

void TelemetryGateway::TrackMetric(const std::optional<std::string>& name, const std::optional<std::string>& targetName,
                                   double value) {
    MetricTelemetry item(Prefixed(name));
    item.Value = value;
    item.Properties = contextProperties;
    item.Properties.Set("Target", targetName);
    SendTelemetry(item);
}

void TelemetryGateway::TrackException(const std::string& exceptionMessage, const std::string& stackTrace,
                                      const std::string& type) {
    // Message and type name are scrubbed here since ScrubItem does not know them; the stack trace
    // goes in raw below and is scrubbed with the properties.
    ExceptionTelemetry item(Scrub(exceptionMessage));
    item.TypeName = Scrub(type);
    item.Properties = contextProperties;
    item.Properties.Set("Trace", stackTrace);
    item.Properties.Set("ExceptionSource", std::string("[Mobile]"));
    SendTelemetry(item);
}

void TelemetryGateway::TrackRequest(const std::string& requestUrl, const std::optional<std::string>& responseCode,
                                    Entity::LocalDateTime startTime, Entity::TimeSpan duration, bool success) {
    RequestTelemetry item(Scrub(Prefixed(requestUrl)), startTime, duration, Scrub(responseCode), success);
    item.Properties = contextProperties;
    SendTelemetry(item);
}

void TelemetryGateway::TrackTrace(const TraceTelemetry& trace) {
    // The caller's trace is const, so the prefix is put on a copy.
    TraceTelemetry item = trace;
    item.Name = Prefixed(trace.Name);
    SendTelemetry(item);
}

void TelemetryGateway::SetUserSession(const std::optional<std::string>& userId,
                                      const std::optional<std::string>& sessionId) {
    context.User.Id = Scrub(userId);
    // A null or empty session id starts a new random session on each such call, so repeating the
    // call without an id changes the session.
    if (!sessionId || sessionId->empty()) {
        context.Session.Id = Engine::Guid::NewGuid().ToHexString();
    } else {
        context.Session.Id = Scrub(sessionId);
    }
}

void TelemetryGateway::RegisterAdditionalContextProperty(const std::string& propertyName, const std::string& value) {
    // Track methods copy this map when they build an item, so the property shows up only on items
    // built afterwards.
    contextProperties.Set(propertyName, Scrub(value));
}

void TelemetryGateway::SendTelemetry(const BaseTelemetry& item, std::function<void(bool)> callback) {
    auto payload = GeneratePayload(item);
    if (!payload) return;
    TrySendRequest(std::move(*payload), std::move(callback));
}

std::optional<std::string> TelemetryGateway::GeneratePayload(const BaseTelemetry& item) {
    // An empty endpoint means Setup refused the address, so no envelope is built at all.
    if (!ready || endpoint.empty()) return std::nullopt;
    // Without a key the first item still goes on to the envelope, and the flag stops the ones
    // after it.
    if (instrumentationKey.empty()) {
        // The envelope says why once; every later item of this gateway is dropped quietly.
        if (keyErrorLogged) return std::nullopt;
        keyErrorLogged = true;
    }
    // Every text of the item, scrubbed: a copy, so that the caller's item keeps what it was given.
    std::unique_ptr<IEnvelope> envelope;
    // The concrete type is found first because copying through the base reference would slice off
    // the type's own fields. A new item type needs its own branch here, with its extra texts
    // scrubbed.
    if (const auto* e = dynamic_cast<const EventTelemetry*>(&item)) {
        EventTelemetry copy = *e;
        ScrubItem(copy);
        envelope = copy.ToEnvelope(*clock);
    } else if (const auto* x = dynamic_cast<const ExceptionTelemetry*>(&item)) {
        ExceptionTelemetry copy = *x;
        ScrubItem(copy);
        envelope = copy.ToEnvelope(*clock);
    } else if (const auto* c = dynamic_cast<const CorrelationTelemetry*>(&item)) {
        CorrelationTelemetry copy = *c;
        ScrubItem(copy);
        envelope = copy.ToEnvelope(*clock);
    } else if (const auto* p = dynamic_cast<const PageViewTelemetry*>(&item)) {
        PageViewTelemetry copy = *p;
        ScrubItem(copy);
        copy.Id = Scrub(copy.Id);
        copy.Url = Scrub(copy.Url);
        envelope = copy.ToEnvelope(*clock);
    } else if (const auto* m = dynamic_cast<const MetricTelemetry*>(&item)) {
        MetricTelemetry copy = *m;
        ScrubItem(copy);
        envelope = copy.ToEnvelope(*clock);
    } else if (const auto* r = dynamic_cast<const RequestTelemetry*>(&item)) {
        RequestTelemetry copy = *r;
        ScrubItem(copy);
        copy.Url = Scrub(copy.Url);
        envelope = copy.ToEnvelope(*clock);
    } else if (const auto* t = dynamic_cast<const TraceTelemetry*>(&item)) {
        TraceTelemetry copy = *t;
        ScrubItem(copy);
        copy.Message = Scrub(copy.Message);
        envelope = copy.ToEnvelope(*clock);
    }
    // Reached without an envelope when the item matched none of the types above; nothing is sent
    // for it.
    if (!envelope) return std::nullopt;
    // The tags are taken from the context at this moment, not from when the item was built, and
    // must be set before the payload is written.
    envelope->SetContext(instrumentationKey, context.GetTags());
    return envelope->ToPayload();
}

void TelemetryGateway::TrySendRequest(std::string payload, std::function<void(bool)> callback) {
    Engine::HttpRequest request;
    request.method = Engine::HttpMethod::Post;
    request.url = endpoint;
    request.headers.Set("Content-Type", "application/json");
    request.body = std::move(payload);  // already UTF-8
    // The lambda owns the callback and does not capture the gateway; the guard keeps a reply that
    // comes after Dispose from reaching the caller.
    http->Send(std::move(request), life.Guard([callback = std::move(callback)](const Engine::HttpRequest&,
                                                                               const Engine::HttpResponse* response) {
        if (!callback) return;
        // A missing response counts as failure, and so does a status of 300 or more: 200 gives
        // true, 404 gives false.
        callback(response != nullptr && response->statusCode < 300);
    }));
}

}  // namespace Korvane::Gateway::Telemetry
