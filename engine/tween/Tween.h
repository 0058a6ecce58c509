#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/Lifetime.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

namespace Engine {

class Sequence;
class TweenManager;

// How a tween repeats: from its start again, back and forth, or from where the previous round ended.
enum class LoopType { Restart, Yoyo, Incremental };

// Something that changes over time on the main loop, in scaled game time unless told otherwise: it waits its
// delay, captures its start when the delay is over, runs its duration (times its loops) through an ease or
// a curve, then completes (OnComplete) and is gone. It starts counting in the frame after the one it was
// made in, so a tween of 0.4 s made at game time T ends exactly at T + 0.4 s. A tween linked to a Lifetime
// dies silently, without callbacks, when that owner goes; kill it with or without completing it.
// Setters return the tween for chaining; they are meant to be called before it runs.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    Tween& SetEase(Ease ease);
    // amplitude for Elastic (with period), overshoot for Back.
    Tween& SetEase(Ease ease, float amplitudeOrOvershoot, float period = 0.3f);
    // A curve over 0..1 used as the ease (its value at the progress).
    Tween& SetEase(const AnimationCurve& curve);
    Tween& SetDelay(double seconds);
    // loops: how many rounds (-1: without end).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The end value counts from the start value (end = start + given value).
    Tween& SetRelative(bool relative = true);
    Tween& SetLink(const Lifetime& owner);
    Tween& SetLink(Lifetime::Watcher owner);
    Tween& SetTarget(const void* target);
    Tween& SetId(std::string id);
    Tween& SetUnscaledTime(bool unscaled = true);

    Tween& OnStart(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnStepComplete(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnKill(std::function<void()> fn);

    // Stops the tween; with complete, it first jumps to its end (values and OnComplete).
    void Kill(bool complete = false);
    // Jumps to the end (of the current round, for a tween without end) and completes.
    void Complete();
    void Pause() { paused = true; }
    void Play() { paused = false; }

    bool IsActive() const { return !killed; }
    bool IsPlaying() const { return !killed && !paused; }
    bool IsComplete() const { return completed; }
    bool HasStarted() const { return started; }
    double Duration() const { return duration; }
    double Delay() const { return delay; }
    int Loops() const { return loops; }
    // Delay plus every round; infinity for a tween without end.
    double TotalDuration() const;
    // Time since the tween began, its delay included.
    double Elapsed() const { return time; }
    int CompletedLoops() const { return completedLoops; }
    const void* Target() const { return target; }
    const std::string& Id() const { return id; }
    bool IsRelative() const { return relative; }
    bool UsesUnscaledTime() const { return unscaled; }

protected:
    explicit Tween(double duration);
    // Captures the start values, once, when the delay is over.
    virtual void Startup() {}
    // Sets the values for the eased progress of round number `loop` (0, 1, ...).
    virtual void Apply(float eased, int loop) = 0;
    float Eased(float progress) const;
    LoopType GetLoopType() const { return loopType; }
    double duration;

private:
    friend class Sequence;
    friend class TweenManager;

    // Puts the tween's clock at t (delay included); returns true once finished or dead.
    bool SetTime(double t);
    bool Advance(double dt) { return SetTime(time + dt); }
    void Finish();
    void Die();
    // A tween inside a sequence plays again from its start when the sequence starts a new round.
    void Rewind();
    bool LinkDead() const { return link.Tied() && !link.Alive(); }

    double delay = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Unset;
    EaseParameters easeParameters;
    std::shared_ptr<const AnimationCurve> curve;
    bool relative = false;
    bool unscaled = false;
    Lifetime::Watcher link;
    const void* target = nullptr;
    std::string id;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    double time = 0;
    int completedLoops = 0;
    bool started = false;
    bool completed = false;
    bool killed = false;
    bool paused = false;
    Sequence* parent = nullptr;
    int64_t createdFrame = -1;
};

using TweenPtr = std::shared_ptr<Tween>;

}  // namespace Engine
