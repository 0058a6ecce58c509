#pragma once
#include "engine/scene/Component.h"

namespace Engine {

// A component that places or sizes layout rectangles (layout groups, size and aspect fitters). It marks
// itself dirty when what it depends on changes; the LayoutRebuilder rebuilds dirty ones once per frame,
// before drawing, deepest first, or at once when asked.
class LayoutController : public Component {
public:
    ~LayoutController() override;
    void MarkDirty();
    bool IsDirty() const { return dirty; }
    // Places and sizes now.
    virtual void RebuildLayout() = 0;

protected:
    void OnEnable() override { MarkDirty(); }
    void OnDisable() override;
    void OnDestroy() override;
    void OnTransformChildrenChanged() override { MarkDirty(); }
    void OnRectTransformDimensionsChange() override;
    void OnChildRectTransformDimensionsChange() override;
    // While it rebuilds, the changes it makes itself do not mark it again.
    bool rebuilding = false;

private:
    friend class LayoutRebuilder;
    bool dirty = false;
};

}  // namespace Engine
