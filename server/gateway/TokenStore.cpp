/*
 * Keeps the access token, its expiry and the refresh token in preferences, and decides whether the
 * access token can still be used. Nothing is cached here: each getter reads the preferences, and
 * each setter writes one key and saves at once. Setup must supply the preferences before any of
 * these calls.
 */
#include "server/gateway/TokenStore.h"

#include <chrono>
#include <limits>

#include "engine/core/MainLoop.h"
#include "engine/core/TaggedLog.h"
#include "engine/prefs/IPreferences.h"

namespace Korvane::Gateway {

namespace {

constexpr Engine::TaggedLog ClassLog{"TokenStore"};

}  // namespace

std::string TokenStore::AccessToken() const { return preferences->GetString(AccessTokenKey, ""); }
std::string TokenStore::RefreshToken() const { return preferences->GetString(RefreshTokenKey, ""); }
int64_t TokenStore::AccessTokenExpireEpoch() const { return preferences->GetInt(AccessTokenExpireTimeKey, 0); }

// Leaves the stored expiry alone. Until a new expiry is set as well, IsAccessTokenStillValid
// judges the new token by the old time.
void TokenStore::SetAccessToken(std::string_view token) {
    preferences->SetString(AccessTokenKey, token);
    preferences->Save();
    ClassLog.Info(token.empty() ? "AccessToken set (empty)" : "AccessToken set");
}

void TokenStore::SaveRefreshToken(std::string_view refreshToken) {
    preferences->SetString(RefreshTokenKey, refreshToken);
    preferences->Save();
    ClassLog.Info(refreshToken.empty() ? "RefreshToken saved (empty)" : "RefreshToken saved");
}

void TokenStore::SetAccessTokenExpireEpoch(int64_t epochSeconds) {
    preferences->SetInt(AccessTokenExpireTimeKey, epochSeconds);
    preferences->Save();
    ClassLog.Info("AccessTokenExpireTime set to " + std::to_string(epochSeconds));
}

void TokenStore::SetAccessTokenExpireTime(int64_t responseExpiresIn) {
    // Kept in 64 bits so that expiries after 2038 stay valid; a huge lifetime saturates instead of wrapping.
    int64_t now = NowEpochSeconds();
    // The limit is compared by subtraction because the sum itself could overflow. With now 1000
    // and a lifetime of 3600 the expiry is 4600; a lifetime of zero or less gives an expiry that
    // has already passed.
    int64_t expiry = responseExpiresIn > 0 && now > std::numeric_limits<int64_t>::max() - responseExpiresIn
                         ? std::numeric_limits<int64_t>::max()
                         : now + responseExpiresIn;
    SetAccessTokenExpireEpoch(expiry);
}

bool TokenStore::IsAccessTokenStillValid() const {
    if (AccessToken().empty()) return false;
    int64_t expiry = AccessTokenExpireEpoch();
    // Zero is what the getter returns when no expiry was stored, so a token without one counts as
    // expired.
    if (expiry < 1) return false;
    // The expiry second itself is already too late: with expiry 4600, 4599 is valid and 4600 is
    // not.
    return NowEpochSeconds() < expiry;
}

int64_t TokenStore::NowEpochSeconds() {
    auto* loop = Engine::MainLoop::CurrentOrNull();
    // Without a main loop on hand the system clock steps in, so the tokens can be checked outside
    // the loop too.
    auto now = loop ? loop->Clock().UtcNow() : std::chrono::system_clock::now();
    return std::chrono::floor<std::chrono::seconds>(now.time_since_epoch()).count();
}

}  // namespace Korvane::Gateway
