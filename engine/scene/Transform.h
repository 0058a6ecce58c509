#pragma once
#include "engine/scene/Affine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"

namespace Engine {

// Placement of an object relative to its parent: position, scale and a rotation about the depth (z) axis in
// degrees, counter-clockwise. World values compose the parents' placements; depth (z) adds up scaled.
class Transform : public Component {
public:
    virtual Vector3 LocalPosition() const { return localPosition; }
    virtual void SetLocalPosition(Vector3 value);
    Vector3 LocalScale() const { return localScale; }
    void SetLocalScale(Vector3 value);
    float LocalRotation() const { return localRotation; }
    void SetLocalRotation(float degrees);

    Vector3 Position() const;
    void SetPosition(Vector3 world);
    float Rotation() const;
    void SetRotation(float worldDegrees);
    // The scale in world space (the product of the scales up the hierarchy).
    Vector3 LossyScale() const;

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    // Directions: rotation and scale only.
    Vector3 TransformVector(Vector3 local) const;
    // The whole placement from local to world space, for code that maps many points at once.
    Affine WorldMatrix() const;

    Transform* Parent() const;
    size_t ChildCount() const;
    Transform* Child(size_t index) const;
    // Changes every time the placement of this transform changes (not its parents').
    uint64_t Version() const { return version; }

protected:
    void Touch() { ++version; }
    Vector3 localPosition{};

private:
    Vector3 localScale{1, 1, 1};
    float localRotation = 0;
    uint64_t version = 1;
};

}  // namespace Engine
