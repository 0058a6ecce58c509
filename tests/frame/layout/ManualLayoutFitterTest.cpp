/*
 * Checks that the fitter sizes a container around its children and places them along one axis,
 * first vertically when the component wakes and then horizontally after an explicit refresh.
 */
#include <gtest/gtest.h>

#include "engine/scene/ObjectBatch.h"
#include "engine/scene/RectTransform.h"
#include "frame/delivery/layout/ManualLayoutFitter.h"
#include "tests/frame/widgets/WidgetScene.h"

using Korvane::Delivery::ManualLayoutFitter;

namespace {

TEST(ManualLayoutFitter, StacksActiveChildrenFromTheTopAndCountsEveryChildForSpacing) {
    WidgetTests::WidgetScene scene;
    auto& container = scene.Root("Container", Engine::TransformKind::Rect);
    container.GetRectTransform()->SetSize({300, 50});
    std::vector<Engine::RectTransform*> shown;
    for (int i = 0; i < 4; ++i) {
        auto& child = container.CreateChild("Child" + std::to_string(i));
        child.GetRectTransform()->SetSize({200, 100});
        child.GetRectTransform()->SetLocalPosition({7, 0, 3});
        if (i == 2) child.SetActive(false);
        else shown.push_back(child.GetRectTransform());
    }
    ManualLayoutFitter* fitter;
    {
        Engine::ObjectBatch batch;
        fitter = &container.AddComponent<ManualLayoutFitter>();
        fitter->padding = {0, 0, 20, 30};
        fitter->spacing = {0, 10};
    }
    // Padding 20 + 30, three active heights of 100 and four spacings of 10 give 390; the hidden
    // child adds a spacing but no height.
    EXPECT_FLOAT_EQ(container.GetRectTransform()->Height(), 390.0f);
    EXPECT_FLOAT_EQ(container.GetRectTransform()->Width(), 300.0f);
    // The first centre lies 20 + 50 below the top and each next one 100 + 10 further, with no gap
    // left for the hidden child.
    const float centres[] = {-70, -180, -290};
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_FLOAT_EQ(shown[i]->LocalPosition().y, centres[i]) << i;
        EXPECT_FLOAT_EQ(shown[i]->LocalPosition().x, 7.0f);
        EXPECT_FLOAT_EQ(shown[i]->LocalPosition().z, 3.0f);
    }

    fitter->type = ManualLayoutFitter::Fit::Horizontal;
    fitter->padding = {5, 15, 0, 0};
    fitter->spacing = {4, 0};
    fitter->RefreshFull();
    // Again three sizes but four spacings, 636 in all; the height keeps its value from the
    // vertical pass.
    EXPECT_FLOAT_EQ(container.GetRectTransform()->Width(), 5 + 15 + 600 + 4 * 4.0f);
    EXPECT_FLOAT_EQ(container.GetRectTransform()->Height(), 390.0f);
}

}  // namespace
