#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "server/entity/AccountRecords.h"

namespace Engine {
class Texture;
}

namespace Korvane::Gateway {

// The player's account, bound to the device: the device identifier is the user name of the sign-in and no
// password is sent. Failure callbacks take a text, none when there was no answer.
class IAccountGateway {
public:
    using OnError = std::function<void(const std::optional<std::string>&)>;

    virtual ~IAccountGateway() = default;

    virtual bool IsSignedIn() const = 0;
    virtual void AutoLoginSucceeded() = 0;
    // The password, default avatar, avatar picture and friend code are not sent.
    virtual void Register(const std::string& deviceId, const std::string& password, const std::string& displayName,
                          bool marketingMessages, int defaultAvatarId, std::shared_ptr<const Engine::Texture> avatar,
                          const std::string& friendCode, int handType, std::function<void()> onSuccess,
                          OnError onError) = 0;
    virtual void Login(const std::string& deviceId, const std::string& password, std::function<void()> onSuccess,
                       OnError onError) = 0;
    virtual void Logout(std::function<void()> onSuccess) = 0;
    virtual void DeleteUser(std::function<void()> onSuccess, OnError onError) = 0;
    virtual void CheckIfUniqueUsername(const std::string& username,
                                       std::function<void(const Entity::ValidateDisplayNameResponse&)> onSuccess,
                                       OnError onError) = 0;
    // A refresh token is stored.
    virtual bool CanAutoLogin() const = 0;
    virtual void CheckIfAccountExists(const std::string& email, std::function<void(bool)> onSuccess,
                                      OnError onError) = 0;
    virtual void SendForgotPasswordLink(const std::string& email, std::function<void()> onSuccess,
                                        OnError onError) = 0;
};

}  // namespace Korvane::Gateway
