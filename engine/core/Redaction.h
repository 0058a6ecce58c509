#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// Masks credentials wherever an address, a header list or a log text is written, in one pass over the text:
// - the value of an "Authorization" header or member, and whatever follows "Bearer" and its spaces;
// - the values of the members that carry secrets in token requests and replies, hub negotiations and
//   configuration answers ("access_token", "refresh_token", "id_token", "client_secret", "password",
//   "newPassword", "token", "accessToken", "refreshToken", "idToken", "clientSecret", "connectionToken"), as
//   query or form members (name=value), JSON members (a quoted value to its closing quote, escaped quotes
//   included) or "name: value" texts; only whole names count ("token_type" and "authorization_code" stay);
// - the "id" query member of an address, which is a hub connection's token;
// - the values of "Set-Cookie" and "x-api-key" headers;
// - every value registered with AddSecretValue (the device identifier, which is the sign-in credential),
//   wherever it appears.
class Redaction {
public:
    static constexpr std::string_view Mask = "***";
    // Values shorter than this are not registered: they would mask ordinary words.
    static constexpr size_t MinimumSecretValueLength = 8;

    static std::string MaskSecrets(std::string_view text);
    // The masked form of the text's first maxInputBytes bytes; a secret that starts inside them is masked whole.
    static std::string MaskSecrets(std::string_view text, size_t maxInputBytes);
    static std::string MaskAddress(std::string_view address);
    // Headers whose whole value is a credential: "Authorization", "Set-Cookie", "Cookie", "x-api-key".
    static bool IsSecretHeader(std::string_view name);
    static std::vector<std::pair<std::string, std::string>> MaskHeaders(
        const std::vector<std::pair<std::string, std::string>>& headers);
    // A value shown in a log where only its presence matters: "" stays "", anything else becomes the mask.
    static std::string MaskValue(std::string_view value);

    // A credential this process knows the exact value of: masked in every text from now on, without regard to
    // case. Safe to call from any thread.
    static void AddSecretValue(std::string_view value);
    static void RemoveSecretValue(std::string_view value);
};

}  // namespace Engine
