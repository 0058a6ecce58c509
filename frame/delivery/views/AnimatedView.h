#pragma once
#include <vector>

#include "engine/core/Subscription.h"
#include "engine/scene/ObjectRef.h"
#include "frame/delivery/views/AnimatedViewElement.h"
#include "frame/delivery/views/IFlickering.h"
#include "frame/delivery/views/UIView.h"
#include "frame/entity/AnimationConfig.h"

namespace Korvane::Delivery::Views {

class UISegue;

// A screen whose parts animate in one after another when it comes in, and out in reverse order before it
// segues away. Coming in animates by itself (at the start of the incoming transition); leaving does not:
// screens call AnimateOut or AnimateOutAndSegue.
class AnimatedView : public UIView {
public:
    // Editor fields.
    std::vector<Engine::ObjectRef<Engine::Component>> tappableButtons;  // enabled once in, disabled going out
    std::vector<Engine::ObjectRef<AnimatedViewElement>> animatedElements;  // in order; entries may be missing
    bool doAnimateIn = true;
    bool doAnimateOut = true;

    void Inject(Engine::Resolver& resolve) override;
    void SetAnimationConfig(const Entity::AnimationConfig* value) { config = value; }
    const Entity::AnimationConfig* GetAnimationConfig() const { return config; }

    void ViewWillAppear(UIView* sourceView) override;
    void ViewAppeared() override;
    virtual void AnimateIn();
    virtual void AnimateOut();

    // Performs the segue once the out-animation is over: the Standard time plus its delay for every entry of
    // animatedElements (missing ones counted), then stops the flickering decorations. The timer dies with the
    // view.
    void AnimatedSegue(UISegue* segue);
    void AnimateOutAndSegue(UISegue* segue);
    // The wait of AnimatedSegue, in seconds.
    double OutAnimationSeconds() const;

    bool AnimatedIn() const { return animatedIn; }
    // The decorations found at Awake that still exist.
    std::vector<IFlickering*> Flickerings() const;

protected:
    // Subclasses call this first.
    void Awake() override;

    const Entity::AnimationConfig* config = nullptr;

private:
    // A decoration found at Awake; it reads as none once its component is destroyed (a decoration may go
    // before the view).
    struct Decoration {
        Engine::ObjectRef<Engine::Component> component;
        IFlickering* flickering = nullptr;
        IFlickering* Get() const { return component ? flickering : nullptr; }
    };

    void SetButtonsEnabled(bool enabled);
    void PlayDecorations(bool play);

    bool animatedIn = false;
    std::vector<Decoration> flickerings;
};

}  // namespace Korvane::Delivery::Views
