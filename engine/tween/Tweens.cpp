/*
 * Builds tweens from getter and setter pairs and hands them to the current manager. The shortcuts
 * all follow one path: To or Punch creates and registers the tween, then Linked ties it to the
 * transform. Their lambdas hold the transform by reference, so that link is what stops the tween
 * before the reference dangles. The kill and query functions forward to the current manager and do
 * nothing when there is none.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/TaggedLog.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {
constexpr Engine::TaggedLog ClassLog{"Tween"};
}  // namespace

void Tweens::Register(const TweenPtr& tween) {
    if (auto* manager = TweenManager::CurrentOrNull()) {
        manager->Add(tween);
    } else {
        // The caller still gets its tween object back, so chained setup calls work without a
        // manager; the tween just never advances.
        ClassLog.Error("no tween manager: the tween will not run");
    }
}

// Registered at once, so the manager's list keeps the sequence alive even if the caller drops the
// pointer.
std::shared_ptr<Sequence> Tweens::NewSequence() {
    auto s = std::make_shared<Sequence>();
    Register(s);
    return s;
}

// The wait is an interval at the head of a sequence, with the callback behind it. Nothing links it
// to an object: if the function touches one, link the returned tween to that object or kill it in
// time.
TweenPtr Tweens::DelayedCall(double delay, std::function<void()> fn) {
    auto s = NewSequence();
    s->AppendInterval(delay).AppendCallback(std::move(fn));
    return s;
}

// Like To, this links the tween to nothing; PunchScale and PunchPosition add the link themselves.
std::shared_ptr<PunchTween> Tweens::Punch(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter,
                                          Vector3 punch, double duration, int vibrato, float elasticity) {
    auto t = std::make_shared<PunchTween>(std::move(getter), std::move(setter), punch, duration, vibrato, elasticity);
    Register(t);
    return t;
}

// The getter runs when the tween starts, not here, so a delayed or sequenced move sets out from
// wherever the transform is by then.
std::shared_ptr<ValueTween<Vector3>> Tweens::Move(Transform& t, Vector3 end, double duration) {
    return Linked(To<Vector3>([&t] { return t.Position(); }, [&t](const Vector3& v) { t.SetPosition(v); }, end,
                              duration),
                  t);
}

std::shared_ptr<ValueTween<Vector3>> Tweens::LocalMove(Transform& t, Vector3 end, double duration) {
    return Linked(To<Vector3>([&t] { return t.LocalPosition(); }, [&t](const Vector3& v) { t.SetLocalPosition(v); },
                              end, duration),
                  t);
}

std::shared_ptr<ValueTween<float>> Tweens::LocalMoveX(Transform& t, float end, double duration) {
    return Linked(To<float>([&t] { return t.LocalPosition().x; },
                            [&t](const float& x) {
                                // Reads the position afresh at each step and replaces x alone, so
                                // a LocalMoveY or other change to y and z can run at the same time
                                // without being overwritten.
                                Vector3 p = t.LocalPosition();
                                t.SetLocalPosition({x, p.y, p.z});
                            },
                            end, duration),
                  t);
}

std::shared_ptr<ValueTween<float>> Tweens::LocalMoveY(Transform& t, float end, double duration) {
    return Linked(To<float>([&t] { return t.LocalPosition().y; },
                            [&t](const float& y) {
                                // The counterpart of LocalMoveX: x and z are taken from the
                                // current position at each step.
                                Vector3 p = t.LocalPosition();
                                t.SetLocalPosition({p.x, y, p.z});
                            },
                            end, duration),
                  t);
}

std::shared_ptr<ValueTween<Vector3>> Tweens::Scale(Transform& t, Vector3 end, double duration) {
    return Linked(To<Vector3>([&t] { return t.LocalScale(); }, [&t](const Vector3& v) { t.SetLocalScale(v); }, end,
                              duration),
                  t);
}

// Uniform scale: 2 becomes the end {2, 2, 2}.
std::shared_ptr<ValueTween<Vector3>> Tweens::Scale(Transform& t, float end, double duration) {
    return Scale(t, Vector3{end, end, end}, duration);
}

// Interpolates the plain number and does not look for the shorter way round. From 350 to an end of
// 10 the change is -340, so halfway the rotation is 180.
std::shared_ptr<ValueTween<float>> Tweens::LocalRotate(Transform& t, float degrees, double duration) {
    return Linked(To<float>([&t] { return t.LocalRotation(); }, [&t](const float& r) { t.SetLocalRotation(r); },
                            degrees, duration),
                  t);
}

std::shared_ptr<PunchTween> Tweens::PunchScale(Transform& t, Vector3 punch, double duration, int vibrato,
                                               float elasticity) {
    return Linked(Punch([&t] { return t.LocalScale(); }, [&t](const Vector3& v) { t.SetLocalScale(v); }, punch,
                        duration, vibrato, elasticity),
                  t);
}

// Writes the whole local position at each step, so it competes with a LocalMove on the same
// transform: whichever runs later in the frame wins.
std::shared_ptr<PunchTween> Tweens::PunchPosition(Transform& t, Vector3 punch, double duration, int vibrato,
                                                  float elasticity) {
    return Linked(Punch([&t] { return t.LocalPosition(); }, [&t](const Vector3& v) { t.SetLocalPosition(v); },
                        punch, duration, vibrato, elasticity),
                  t);
}

std::shared_ptr<ValueTween<Vector2>> Tweens::AnchorPos(RectTransform& r, Vector2 end, double duration) {
    return Linked(To<Vector2>([&r] { return r.AnchoredPosition(); },
                              [&r](const Vector2& v) { r.SetAnchoredPosition(v); }, end, duration),
                  r);
}

std::shared_ptr<ValueTween<float>> Tweens::AnchorPosX(RectTransform& r, float end, double duration) {
    // As in LocalMoveX, the other coordinate is read at each step, so AnchorPosX and AnchorPosY
    // can run together with different durations or eases.
    return Linked(To<float>([&r] { return r.AnchoredPosition().x; },
                            [&r](const float& x) { r.SetAnchoredPosition({x, r.AnchoredPosition().y}); }, end,
                            duration),
                  r);
}

std::shared_ptr<ValueTween<float>> Tweens::AnchorPosY(RectTransform& r, float end, double duration) {
    return Linked(To<float>([&r] { return r.AnchoredPosition().y; },
                            [&r](const float& y) { r.SetAnchoredPosition({r.AnchoredPosition().x, y}); }, end,
                            duration),
                  r);
}

std::shared_ptr<ValueTween<Vector2>> Tweens::SizeDelta(RectTransform& r, Vector2 end, double duration) {
    return Linked(To<Vector2>([&r] { return r.SizeDelta(); }, [&r](const Vector2& v) { r.SetSizeDelta(v); }, end,
                              duration),
                  r);
}

void Tweens::KillAll(bool complete) {
    if (auto* m = TweenManager::CurrentOrNull()) m->KillAll(complete);
}

// Matches by address: pass the transform or rectangle that was given to the shortcut. Returns how
// many tweens were killed.
int Tweens::KillTweensOf(const void* target, bool complete) {
    auto* m = TweenManager::CurrentOrNull();
    return m ? m->KillTarget(target, complete) : 0;
}

int Tweens::Kill(std::string_view id, bool complete) {
    auto* m = TweenManager::CurrentOrNull();
    return m ? m->KillId(id, complete) : 0;
}

bool Tweens::IsTweening(const void* target) {
    auto* m = TweenManager::CurrentOrNull();
    return m && m->IsTweening(target);
}

}  // namespace Engine
