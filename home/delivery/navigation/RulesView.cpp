/*
 * Opens the rules scrolled to the top and leaves for the settings when the back button is tapped.
 */
#include "home/delivery/navigation/RulesView.h"

#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/ScrollRect.h"

namespace Korvane::Delivery::Views {

void RulesView::Start() {
    AnimatedView::Start();
    if (backButton) backTaps = backButton->OnClick().Subscribe([this] { Bn_Back(); });
}

void RulesView::Bn_Back() {
    AnimateOut();
    AnimatedSegue(segueToSettingsView);
}

void RulesView::ViewWillAppear(UIView* sourceView) {
    AnimatedView::ViewWillAppear(sourceView);
    if (scrollRect) scrollRect->SetVerticalNormalizedPosition(1);
}

void RulesView::ViewAppeared() {
    AnimatedView::ViewAppeared();
    // Rebuilt at once, after the view has appeared, rather than left to the next layout pass; null
    // entries are skipped.
    for (Engine::RectTransform* group : viewLayoutGroups) {
        if (group) Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*group);
    }
}

}  // namespace Korvane::Delivery::Views
