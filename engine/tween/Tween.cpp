/*
 * Runs a tween's life from a single clock. SetTime does the main work: it waits out the delay,
 * calls Startup once, works out the round and the progress in it, closes rounds that were skipped,
 * and passes the eased progress to the subclass through Apply. Finish marks completion and,
 * outside a sequence, leads to Die, which is final. Complete and Kill reuse these steps. User
 * callbacks can kill the tween at almost any point, which is why the killed flag is tested again
 * after they run.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/core/CallbackGuard.h"
#include "engine/tween/TweenManager.h"

namespace Engine {
namespace {
constexpr double Epsilon = 1e-6;

void Call(const std::function<void()>& fn, const char* where) {
    if (fn) RunGuarded(where, fn);
}
}  // namespace

Tween::Tween(double d) : duration(d < 0 ? 0 : d) {}

Tween& Tween::SetEase(Ease value) {
    ease = value;
    // Eased prefers a curve over the enum, so an old curve has to go for the new ease to take
    // effect.
    curve.reset();
    return *this;
}

Tween& Tween::SetEase(Ease value, float amplitudeOrOvershoot, float period) {
    ease = value;
    curve.reset();
    // One number fills both fields because the Elastic formulas read only the amplitude and the
    // Back formulas only the overshoot.
    easeParameters.amplitude = amplitudeOrOvershoot;
    easeParameters.overshoot = amplitudeOrOvershoot;
    easeParameters.period = period;
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& value) {
    curve = std::make_shared<const AnimationCurve>(value);
    return *this;
}

Tween& Tween::SetDelay(double seconds) {
    delay = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    // Any negative count means endless and is stored as -1; 0 becomes one round, so loops is never
    // 0.
    loops = count < 0 ? -1 : (count == 0 ? 1 : count);
    loopType = type;
    return *this;
}

Tween& Tween::SetRelative(bool value) {
    relative = value;
    return *this;
}

Tween& Tween::SetLink(const Lifetime& owner) {
    link = owner.Watch();
    return *this;
}

Tween& Tween::SetLink(Lifetime::Watcher owner) {
    link = std::move(owner);
    return *this;
}

Tween& Tween::SetTarget(const void* value) {
    target = value;
    return *this;
}

Tween& Tween::SetId(std::string value) {
    id = std::move(value);
    return *this;
}

Tween& Tween::SetUnscaledTime(bool value) {
    unscaled = value;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
    onStart = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
    onStepComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
    onKill = std::move(fn);
    return *this;
}

double Tween::TotalDuration() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return delay + duration * loops;
}

float Tween::Eased(float progress) const {
    if (curve) return curve->Evaluate(progress);
    Ease e = ease == Ease::Unset ? TweenManager::DefaultEase() : ease;
    return EvaluateEase(e, progress, easeParameters);
}

bool Tween::SetTime(double t) {
    if (killed) return true;
    if (LinkDead()) {
        Die();
        return true;
    }
    if (completed) return true;
    auto self = shared_from_this();  // a callback may drop the last outside reference
    time = t < 0 ? 0 : t;
    // The tolerance lets a clock that rounding left just short of the delay start in this step
    // instead of the next.
    if (time + Epsilon < delay) return false;
    if (!started) {
        // Rewind leaves this flag set, so a tween replayed by a sequence keeps its first start
        // values and doesn't repeat OnStart.
        started = true;
        Startup();
        Call(onStart, "Tween.OnStart");
        if (killed) return true;
    }
    double p = time - delay;
    if (p < 0) p = 0;
    bool finished;
    int loop;
    float progress;
    if (duration <= 0) {
        // Without a duration, all finite rounds end in this one step; an endless tween stays at
        // progress 1 in round 0.
        finished = loops >= 0;
        loop = loops > 0 ? loops - 1 : 0;
        progress = 1;
    } else {
        double total = loops >= 0 ? duration * loops : std::numeric_limits<double>::infinity();
        finished = p >= total - Epsilon;
        if (finished) {
            loop = loops - 1;
            progress = 1;
        } else {
            // With a duration of 0.5 and p = 1.2, this is round 2 with 0.2 left over, so the
            // progress is 0.4. The tolerance can push the round up just before its boundary, which
            // is why a negative remainder is cut to 0.
            loop = static_cast<int>(std::floor((p + Epsilon) / duration));
            double local = p - loop * duration;
            if (local < 0) local = 0;
            progress = static_cast<float>(local / duration);
        }
    }
    // Rounds that ended since the last step.
    int ended = finished ? loops : loop;
    // The last round of a finished tween is left to the code below. If one big step covers three
    // rounds, rounds 0 and 1 are closed here and round 2 ends after the loop.
    while (completedLoops < ended - (finished ? 1 : 0)) {
        // Close the round that ended first, so what belongs to its end (a sequence's last callbacks) happens.
        bool backwards = loopType == LoopType::Yoyo && completedLoops % 2 == 1;
        Apply(Eased(backwards ? 0.0f : 1.0f), completedLoops);
        if (killed) return true;
        ++completedLoops;
        Call(onStepComplete, "Tween.OnStepComplete");
        if (killed) return true;
    }
    // Odd Yoyo rounds run the progress backwards before easing, so the way back retraces the same
    // curve.
    float shaped = (loopType == LoopType::Yoyo && loop % 2 == 1) ? 1 - progress : progress;
    Apply(Eased(shaped), loop);
    Call(onUpdate, "Tween.OnUpdate");
    if (killed) return true;
    if (finished) {
        completedLoops = loops;
        Call(onStepComplete, "Tween.OnStepComplete");
        if (killed) return true;
        Finish();
        return true;
    }
    return false;
}

void Tween::Finish() {
    // Set before the callback, so calling Complete from inside OnComplete returns at once.
    completed = true;
    Call(onComplete, "Tween.OnComplete");
    // Inside a sequence a tween stays, so the sequence can play it again on its next round.
    if (!parent) Die();
}

void Tween::Die() {
    if (killed) return;
    killed = true;
    // Only the death of a linked owner suppresses OnKill; a normal completion outside a sequence
    // still reports it.
    bool silent = LinkDead();
    auto fn = std::move(onKill);
    onStart = onUpdate = onStepComplete = onComplete = nullptr;
    if (!silent) Call(fn, "Tween.OnKill");
}

void Tween::Kill(bool complete) {
    if (killed) return;
    if (complete) {
        Complete();
        // Inside a sequence, Finish leaves the tween alive for another round, so killing it needs
        // this extra step.
        if (parent) Die();
        return;
    }
    Die();
}

void Tween::Complete() {
    if (killed || completed) return;
    auto self = shared_from_this();
    if (loops >= 0) {
        // Goes through the normal step, so skipped rounds are closed and their callbacks run on
        // the way to the end.
        SetTime(TotalDuration());
        return;
    }
    // Without end: finish the current round.
    if (!started) {
        started = true;
        Startup();
        Call(onStart, "Tween.OnStart");
        if (killed) return;
    }
    int loop = duration > 0 ? static_cast<int>(std::floor(std::max(0.0, time - delay) / duration)) : 0;
    // The end of an odd Yoyo round is the starting side, hence progress 0.
    float shaped = (loopType == LoopType::Yoyo && loop % 2 == 1) ? 0.0f : 1.0f;
    Apply(Eased(shaped), loop);
    Call(onUpdate, "Tween.OnUpdate");
    if (killed) return;
    Finish();
}

// The delay counts again on the next round because the clock includes it. A killed tween stays
// dead, as that flag is not reset.
void Tween::Rewind() {
    time = 0;
    completed = false;
    completedLoops = 0;
}

}  // namespace Engine
