#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// Masks credentials wherever an address, a header list or a log text is written: the value of an
// "Authorization" header and of an "access_token" query member (also "refresh_token", "client_secret",
// "password" and "id_token" members, which travel in token requests, and "accessToken" / "refreshToken" JSON
// members, which travel in hub negotiation replies).
class Redaction {
public:
    static constexpr std::string_view Mask = "***";

    static std::string MaskSecrets(std::string_view text);
    static std::string MaskAddress(std::string_view address);
    static std::vector<std::pair<std::string, std::string>> MaskHeaders(
        const std::vector<std::pair<std::string, std::string>>& headers);
    // A value shown in a log where only its presence matters: "" stays "", anything else becomes the mask.
    static std::string MaskValue(std::string_view value);
};

}  // namespace Engine
