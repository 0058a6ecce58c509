/*
 * Plain value records for account, sign-in and battle data, without behaviour of their own.
 * Numbers and flags start at zero or false, so a member that is not filled reads as not approved
 * or none available.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace Korvane::Entity {

// The answer of the display-name check.
struct ValidateDisplayNameResponse {
    bool Valid = false;
};

// Records of the account services that the client declares for their replies.
struct AccountResponse {
    std::string Id;
    std::string DisplayName;
    std::string AvatarUrl;
    bool MarketingMessages = false;
    std::string Email;
    int32_t GoldenLivesAvailable = 0;
    std::string FriendReferralExpiresOn;
    std::string HandType;
};

struct AccountDetails {
    bool NewAccount = false;
    bool ProfileSetupComplete = false;
    std::string AccessToken;
    int64_t ExpiresIn = 0;
    std::string RefreshToken;
};

struct ConfirmResponse {
    bool Approved = false;
    // The type is qualified because the member has the same name and would otherwise change its
    // meaning within the struct.
    Entity::AccountDetails AccountDetails;
};

struct ExchangeResponse {
    std::string AccessToken;
    int64_t ExpiresIn = 0;
    std::string RefreshToken;
};

struct VerifyCodeResponse {
    bool ProfileSetupComplete = false;
};

struct JoinedUser {
    std::string currentBattleId;
    int32_t wins = 0;
    bool disconnected = false;
    int32_t survives = 0;
    bool usedExtraLife = false;
    int32_t lives = 0;
    // Empty means no status was given, which stays distinct from a status of 0.
    std::optional<int32_t> status;
};

}  // namespace Korvane::Entity
