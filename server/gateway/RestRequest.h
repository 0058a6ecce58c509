#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Lifetime.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "server/gateway/ApiCaller.h"

namespace Korvane::Interactor {
struct IdentityServerIds;
}

namespace Korvane::Gateway {

// One REST call, written once for every gateway: the address of a service path, the header set, the body, the
// send, the owner's lifetime guard and the classification of the answer. A gateway method names only what its
// endpoint has of its own, e.g.
//
//   RestRequest(api, Engine::HttpMethod::Get, MicroService::Supporting, "clientinfo", RestRequest::Headers::TenantTraced)
//       .Read<Config>(life, ReadConfig, "unreadable", onSuccess, onError);
class RestRequest {
public:
    // The header sets the endpoints send, each in the order the servers have always received it.
    enum class Headers {
        Player,            // "Content-Type", "x-tenant-id" (current), "Authorization", correlation ids
        PlayerPublic,      // the same under the public tenant, whatever tenant is current
        Public,            // "Content-Type", "x-tenant-id" (public), correlation ids: before there is a player
        Anonymous,         // "Content-Type", "x-tenant-id" (current), correlation ids
        BearerAndTenant,   // "Authorization", "x-tenant-id" (current) only
        JsonAndTenant,     // "Content-Type", "x-tenant-id" (current) only
        TenantTraced,      // "x-tenant-id" (current), correlation ids
    };

    using Completion = std::function<void(const Engine::HttpRequest& sent, const Engine::HttpResponse* response)>;
    // Turns an accepted answer into its record; none when the answer cannot be used.
    template <class T>
    using Reader = std::function<std::optional<T>(const Engine::HttpResponse& answer)>;

    // A path of a REST service (see MicroService), the query parameters added in their order. A bad service or
    // address template throws as ApiCaller::GetUriByMicroServiceAndPath does.
    RestRequest(ApiCaller& api, Engine::HttpMethod method, std::string_view service, std::string_view path,
                Headers headers, const QueryParameters& query = {});
    // A whole address, for the identity server's own endpoints.
    static RestRequest At(ApiCaller& api, Engine::HttpMethod method, std::string url, Headers headers);

    RestRequest& Body(std::string text);
    // Replaces a header of the set in its place (appends one the set lacks): a request under a tenant other
    // than the set's, or a set with one header more.
    RestRequest& Header(std::string_view name, std::string_view value);
    RestRequest& Field(std::string name, std::string value);
    // The identity server's grant fields: client id, client secret, scope, response type, then the grant type.
    RestRequest& IdentityGrant(const Interactor::IdentityServerIds& ids, std::string_view grantType);
    RestRequest& Part(Engine::HttpMultipartPart part);
    // Sent as a plain web request, outside the client's hook and timeouts (uploads).
    RestRequest& AsWebRequest();
    // A refused answer hands the caller the reply's body in place of the classified text (the 401 still
    // reboots).
    RestRequest& FailWithReplyBody(bool replyBody = true);

    // Classified by ApiCaller::CheckToken; an accepted answer goes through the reader to onSuccess, one the reader
    // cannot use gives onError(unreadable).
    template <class T>
    void Read(const Engine::Lifetime& owner, Reader<T> read, std::string unreadable,
              std::function<void(const T&)> onSuccess, ErrorCallback onError) {
        Send(
            owner,
            [read = std::move(read), unreadable = std::move(unreadable), onSuccess = std::move(onSuccess),
             onError](const Engine::HttpResponse& answer) {
                auto value = read(answer);
                if (!value) {
                    if (onError) onError(unreadable);
                    return;
                }
                if (onSuccess) onSuccess(*value);
            },
            onError);
    }
    // Classified by ApiCaller::CheckToken; an accepted answer goes to onResult as it is.
    void Send(const Engine::Lifetime& owner, std::function<void(const Engine::HttpResponse&)> onResult,
              ErrorCallback onError);
    // The endpoint classifies its answers itself: no answer gives onError(none), every answer goes to onAnswer.
    void SendAnswered(const Engine::Lifetime& owner, std::function<void(const Engine::HttpResponse&)> onAnswer,
                      ErrorCallback onError);
    // The endpoint words its own refusals: no answer gives onError(none), below 300 onSuccess(), any other
    // answer onError(refusal(answer)).
    void SendWithRefusal(const Engine::Lifetime& owner, std::function<void()> onSuccess,
                         std::function<std::string(const Engine::HttpResponse&)> refusal, ErrorCallback onError);
    // Everything to the caller, the request's final state included.
    void SendRaw(const Engine::Lifetime& owner, Completion onFinished);

private:
    RestRequest(ApiCaller& api, Engine::HttpMethod method, std::string url, Headers headers);

    ApiCaller* api;
    Engine::HttpRequest request;
    bool webRequest = false;
    bool failWithReplyBody = false;
};

}  // namespace Korvane::Gateway
