#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {
class IPreferences;
}

namespace Korvane::Gateway {

// The player's tokens in the stored preferences. Values are credentials: the log says what was set, never the
// value. Times are whole UTC seconds since 1970 on the main loop's clock.
class TokenStore {
public:
    static constexpr const char* AccessTokenKey = "AccessToken";
    static constexpr const char* AccessTokenExpireTimeKey = "AccessTokenExpireTime";
    static constexpr const char* RefreshTokenKey = "RefreshToken";

    void Setup(Engine::IPreferences& preferences) { this->preferences = &preferences; }

    std::string AccessToken() const;
    std::string RefreshToken() const;
    int64_t AccessTokenExpireEpoch() const;
    void SetAccessToken(std::string_view token);
    void SaveRefreshToken(std::string_view refreshToken);
    void SetAccessTokenExpireEpoch(int64_t epochSeconds);
    // Expiry = now + the given seconds, saturating instead of wrapping.
    void SetAccessTokenExpireTime(int64_t responseExpiresIn);
    bool IsAccessTokenStillValid() const;

private:
    static int64_t NowEpochSeconds();

    Engine::IPreferences* preferences = nullptr;
};

}  // namespace Korvane::Gateway
