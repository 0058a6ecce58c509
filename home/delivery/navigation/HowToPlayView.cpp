/*
 * Each appearance scrolls to the top, resets the cells and starts a timer for the first
 * UpdateCells; after that, scrolling calls it again.
 */
#include "home/delivery/navigation/HowToPlayView.h"

#include "engine/core/MainLoop.h"
#include "engine/ui/ScrollRect.h"
#include "frame/delivery/lists/UICellAppearing.h"

namespace Korvane::Delivery::Views {

void HowToPlayView::ViewWillAppear(UIView* sourceView) {
    AnimatedView::ViewWillAppear(sourceView);
    if (scrollRect) scrollRect->SetVerticalNormalizedPosition(1);
    for (UICellAppearing* cell : appearingCells) {
        if (cell) cell->Reset();
    }
    // Cancels a timer left from an earlier appearance, which could otherwise update the cells too
    // early.
    firstCells.Dispose();
    firstCells = Engine::MainLoop::Current().GetScheduler().After(
        FirstCellsSeconds, [this] { UpdateCells(); }, Engine::TimeKind::Game, &Life());
}

void HowToPlayView::UpdateCells() {
    // Cells are measured against the camera, so without one they wait for a later call.
    const Engine::Camera* camera = GetCamera();
    if (!camera) return;
    for (UICellAppearing* cell : appearingCells) {
        if (cell && cell->Object().ActiveInHierarchy()) cell->UpdateAppearance(*camera);
    }
}

void HowToPlayView::OnScroll(Engine::Vector2 /*position*/) { UpdateCells(); }

void HowToPlayView::AnimateOut() {
    AnimatedView::AnimateOut();
    for (UICellAppearing* cell : appearingCells) {
        if (cell) cell->AnimateOut();
    }
}

void HowToPlayView::Bn_Back() {
    // The cells start leaving before the segue to the settings begins.
    AnimateOut();
    AnimatedSegue(segueToSettings);
}

}  // namespace Korvane::Delivery::Views
