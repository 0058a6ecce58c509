#pragma once
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace Korvane::Gateway {

// The argument of the bridge message "OnResponse": the finished request and its response (none when there was
// no answer). Valid only while the message is delivered.
struct HttpBridgeMessage {
    const Engine::HttpRequest* Request = nullptr;
    const Engine::HttpResponse* Response = nullptr;
};

}  // namespace Korvane::Gateway
