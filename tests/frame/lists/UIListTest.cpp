/*
 * Checks how a list turns a vector of type-erased items into cells copied from a prototype. The
 * fixture builds the prototype and the list in one batch; Populate, Refresh and Clear are then
 * called directly, and the resulting cells are read back as pairs of text and index. An item
 * without a value gets no cell, yet the items after it keep their positions, and this decides
 * whether Refresh can keep the cells it has.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/ObjectBatch.h"
#include "engine/scene/Prefab.h"
#include "frame/delivery/lists/UIList.h"
#include "tests/frame/widgets/WidgetScene.h"

using Korvane::Delivery::UIList;
using Korvane::Delivery::UIListCell;

namespace {

// The cell has to ask for the exact type that was put in, a string: any other type, or an empty
// value, makes the cast throw. An index of -1 and a count of 0 mark a cell that was never set up.
class TextCell final : public UIListCell {
public:
    void Init(const std::any& data, int i) override {
        text = std::any_cast<std::string>(data);
        index = i;
        ++inits;
    }
    std::string text;
    int index = -1;
    int inits = 0;
};

// A null entry becomes an empty value, which stands for an absent item. The others are stored as
// strings, not as pointers, to match the cast in the cell.
std::vector<std::any> Items(std::initializer_list<const char*> values) {
    std::vector<std::any> out;
    for (const char* v : values) {
        if (v) out.emplace_back(std::string(v));
        else out.emplace_back();
    }
    return out;
}

struct UIListTest : ::testing::Test {
    WidgetTests::WidgetScene scene;
    UIList* list = nullptr;
    Engine::GameObject* prototype = nullptr;

    void SetUp() override {
        Engine::ObjectBatch batch;
        auto& root = scene.Root("List", Engine::TransformKind::Rect);
        prototype = &Engine::GameObject::Instantiate(
            Engine::MakePrefab("Cell", Engine::TransformKind::Rect,
                               [](Engine::GameObject& cell) { cell.AddComponent<TextCell>(); }),
            &root);
        list = &root.AddComponent<UIList>();
        list->cellPrototype = prototype;
    }

    std::vector<std::pair<std::string, int>> Shown() const {
        std::vector<std::pair<std::string, int>> out;
        for (auto* cell : list->Cells()) {
            auto* c = dynamic_cast<TextCell*>(cell);
            out.emplace_back(c->text, c->index);
        }
        return out;
    }
    using Shown_t = std::vector<std::pair<std::string, int>>;
};

// The prototype is itself a child of the list, so if it were active it would show up as an extra
// row.
TEST_F(UIListTest, TemplateIsHiddenFromTheStartAndEmptyDataMakesNoCell) {
    EXPECT_FALSE(prototype->ActiveSelf());
    list->Populate({});
    EXPECT_TRUE(list->Cells().empty());
    EXPECT_FALSE(prototype->ActiveSelf());
}

TEST_F(UIListTest, AbsentItemsGetNoCellButKeepTheirPosition) {
    list->Populate(Items({"a", nullptr, "b"}));
    EXPECT_EQ(Shown(), (Shown_t{{"a", 0}, {"b", 2}}));
    for (auto* cell : list->Cells()) {
        EXPECT_TRUE(cell->Object().ActiveSelf());
        EXPECT_EQ(cell->Object().Parent(), &list->Object());
        EXPECT_EQ(cell->GetTransform().LocalScale(), Engine::Vector3::One());
    }
}

TEST_F(UIListTest, RefreshReinitialisesInPlaceOrRebuilds) {
    struct Case {
        const char* name;
        std::vector<std::any> first;
        std::vector<std::any> refresh;
        Shown_t expected;
        bool sameCells;
    };
    // Cells stay only if each one still finds a value at its own position. {a, b} refreshed with
    // {x, y, z} keeps both cells and ignores z, while {x, absent, z} over three cells leaves the
    // second with nothing and forces a rebuild.
    const Case cases[] = {
        {"as many items as cells", Items({"a", "b"}), Items({"x", "y"}), {{"x", 0}, {"y", 1}}, true},
        {"an extra item is ignored", Items({"a", "b"}), Items({"x", "y", "z"}), {{"x", 0}, {"y", 1}}, true},
        {"an absent item rebuilds", Items({"a", "b", "c"}), Items({"x", nullptr, "z"}), {{"x", 0}, {"z", 2}}, false},
        {"fewer items than cells rebuilds", Items({"a", "b", "c"}), Items({"x"}), {{"x", 0}}, false},
        {"no items at all rebuilds empty", Items({"a"}), {}, {}, false},
        // After an absent item the second cell stands for position 2, never position 1.
        {"cells keep their item's position", Items({"a", nullptr, "b"}), Items({"x", "y", "z"}), {{"x", 0}, {"z", 2}},
         true},
        {"a cell's item now absent rebuilds", Items({"a", nullptr, "b"}), Items({"x", "y", nullptr}),
         {{"x", 0}, {"y", 1}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        list->Populate(c.first);
        // A copy of the cell pointers, so equality after the refresh means the same cells in the
        // same order.
        auto before = list->Cells();
        list->Refresh(c.refresh);
        EXPECT_EQ(Shown(), c.expected);
        EXPECT_EQ(list->Cells() == before, c.sameCells);
        scene.loop.Frames(1);
    }
}

TEST_F(UIListTest, ClearDestroysTheCells) {
    list->Populate(Items({"a", "b"}));
    auto watch = list->Cells()[0]->Object().Watch();
    list->Clear();
    EXPECT_TRUE(list->Cells().empty());
    // The cell counts as gone at once, whereas the child count is read only after a frame has run.
    EXPECT_FALSE(watch.Alive());
    scene.loop.Frames(1);
    EXPECT_EQ(list->Object().ChildCount(), 1u) << "only the template is left";
}

}  // namespace
