#pragma once
#include <functional>
#include <vector>

#include "engine/tween/Tween.h"

namespace Engine {

// Tweens and callbacks on one timeline: Append puts a tween at the current end, Join at the start of the
// previous element, Insert at a given time; AppendInterval adds a pause; callbacks run when the timeline
// reaches their time. Elements that fall due in the same step run in timeline order, equal times in the
// order they were added. A tween put into a sequence is run by the sequence only. A sequence repeats from
// its start (Yoyo and Incremental rounds play as Restart).
class Sequence final : public Tween {
public:
    Sequence() : Tween(0) { SetEase(Ease::Linear); }

    Sequence& Append(const TweenPtr& tween);
    Sequence& Join(const TweenPtr& tween);
    Sequence& Insert(double at, const TweenPtr& tween);
    Sequence& AppendInterval(double seconds);
    Sequence& PrependInterval(double seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& JoinCallback(std::function<void()> fn);
    Sequence& InsertCallback(double at, std::function<void()> fn);

    size_t ElementCount() const { return elements.size(); }

protected:
    void Apply(float eased, int loop) override;

private:
    struct Element {
        TweenPtr tween;
        std::function<void()> callback;
        double at = 0;
        bool done = false;
    };
    void Add(Element element);
    double LengthOf(const Tween& tween) const;

    std::vector<Element> elements;  // ascending time, equal times in insertion order
    double lastStart = 0;
    int currentLoop = 0;
};

}  // namespace Engine
