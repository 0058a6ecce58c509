/*
 * Declares asynchronous writes of single profile values, each reporting its outcome through
 * callbacks instead of a return value. The error text is optional, so a handler must test it
 * before reading it.
 */
#pragma once
#include <functional>
#include <optional>
#include <string>

namespace Korvane::Gateway {

// The profile writes of the settings, customise and registration screens.
class IAccountSettingsGateway {
public:
    using OnError = std::function<void(const std::optional<std::string>&)>;
    virtual ~IAccountSettingsGateway() = default;

    virtual void AddFriendCode(const std::string& otherDisplayName, std::function<void()> onSuccess, OnError onError) = 0;
    virtual void SetMarketingMessagesConsent(bool consent, std::function<void()> onSuccess, OnError onError) = 0;
    virtual void SetHandType(int handType, std::function<void()> onSuccess, OnError onError) = 0;
    // Both addresses have the same type, so swapped arguments still compile; the current one comes
    // first.
    virtual void ChangeEmail(const std::string& currentEmail, const std::string& newEmail,
                             std::function<void()> onSuccess, OnError onError) = 0;
    // The three texts are told apart by position only: old, new, then the repeated new password.
    virtual void ChangePassword(const std::string& oldPassword, const std::string& newPassword,
                                const std::string& confirmPassword, std::function<void()> onSuccess,
                                OnError onError) = 0;
    virtual void ChangeDisplayName(const std::string& displayName, std::function<void()> onSuccess,
                                   OnError onError) = 0;
};

}  // namespace Korvane::Gateway
