/*
 * Builds one HTTP request step by step and sends it with a chosen degree of answer handling. The
 * constructors fix the method, address and header set, and the chained setters add to the request
 * and return the same object. Send, SendAnswered and SendWithRefusal each wrap their callbacks in
 * a completion, and they all end in SendRaw. SendRaw moves the request out, so an object is good
 * for one send.
 */
#include "server/gateway/RestRequest.h"

#include "engine/net/IHttpClient.h"
#include "server/interactor/ApplicationSettings.h"

namespace Korvane::Gateway {

RestRequest::RestRequest(ApiCaller& caller, Engine::HttpMethod method, std::string_view service,
                         std::string_view path, Headers headers, const QueryParameters& query)
    : RestRequest(caller, method, caller.GetUriByMicroServiceAndPath(service, path, query), headers) {}

RestRequest RestRequest::At(ApiCaller& caller, Engine::HttpMethod method, std::string url, Headers headers) {
    return RestRequest(caller, method, std::move(url), headers);
}

RestRequest::RestRequest(ApiCaller& caller, Engine::HttpMethod method, std::string url, Headers headers)
    : api(&caller) {
    request.method = method;
    request.url = std::move(url);
    auto& h = request.headers;
    // There is no default branch, so a set added to the enum without a case here would send no
    // headers of its own. Header can still change the result afterwards, because the set is
    // written at construction.
    switch (headers) {
        case Headers::Player:
            api->AddDefaultHeadersToRequest(request, false);
            break;
        case Headers::PlayerPublic:
            api->AddDefaultHeadersToRequest(request, true);
            break;
        case Headers::Public:
            api->AddDefaultHeadersToRequestUnauthorized(request);
            break;
        case Headers::Anonymous:
            h.Set("Content-Type", "application/json");
            h.Set("x-tenant-id", api->GetCurrentTenantId());
            // Static on ApiCaller, so the correlation ids depend on no state of this caller.
            ApiCaller::AddDefaultCorrelationId(request);
            break;
        case Headers::BearerAndTenant:
            h.Set("Authorization", api->BearerToken());
            h.Set("x-tenant-id", api->GetCurrentTenantId());
            break;
        case Headers::JsonAndTenant:
            h.Set("Content-Type", "application/json");
            h.Set("x-tenant-id", api->GetCurrentTenantId());
            break;
        case Headers::TenantTraced:
            h.Set("x-tenant-id", api->GetCurrentTenantId());
            ApiCaller::AddDefaultCorrelationId(request);
            break;
    }
}

RestRequest& RestRequest::Body(std::string text) {
    request.body = std::move(text);
    return *this;
}

RestRequest& RestRequest::Header(std::string_view name, std::string_view value) {
    request.headers.Set(name, value);
    return *this;
}

RestRequest& RestRequest::Field(std::string name, std::string value) {
    request.AddField(std::move(name), std::move(value));
    return *this;
}

// Adds the fields shared by the grants; a field that belongs to one grant is chained on after it,
// as RefreshGrant does with "refresh_token".
RestRequest& RestRequest::IdentityGrant(const Interactor::IdentityServerIds& ids, std::string_view grantType) {
    Field("client_id", ids.client_id);
    Field("client_secret", ids.client_secret);
    Field("scope", ids.scope);
    Field("response_type", "code id_token");
    return Field("grant_type", std::string(grantType));
}

RestRequest& RestRequest::Part(Engine::HttpMultipartPart part) {
    request.AddPart(std::move(part));
    return *this;
}

RestRequest& RestRequest::AsWebRequest() {
    webRequest = true;
    return *this;
}

RestRequest& RestRequest::FailWithReplyBody(bool replyBody) {
    failWithReplyBody = replyBody;
    return *this;
}

void RestRequest::Send(const Engine::Lifetime& owner, std::function<void(const Engine::HttpResponse&)> onResult,
                       ErrorCallback onError) {
    // The completion copies these two values instead of capturing this, because the RestRequest is
    // often a temporary that is gone before the answer comes. The ApiCaller itself is held by
    // plain pointer and has to outlive the request.
    ApiCaller* caller = api;
    const bool replyBody = failWithReplyBody;
    SendRaw(owner, [caller, replyBody, onResult = std::move(onResult), onError = std::move(onError)](
                                        const Engine::HttpRequest& sent, const Engine::HttpResponse* response) {
        if (!replyBody) {
            caller->CheckToken(sent, response, onResult, onError);
            return;
        }
        // CheckToken still decides whether the answer is refused; only the text changes. A refused
        // 422 with a body passes on that body, while a request without a response keeps the
        // classified text.
        caller->CheckToken(sent, response, onResult, [&](const std::optional<std::string>& text) {
            if (!onError) return;
            if (response) {
                onError(response->body);
            } else {
                onError(text);
            }
        });
    });
}

void RestRequest::SendAnswered(const Engine::Lifetime& owner,
                               std::function<void(const Engine::HttpResponse&)> onAnswer, ErrorCallback onError) {
    // Skips CheckToken, so an error status such as 500 also reaches onAnswer.
    SendRaw(owner, [onAnswer = std::move(onAnswer), onError = std::move(onError)](
                                        const Engine::HttpRequest&, const Engine::HttpResponse* response) {
        if (!response) {
            if (onError) onError(std::nullopt);
            return;
        }
        if (onAnswer) onAnswer(*response);
    });
}

void RestRequest::SendWithRefusal(const Engine::Lifetime& owner, std::function<void()> onSuccess,
                                  std::function<std::string(const Engine::HttpResponse&)> refusal,
                                  ErrorCallback onError) {
    SendAnswered(
        owner,
        [onSuccess = std::move(onSuccess), refusal = std::move(refusal), onError](const Engine::HttpResponse& answer) {
            // Redirect codes count as refusals too: 299 succeeds, 300 does not.
            if (answer.statusCode < 300) {
                if (onSuccess) onSuccess();
                return;
            }
            // Called without a test, unlike the other callbacks, so refusal must be set. It runs
            // even when there is no onError to receive its text.
            std::string text = refusal(answer);
            if (onError) onError(text);
        },
        onError);  // a copy: the handler above holds one too
}

void RestRequest::SendRaw(const Engine::Lifetime& owner, Completion onFinished) {
    // The owner's guard ties the completion to that owner's lifetime, not to this object's. The
    // inner test lets a caller pass an empty completion.
    auto guarded = owner.Guard([onFinished = std::move(onFinished)](const Engine::HttpRequest& sent,
                                                                    const Engine::HttpResponse* response) {
        if (onFinished) onFinished(sent, response);
    });
    // Both paths get the same guarded completion, so the choice changes how the request travels
    // but not how its answer is handled.
    if (webRequest) {
        api->Http().SendWebRequest(std::move(request), std::move(guarded));
    } else {
        api->Http().Send(std::move(request), std::move(guarded));
    }
}

}  // namespace Korvane::Gateway
