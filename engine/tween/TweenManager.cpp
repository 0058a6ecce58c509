/*
 * Holds the tweens of one main loop and advances them once per pump. The constructor puts the new
 * manager in front of the current one and the destructor hands that place back, which is how the
 * static functions find the newest. A tween enters through Add. Once killed or given a parent it
 * is skipped, and it leaves the list at the end of an update or in KillAll.
 */
#include "engine/tween/TweenManager.h"

#include <cstdlib>

#include "engine/core/TaggedLog.h"

namespace Engine {
namespace {

constexpr Engine::TaggedLog ClassLog{"Tween"};

TweenManager* current = nullptr;
Ease defaultEase = Ease::OutQuad;
}  // namespace

TweenManager::TweenManager(MainLoop& l) : loop(l) {
    previous = current;
    current = this;
    pump = loop.AddPump(PumpOrder::Tween, "TweenManager.Update", [this] { Update(); });
}

TweenManager::~TweenManager() {
    // The pump callback captures this, so it goes first.
    pump.Dispose();
    for (auto& t : tweens) t->Die();
    tweens.clear();
    if (current == this) current = previous;
}

TweenManager& TweenManager::Current() {
    if (!current) {
        ClassLog.Error("no tween manager exists");
        std::abort();
    }
    return *current;
}

TweenManager* TweenManager::CurrentOrNull() { return current; }

Ease TweenManager::DefaultEase() { return defaultEase; }

void TweenManager::SetDefaultEase(Ease ease) { defaultEase = ease == Ease::Unset ? Ease::OutQuad : ease; }

void TweenManager::Add(const TweenPtr& tween) {
    if (!tween) return;
    tween->createdFrame = loop.GetTime().FrameCount();
    tweens.push_back(tween);
}

void TweenManager::Update() {
    const Time& time = loop.GetTime();
    const int64_t frame = time.FrameCount();
    // Iterates a snapshot, since a callback that adds a tween could reallocate the list. Such a
    // tween waits for the next frame.
    running.assign(tweens.begin(), tweens.end());
    for (auto& t : running) {
        // The snapshot can hold tweens killed earlier in this same pass, so the flags are tested
        // at each turn.
        if (t->killed || t->parent || t->paused) continue;
        // A tween made during this frame starts counting from the next one.
        double dt = t->createdFrame == frame ? 0.0 : (t->unscaled ? time.UnscaledDeltaTime() : time.DeltaTime());
        t->Advance(dt);
    }
    running.clear();
    // Paused tweens stay in the list.
    std::erase_if(tweens, [](const TweenPtr& t) { return t->killed || t->parent; });
}

void TweenManager::KillAll(bool complete) {
    // The copy keeps the loop valid, and its tweens alive, if a kill changes the list.
    auto list = tweens;
    for (auto& t : list) {
        if (!t->parent) t->Kill(complete);
    }
    std::erase_if(tweens, [](const TweenPtr& t) { return t->killed || t->parent; });
}

int TweenManager::KillTarget(const void* target, bool complete) {
    if (!target) return 0;
    int count = 0;
    auto list = tweens;
    for (auto& t : list) {
        // A tween whose owner has ended is gone, though it waits for the next update to be dropped: its target
        // address may already belong to a new object.
        if (t->killed || t->parent || t->target != target || t->LinkDead()) continue;
        t->Kill(complete);
        ++count;
    }
    // Killed tweens stay listed until the next update, but further calls skip them, so none is
    // counted twice.
    return count;
}

int TweenManager::KillId(std::string_view id, bool complete) {
    int count = 0;
    auto list = tweens;
    for (auto& t : list) {
        if (t->killed || t->parent || t->id != id) continue;
        t->Kill(complete);
        ++count;
    }
    return count;
}

size_t TweenManager::ActiveCount() const {
    size_t n = 0;
    for (auto& t : tweens) {
        if (!t->killed && !t->parent) ++n;
    }
    return n;
}

bool TweenManager::IsTweening(const void* target) const {
    for (auto& t : tweens) {
        if (!t->killed && !t->parent && t->target == target && !t->paused && !t->LinkDead()) return true;
    }
    return false;
}

}  // namespace Engine
