/*
 * Answers a click on the button beside it with a sound, a scale punch and a colour flash. Start
 * picks the targets, records their resting scale and colour and subscribes to the click. OnClick
 * returns to those recorded values before a new effect and again at its end, so quick repeated
 * clicks do not add up. Without a button, Start logs a warning and the component stays idle.
 */
#include "frame/delivery/buttons/UIButtonUxFeedbackOnClick.h"

#include "engine/core/Resolver.h"
#include "engine/core/TaggedLog.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/PunchTween.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/ValueTween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "frame/entity/AudioConfig.h"
#include "frame/interactor/IPlayAudio.h"

namespace Korvane::Delivery {

namespace {
constexpr Engine::TaggedLog ClassLog{"UIButtonUxFeedbackOnClick"};
}  // namespace

void UIButtonUxFeedbackOnClick::Inject(Engine::Resolver& resolve) {
    Inject(resolve.TryGet<Entity::AudioConfig>(), resolve.TryGet<Interactor::IPlayAudio>());
}

// Either argument may be null; the click sound needs both.
void UIButtonUxFeedbackOnClick::Inject(const Entity::AudioConfig* config, Interactor::IPlayAudio* audio) {
    audioConfig = config;
    playAudio = audio;
}

void UIButtonUxFeedbackOnClick::Start() {
    b = GetComponent<Engine::Button>();
    if (b == nullptr) {
        ClassLog.Warning("No button found for Ux feedback in object: " + Object().Name());
        return;
    }
    subscription = b->OnClick().Subscribe(Life().Guard([this](const Engine::Unit&) { OnClick(); }));
    if (transformToScale == nullptr) transformToScale = &GetTransform();
    if (imageToColor == nullptr) imageToColor = GetComponent<Engine::Image>();
    // With no image assigned and none on the object, clicks skip the flash.
    useImageToColor = imageToColor != nullptr;
    // A scale set on the target after this point is replaced by the recorded one at the next
    // click.
    originalLocalScale = transformToScale->LocalScale();
    if (useImageToColor) originalColor = imageToColor->GetColor();
}

void UIButtonUxFeedbackOnClick::OnClick() {
    if (playAudio && audioConfig) playAudio->Play(audioConfig->clickSound, false);
    // Local copies for the tween callbacks, which may run after this component is gone.
    auto* t = transformToScale;
    auto* image = useImageToColor ? imageToColor : nullptr;
    const auto scale = originalLocalScale;
    const auto color = originalColor;
    // An earlier click's punch or flash may still run; each ends on the recorded values.
    t->SetLocalScale(scale);
    if (!ignoreScale) {
        // With the default factor -0.31 the punch is (0, -0.31, 0), so only the height is
        // squashed; with all axes it is -0.31 on each.
        const Engine::Vector3 punch = (useAllAxisScale ? Engine::Vector3(1, 1, 1) : Engine::Vector3(0, 1, 0)) * scaleFactor;
        auto tween = Engine::Tweens::PunchScale(*t, punch, PunchSeconds, 2, 1);
        // This tween has no link to a life, so it checks both targets itself; the image may sit on
        // another object than the scaled one.
        tween->OnComplete([t, image, scale, color, watch = t->Watch(), imageWatch = image ? image->Watch()
                                                                                             : Engine::Lifetime::Watcher()] {
            if (watch.Alive()) t->SetLocalScale(scale);
            if (image && imageWatch.Alive()) image->SetColor(color);
        });
    }
    if (image && !ignoreColor) {
        image->SetColor(color);
        const Engine::Color to = useDarkColor ? darkColor : Engine::Color::Magenta();
        // The getter and setter hold a raw image pointer, hence the link to the image's life.
        Engine::Tweens::To<Engine::Color>([image] { return image->GetColor(); },
                                          [image](const Engine::Color& c) { image->SetColor(c); }, to, FlashSeconds)
            ->SetLink(image->Life())
            .OnComplete([image, color] { image->SetColor(color); });
    }
}

}  // namespace Korvane::Delivery
