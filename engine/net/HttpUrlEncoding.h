#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/HttpRequest.h"

namespace Engine {

// application/x-www-form-urlencoded as browsers write it: letters, digits and "*-._" stay, a blank becomes
// "+", every other byte is %XX (upper-case hex). Used for form bodies and form-style query values.
class HttpUrlEncoding {
public:
    static std::string Encode(std::string_view text);
    // A URI component: only the unreserved characters "A-Za-z0-9-._~" stay, every other byte is %XX
    // (a blank too), so the value is safe in a path segment or a query of any kind.
    static std::string EncodeComponent(std::string_view text);
    // "+" reads as a blank, %XX as its byte; a malformed escape stays as it is.
    static std::string Decode(std::string_view text);
    // name=value pairs joined by "&", in order.
    static std::string FormBody(const std::vector<HttpFormField>& fields);
};

}  // namespace Engine
