#pragma once
#include <vector>

#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Image;
class RectTransform;
}  // namespace Engine

namespace Korvane::Delivery {

// Scales and fades a set of images one after another, `delayBetween` apart, each looping without end.
// Stop ends the loops where they stand and cancels the starts still pending, so nothing comes back.
class UIEmitter final : public Engine::Component {
public:
    bool autoPlay = false;
    std::vector<Engine::Image*> targets;
    Engine::Vector2 startScale{1, 1};
    Engine::Vector2 endScale{1, 1};
    float delayBetween = 0;
    float timeToFinish = 1;
    float startAlpha = 1;
    Engine::AnimationCurve alphaCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);

    void Prepare();
    void Play();
    void Stop();
    bool IsPlaying() const { return isPlaying; }
    size_t RunningSequences() const;

protected:
    void Start() override;
    void OnDestroy() override { Stop(); }

private:
    void StartTarget(size_t index);

    std::vector<Engine::RectTransform*> transforms;
    std::vector<Engine::TweenPtr> sequences;
    std::vector<Engine::Subscription> pendingStarts;
    bool isPlaying = false;
};

}  // namespace Korvane::Delivery
