#pragma once
#include "engine/core/Subject.h"
#include "engine/core/Subscription.h"
#include "engine/media/Texture.h"
#include "engine/scene/Component.h"

namespace Engine {
class RawImage;
}
namespace Korvane::Interactor {
class AppWakeUp;
}
namespace Korvane::Interactor::Tracking {
class IReportEvent;
}
namespace Korvane::Delivery {
class MobileUtilities;
}

// Takes or chooses a photo through the photo picker and hands it on at most 300 x 300 pixels: a picture that
// is at most 300 high and no wider than high (but more than half as wide) stays as it is; any other becomes a
// 300 x 300 picture covering the square, cut equally on both sides of its longer side.
class CameraPictureTaker final : public Engine::Component {
public:
    static constexpr int MaxSide = 300;
    static constexpr double StartSeconds = 0.25;
    static constexpr double WakeUpPauseSeconds = 5;

    // Editor fields.
    Engine::RawImage* target = nullptr;  // may be left unset
    // The photo picker; none: the one the scene holds.
    Korvane::Delivery::MobileUtilities* photoPicker = nullptr;

    // The finished pictures; the customise page listens while it exists.
    Engine::Subject<Engine::TexturePtr> NewTexture;

    void Inject(Engine::Resolver& resolve) override;
    void Setup(Korvane::Interactor::AppWakeUp* wakeUp, Korvane::Interactor::Tracking::IReportEvent* report);
    void TakeOrChoosePhoto();
    void ReceiveTexture(Engine::TexturePtr texture);
    // The picture to keep for a received one (the same one, or a new 300 x 300 one); none for an empty picture.
    static Engine::TexturePtr Fit(const Engine::TexturePtr& texture);

private:
    Korvane::Interactor::AppWakeUp* appWakeUp = nullptr;
    Korvane::Interactor::Tracking::IReportEvent* reportEvent = nullptr;
    Engine::Subscription timerForWaitButtonAnimationFinishStream;
};
