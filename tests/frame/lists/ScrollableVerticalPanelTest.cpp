/*
 * Follows a vertical picker from filling it with rows to settling on one of them. Populate turns
 * data into cells and snap points, the end of a drag or a direct jump picks a point, the callback
 * reports the row, and the loop then moves the panel there over time. Scroll positions count from
 * the bottom while rows count from the top, so points and row indices run in opposite order.
 */
#include <gtest/gtest.h>

#include "engine/scene/ObjectBatch.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "frame/delivery/lists/UIScrollableVerticalCell.h"
#include "frame/delivery/lists/UIScrollableVerticalPanel.h"
#include "tests/frame/widgets/WidgetScene.h"

using namespace Korvane::Delivery;

namespace {

TEST(UIScrollableVerticalPanel, RowsSnapToTheNearestPointAndReportTheirIndex) {
    WidgetTests::WidgetScene scene;
    auto& viewport = scene.Root("Panel", Engine::TransformKind::Rect);
    viewport.GetRectTransform()->SetSize({300, 100});
    UIScrollableVerticalPanel* panel;
    {
        Engine::ObjectBatch batch;
        auto& content = viewport.CreateChild("Content");
        content.GetRectTransform()->SetSize({300, 400});
        panel = &viewport.AddComponent<UIScrollableVerticalPanel>();
        panel->SetContent(content.GetRectTransform());
        panel->SetHorizontal(false);
        panel->cellTemplate = &Engine::GameObject::Instantiate(
            Engine::MakePrefab("Row", Engine::TransformKind::Rect,
                               [](Engine::GameObject& row) {
                                   // Both texts are set on the template so that each copied row
                                   // has something for Populate to write into.
                                   auto& cell = row.AddComponent<UIScrollableVerticalCell>();
                                   cell.nameText = &row.CreateChild("Name").AddComponent<Engine::Text>();
                                   cell.valueText = &row.CreateChild("Value").AddComponent<Engine::Text>();
                               }),
            &viewport);
    }
    std::vector<int> reported;
    auto sub = panel->OnCategoryChanged().Subscribe([&](int i) { reported.push_back(i); });
    panel->Populate({{"Ghana", "+233"}, {"Peru", "+51"}, {"Laos", "+856"}});
    ASSERT_EQ(panel->Cells().size(), 3u);
    EXPECT_EQ(panel->Cells()[1]->Object().Name(), "Country 1");
    EXPECT_EQ(panel->Cells()[1]->nameText->GetText(), "Peru");
    EXPECT_EQ(panel->Cells()[1]->valueText->GetText(), "+51");
    // Three rows divide the range into two equal steps; the point at 0 belongs to row 2 and the
    // point at 1 to row 0.
    EXPECT_EQ(panel->SnapPoints(), (std::vector<float>{0, 0.5f, 1}));
    EXPECT_NEAR(panel->VerticalNormalizedPosition(), 1.0f, 1e-4f) << "starts at the top";

    // 0.1 is nearest to the point at 0. The row is reported as the drag ends, before the movement
    // has run.
    panel->SetVerticalNormalizedPosition(0.1f);
    Engine::PointerEventData data;
    panel->OnEndDrag(data);
    EXPECT_EQ(reported, std::vector<int>{2}) << "the bottom point is the last row";
    scene.loop.Step(0.5);
    EXPECT_NEAR(panel->VerticalNormalizedPosition(), 0.0f, 1e-3f);
    EXPECT_FALSE(panel->IsSnapping());

    // A jump reports its row at once too, and only then travels to the middle point, 0.5.
    panel->GoTo(1);
    EXPECT_EQ(reported.back(), 1);
    scene.loop.Step(0.5);
    EXPECT_NEAR(panel->VerticalNormalizedPosition(), 0.5f, 1e-3f);

    panel->Populate({{"Chad", "+235"}});  // replaces the rows
    scene.loop.Frames(1);
    EXPECT_EQ(panel->Cells().size(), 1u);
    sub.Dispose();
}

}  // namespace
