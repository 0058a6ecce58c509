#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Korvane::Interactor {
class ApplicationSettings;
}

namespace Korvane::Gateway {

// Query parameters in the order they are added.
using QueryParameters = std::vector<std::pair<std::string, std::string>>;

// The server addresses, filled in from the settings' endpoint templates and the current domain.
class ServiceAddresses {
public:
    void Setup(const Interactor::ApplicationSettings& settings) { this->settings = &settings; }

    // An empty service name throws std::invalid_argument("MicroService is empty"); settings without a domain for
    // the current server type throw std::logic_error("<type> has no setup!").
    std::string Service(std::string_view microService, std::string_view path) const;
    // The Api template with only the domain filled in, then the path.
    std::string Api(std::string_view path) const;
    // The Hub template; the tenant is encoded so that it stays one part of the address.
    std::string Hub(std::string_view microServiceName, std::string_view hubName, std::string_view tenantId,
                    const QueryParameters& parameters) const;
    std::string IdentityServer() const;
    std::string WithCurrentDomain(std::string_view url) const;

    static std::string AddParametersToQuery(std::string_view uri, const QueryParameters& parameters);
    // Sets one query parameter, replacing earlier values of that name; written in form style.
    static std::string AddQuery(std::string_view uri, std::string_view name, std::string_view value);

private:
    const Interactor::ApplicationSettings* settings = nullptr;
};

}  // namespace Korvane::Gateway
