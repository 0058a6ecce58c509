#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/MainLoop.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace Engine {

// Runs every tween of a main loop at PumpOrder::Tween, in the order they were made. The newest one is
// Current(); Tweens creates through it.
class TweenManager {
public:
    explicit TweenManager(MainLoop& loop);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    static TweenManager& Current();
    static TweenManager* CurrentOrNull();

    // The ease of tweens that set none (OutQuad to begin with).
    static Ease DefaultEase();
    static void SetDefaultEase(Ease ease);

    void Add(const TweenPtr& tween);
    void Update();

    // Every running tween, with or without completing them (the soft reboot kills them all).
    void KillAll(bool complete = false);
    int KillTarget(const void* target, bool complete = false);
    int KillId(std::string_view id, bool complete = false);
    size_t ActiveCount() const;
    bool IsTweening(const void* target) const;

private:
    MainLoop& loop;
    TweenManager* previous = nullptr;
    std::vector<TweenPtr> tweens;
    std::vector<TweenPtr> running;  // scratch for one update, kept to avoid allocating each frame
    Subscription pump;
};

}  // namespace Engine
