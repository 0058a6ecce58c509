#pragma once
#include <functional>
#include <memory>

#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"
#include "engine/tween/PunchTween.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTween.h"

namespace Engine {

class RectTransform;
class Transform;

// Making tweens. The shortcuts on transforms and layout rectangles are linked to the transform's life (they
// die with it and never touch it afterwards) and targeted at it (KillTweensOf stops them). A tween made
// with To is linked to nothing: link it to whatever its setter touches.
class Tweens {
public:
    // Ties a tween to the object it animates: it ends with the object's life and has the object as target.
    template <class P, class C>
    static P Linked(P tween, C& on) {
        tween->SetLink(on.Life()).SetTarget(static_cast<const void*>(&on));
        return tween;
    }

    template <class T>
    static std::shared_ptr<ValueTween<T>> To(std::function<T()> getter, std::function<void(const T&)> setter, T end,
                                             double duration) {
        auto t = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, duration);
        Register(t);
        return t;
    }
    static std::shared_ptr<Sequence> NewSequence();
    static TweenPtr DelayedCall(double delay, std::function<void()> fn);
    static std::shared_ptr<PunchTween> Punch(std::function<Vector3()> getter,
                                             std::function<void(const Vector3&)> setter, Vector3 punch,
                                             double duration, int vibrato = 10, float elasticity = 1);

    static std::shared_ptr<ValueTween<Vector3>> Move(Transform& t, Vector3 end, double duration);
    static std::shared_ptr<ValueTween<Vector3>> LocalMove(Transform& t, Vector3 end, double duration);
    static std::shared_ptr<ValueTween<float>> LocalMoveX(Transform& t, float end, double duration);
    static std::shared_ptr<ValueTween<float>> LocalMoveY(Transform& t, float end, double duration);
    static std::shared_ptr<ValueTween<Vector3>> Scale(Transform& t, Vector3 end, double duration);
    static std::shared_ptr<ValueTween<Vector3>> Scale(Transform& t, float end, double duration);
    // Degrees about the depth axis; relative turns (SetRelative) add to the current rotation.
    static std::shared_ptr<ValueTween<float>> LocalRotate(Transform& t, float degrees, double duration);
    static std::shared_ptr<PunchTween> PunchScale(Transform& t, Vector3 punch, double duration, int vibrato = 10,
                                                  float elasticity = 1);
    static std::shared_ptr<PunchTween> PunchPosition(Transform& t, Vector3 punch, double duration,
                                                     int vibrato = 10, float elasticity = 1);
    static std::shared_ptr<ValueTween<Vector2>> AnchorPos(RectTransform& r, Vector2 end, double duration);
    static std::shared_ptr<ValueTween<float>> AnchorPosX(RectTransform& r, float end, double duration);
    static std::shared_ptr<ValueTween<float>> AnchorPosY(RectTransform& r, float end, double duration);
    static std::shared_ptr<ValueTween<Vector2>> SizeDelta(RectTransform& r, Vector2 end, double duration);

    static void KillAll(bool complete = false);
    static int KillTweensOf(const void* target, bool complete = false);
    static int Kill(std::string_view id, bool complete = false);
    static bool IsTweening(const void* target);

    // Adds a tween made elsewhere to the running ones.
    static void Register(const TweenPtr& tween);
};

}  // namespace Engine
