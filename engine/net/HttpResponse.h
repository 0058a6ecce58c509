#pragma once
#include <string>

#include "engine/net/HttpHeaders.h"

namespace Engine {

// A server's answer: present exactly when the request Finished.
struct HttpResponse {
    int statusCode = 0;
    std::string reason;       // the status line's reason phrase ("Not Found"); the standard phrase over HTTP/2
    std::string httpVersion;  // "1.1", "2"
    HttpHeaders headers;
    std::string body;         // binary-safe

    bool IsSuccess() const { return statusCode >= 200 && statusCode < 300; }
};

}  // namespace Engine
