/*
 * Holds the signed-in player's avatar picture in memory and fills it from a download or from an
 * upload. A read returns the held picture at once, or asks GetAvatar for the one at the user
 * record's address. An upload turns the picture into JPEG bytes and sends them in a multipart PUT.
 * Both success paths store the picture before they signal the change, so subscribers that read it
 * back get the new one.
 */
#include "server/gateway/AvatarServerGateway.h"

#include "engine/core/MainLoop.h"
#include "engine/core/TaggedLog.h"
#include "frame/entity/SpriteConfig.h"
#include "server/gateway/ApiCaller.h"
#include "server/gateway/IUserGateway.h"
#include "server/gateway/MicroService.h"
#include "server/gateway/RestRequest.h"
#include "server/gateway/UrlText.h"
#include "server/interactor/GetAvatar.h"

namespace Korvane::Gateway {

namespace {

constexpr Engine::TaggedLog ClassLog{"AvatarServerGateway"};

}  // namespace

void AvatarServerGateway::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<IUserGateway>(), resolve.Get<Interactor::GetAvatar>(), resolve.Get<Entity::SpriteConfig>(),
          resolve.Get<ApiCaller>());
}

void AvatarServerGateway::Setup(IUserGateway& user, Interactor::GetAvatar& avatars, const Entity::SpriteConfig& s,
                                ApiCaller& api) {
    userGateway = &user;
    getAvatar = &avatars;
    sprites = &s;
    apiCaller = &api;
}

void AvatarServerGateway::GetLocalUserAvatar(std::function<void(Engine::TexturePtr)> onSuccess,
                                             std::function<void(const std::optional<std::string>&)> onError) {
    // A held picture is answered inside this call, with no request and no change signal.
    if (localUserAvatar) {
        if (onSuccess) onSuccess(localUserAvatar);
        return;
    }
    const auto& user = userGateway->User();
    // Without a user record an empty address is passed on. Two calls made before the first picture
    // arrives each start their own fetch, because nothing is held yet. Only the success callback
    // is tied to life; onError is handed over as it is.
    getAvatar->Get(
        user ? user->AvatarUrl : std::string(),
        life.Guard([this, onSuccess](Engine::TexturePtr picture) {
            // Copied, not moved, because the same picture is still needed for onSuccess below.
            localUserAvatar = picture;
            onAvatarChanged.OnNext(Engine::Unit{});
            if (onSuccess) onSuccess(std::move(picture));
        }),
        std::move(onError));
}

void AvatarServerGateway::SetLocalUserAvatar(Engine::TexturePtr picture, std::function<void()> onSuccess,
                                             std::function<void(const std::optional<std::string>&)> onError) {
    Upload(std::move(picture), std::move(onSuccess), std::move(onError));
}

void AvatarServerGateway::Upload(Engine::TexturePtr picture, std::function<void()> onSuccess,
                                 std::function<void(const std::optional<std::string>&)> onError) {
    // A picture that cannot be turned into JPEG bytes ends here: no request is sent and the held
    // avatar stays as it was.
    auto jpeg = Entity::SpriteConfig::ResizeAvatar(picture);
    if (!jpeg) {
        ClassLog.Error("Error: the avatar picture could not be prepared for the upload");
        if (onError) onError(std::string("The avatar picture could not be prepared"));
        return;
    }
    const auto& user = userGateway->User();
    // The user id comes from the server: encoded, it stays one segment of the address.
    RestRequest(*apiCaller, Engine::HttpMethod::Put, MicroService::Identity,
                "User/register/" + UrlText::PathSegment(user ? user->UserId : "") + "/profile-image",
                RestRequest::Headers::BearerAndTenant)
        .Part({"file", "av.jpg", "image/jpg", std::string(jpeg->begin(), jpeg->end())})
        .AsWebRequest()
        .SendRaw(life, [this, picture, onSuccess, onError](const Engine::HttpRequest& sent,
                                                            const Engine::HttpResponse* response) {
            // The code 0 in the log stands for no response.
            ClassLog.Info("request completed with code: " + std::to_string(response ? response->statusCode : 0));
            if (!response) {
                ClassLog.Error("Error: " + sent.error);
                // The request's own error text is passed on, so a lost connection arrives here as
                // a text and not as none.
                if (onError) onError(sent.error);
                return;
            }
            // Any answer counts: the servers keep the upload even when they answer with an error status.
            ClassLog.Info("Request Response: " + response->body);
            // Holds the picture the caller gave, not the resized JPEG that was sent. Until this
            // point readers still get the previous avatar.
            localUserAvatar = picture;
            onAvatarChanged.OnNext(Engine::Unit{});
            if (onSuccess) onSuccess();
        });
}

}  // namespace Korvane::Gateway
