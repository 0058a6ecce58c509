/*
 * Builds service, hub and identity addresses by replacing placeholders in the settings' templates,
 * then edits their queries. Each address is computed anew from the current settings, so a changed
 * domain shows in the next call. Setup must come first, because the template methods dereference
 * the settings pointer. The two query helpers are static and work on any address text, going
 * through UrlText to split, parse and rewrite it.
 */
#include "server/gateway/ServiceAddresses.h"

#include <stdexcept>

#include "server/gateway/UrlText.h"
#include "server/interactor/ApplicationSettings.h"

namespace Korvane::Gateway {
namespace {

// The searched text must not be empty: an empty one matches at every position and the loop would
// not end.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        // Continues behind the inserted text, so a replacement that contains the placeholder is
        // not expanded again. Replacing "{D}" by "xy" in "a{D}b" matches at 1, gives "axyb" and
        // goes on at 3.
        pos += to.size();
    }
    return text;
}

}  // namespace

std::string ServiceAddresses::Service(std::string_view microService, std::string_view path) const {
    if (microService.empty()) throw std::invalid_argument("MicroService is empty");
    std::string uri = ReplaceAll(settings->EndPointsUrl().Api, "{DOMAIN}", settings->GetCurrentDomain());
    uri = ReplaceAll(std::move(uri), "{SERVICE-NAME}", microService);
    uri += path;
    // Checked after all parts are joined, so a template without an http(s) scheme or host is
    // caught here, before a request is made.
    if (!UrlText::IsAbsoluteHttp(uri)) throw std::invalid_argument("Invalid URI: the service address is not absolute");
    return uri;
}

std::string ServiceAddresses::Api(std::string_view path) const {
    // Unlike Service, a "{SERVICE-NAME}" in the template would stay as it is, and the result is
    // not checked for being absolute.
    return WithCurrentDomain(settings->EndPointsUrl().Api) + std::string(path);
}

std::string ServiceAddresses::Hub(std::string_view microServiceName, std::string_view hubName,
                                  std::string_view tenantId, const QueryParameters& parameters) const {
    if (microServiceName.empty()) throw std::invalid_argument("MicroService is empty");
    std::string uri = ReplaceAll(settings->EndPointsUrl().Hub, "{DOMAIN}", settings->GetCurrentDomain());
    uri = ReplaceAll(std::move(uri), "{SERVICE-NAME}", microServiceName);
    uri = ReplaceAll(std::move(uri), "{HUB-NAME}", hubName);
    // The tenant comes from a contest the server sent: encoded so that it stays one part of the address.
    uri = ReplaceAll(std::move(uri), "{TENANT-ID}", UrlText::PathSegment(tenantId));
    return AddParametersToQuery(uri, parameters);
}

std::string ServiceAddresses::IdentityServer() const { return WithCurrentDomain(settings->EndPointsUrl().IdentityServer); }

std::string ServiceAddresses::WithCurrentDomain(std::string_view url) const {
    return ReplaceAll(std::string(url), "{DOMAIN}", settings->GetCurrentDomain());
}

std::string ServiceAddresses::AddParametersToQuery(std::string_view uri, const QueryParameters& parameters) {
    std::string out(uri);
    // Each step works on the previous result, so when a name occurs twice in the parameters, the
    // later value wins.
    for (const auto& [name, value] : parameters) out = AddQuery(out, name, value);
    return out;
}

std::string ServiceAddresses::AddQuery(std::string_view uri, std::string_view name, std::string_view value) {
    auto parts = UrlText::Split(uri);
    auto query = UrlText::ParseQuery(parts.query);
    // Names are compared decoded and with letter case. Parts without a name have no first value
    // and are kept.
    std::erase_if(query, [&](const auto& entry) { return entry.first && *entry.first == name; });
    // The new value goes to the end: setting a to 9 in "p?a=1&b=2&a=3#f" gives "p?b=2&a=9#f".
    query.push_back({std::string(name), {std::string(value)}});
    std::string written = UrlText::WriteQuery(query);
    std::string out = parts.base;
    if (!written.empty()) out += "?" + written;
    return out + parts.fragment;
}

}  // namespace Korvane::Gateway
