/*
 * Keeps tweens and callbacks in a list sorted by start time and plays them from a single clock.
 * The building methods work out a start time and hand the element to Add, which also extends the
 * duration; intervals only move times. During play, Apply turns the eased progress into a position
 * on the timeline, runs the callbacks that are due and sets the clock of each child tween that is
 * due. Building has to be finished before the first step, since the timeline is fixed once the
 * sequence has started.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CallbackGuard.h"
#include "engine/core/TaggedLog.h"

namespace Engine {

namespace {
constexpr Engine::TaggedLog ClassLog{"Tween"};
}  // namespace

double Sequence::LengthOf(const Tween& t) const {
    // A tween without end plays one round inside a sequence.
    return t.loops < 0 ? t.delay + t.duration : t.TotalDuration();
}

void Sequence::Add(Element element) {
    if (HasStarted()) {
        ClassLog.Warning("a sequence cannot take new elements once it runs");
        return;
    }
    double end = element.at + (element.tween ? LengthOf(*element.tween) : 0);
    if (element.tween) {
        if (element.tween->parent || element.tween.get() == this) {
            ClassLog.Warning("a tween can be in one sequence only");
            return;
        }
        element.tween->parent = this;
    }
    // Join uses this start, while Append uses the duration. After appending 2 s and joining 3 s,
    // both start at 0 and the next Append lands at 3.
    lastStart = element.at;
    auto at = std::upper_bound(elements.begin(), elements.end(), element.at,
                               [](double t, const Element& e) { return t < e.at; });
    elements.insert(at, std::move(element));
    // The duration only grows: an element inserted inside the timeline leaves the end where it is.
    if (end > duration) duration = end;
}

Sequence& Sequence::Append(const TweenPtr& tween) {
    if (tween) Add({tween, nullptr, duration});
    return *this;
}

Sequence& Sequence::Join(const TweenPtr& tween) {
    if (tween) Add({tween, nullptr, lastStart});
    return *this;
}

Sequence& Sequence::Insert(double at, const TweenPtr& tween) {
    if (tween) Add({tween, nullptr, std::max(0.0, at)});
    return *this;
}

Sequence& Sequence::AppendInterval(double seconds) {
    if (seconds > 0 && !HasStarted()) {
        // A Join after the pause starts together with the pause, not after it.
        lastStart = duration;
        duration += seconds;
    }
    return *this;
}

Sequence& Sequence::PrependInterval(double seconds) {
    if (seconds <= 0 || HasStarted()) return *this;
    // Shifting all elements by the same amount keeps the list sorted.
    for (auto& e : elements) e.at += seconds;
    duration += seconds;
    lastStart += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    Add({nullptr, std::move(fn), duration});
    return *this;
}

Sequence& Sequence::JoinCallback(std::function<void()> fn) {
    Add({nullptr, std::move(fn), lastStart});
    return *this;
}

Sequence& Sequence::InsertCallback(double at, std::function<void()> fn) {
    Add({nullptr, std::move(fn), std::max(0.0, at)});
    return *this;
}

void Sequence::Apply(float eased, int loop) {
    // A new round makes every element due again and puts the child clocks back to 0.
    if (loop != currentLoop) {
        currentLoop = loop;
        for (auto& e : elements) {
            e.done = false;
            if (e.tween) e.tween->Rewind();
        }
    }
    double position = static_cast<double>(eased) * duration;
    bool atEnd = eased >= 1.0f;
    auto self = shared_from_this();
    for (size_t i = 0; i < elements.size(); ++i) {
        Element& e = elements[i];
        if (e.done) continue;
        if (position + 1e-9 < e.at && !atEnd) break;  // later elements start later still
        if (e.callback) {
            // Set before the call, so a callback that steps this sequence again in the same round
            // doesn't run twice.
            e.done = true;
            RunGuarded("Sequence.Callback", e.callback);
        } else {
            double length = LengthOf(*e.tween);
            // At the end, each element still open gets its full length, so it reaches its last
            // step however large the jump was. Otherwise a child starting at 2 has its clock at
            // 0.5 when the position is 2.5.
            double local = atEnd ? length : std::min(position - e.at, length);
            bool finished = e.tween->SetTime(local);
            // An endless child doesn't report that it finished, so using up its one-round length
            // closes it as well.
            if (finished || local >= length - 1e-6) e.done = true;
        }
        // A callback or child may have killed this sequence; the elements after it must then stay
        // untouched.
        if (!IsActive()) return;
    }
}

}  // namespace Engine
