#pragma once
#include <functional>
#include <optional>
#include <string>

namespace Korvane::Gateway {

// The install-attribution library: started from a configuration, it tracks events by token and takes the
// device's push token (uninstall tracking). Its callbacks report what it did.
class IInstallAttribution {
public:
    // One callback's data; a member that is not set stays empty.
    struct Outcome {
        std::optional<std::string> Message, Timestamp, Adid, EventToken, CallbackId, JsonResponse;
        bool WillRetry = false;
    };
    struct Configuration {
        std::string appToken;
        std::string environment = "production";
        std::string logLevel = "verbose";
        std::function<void(const std::string&)> logDelegate;
        std::function<void(const Outcome&)> eventSuccess, eventFailure, sessionSuccess, sessionFailure;
        std::function<void(const std::optional<std::string>&)> deferredDeeplink;
        std::function<void(const std::vector<std::pair<std::string, std::string>>&)> attributionChanged;
    };

    virtual ~IInstallAttribution() = default;
    // The configuration must outlive the library's use of it, or be stopped with Stop.
    virtual void Start(const Configuration* configuration) = 0;
    virtual void Stop() = 0;
    virtual void TrackEvent(const std::string& eventToken) = 0;
    virtual void SetDeviceToken(const std::string& pushToken) = 0;
};

}  // namespace Korvane::Gateway
