/*
 * Works out world values from local ones by walking up the parents on every call; nothing is
 * cached, so the cost grows with depth. World setters convert into the parent's space and go
 * through the local setters, which call Touch only on a real change.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/Affine.h"
#include "engine/scene/GameObject.h"

namespace Engine {
namespace {
Affine WorldOf(const Transform& t) {
    Affine local = Affine::From(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
    Transform* parent = t.Parent();
    // The parent's matrix stands on the left, so a point passes through the local transform first
    // and the root's last.
    return parent ? WorldOf(*parent) * local : local;
}
}  // namespace

void Transform::SetLocalPosition(Vector3 value) {
    if (localPosition == value) return;
    localPosition = value;
    Touch();
}

void Transform::SetLocalScale(Vector3 value) {
    if (localScale == value) return;
    localScale = value;
    Touch();
}

void Transform::SetLocalRotation(float degrees) {
    if (localRotation == degrees) return;
    localRotation = degrees;
    Touch();
}

Affine Transform::WorldMatrix() const { return WorldOf(*this); }

Vector3 Transform::Position() const { return WorldOf(*this).Apply({}); }

void Transform::SetPosition(Vector3 world) {
    Transform* parent = Parent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(world) : world);
}

// A plain sum that is not wrapped: 270 under 180 gives 450.
float Transform::Rotation() const {
    float r = localRotation;
    for (Transform* p = Parent(); p; p = p->Parent()) r += p->localRotation;
    return r;
}

void Transform::SetRotation(float worldDegrees) {
    Transform* parent = Parent();
    // Under a parent at 90, a world rotation of 30 is stored as -60.
    SetLocalRotation(parent ? worldDegrees - parent->Rotation() : worldDegrees);
}

// Multiplies the scales axis by axis and leaves rotations between the levels out of account.
Vector3 Transform::LossyScale() const {
    Vector3 s = localScale;
    for (Transform* p = Parent(); p; p = p->Parent()) s = Vector3::Scale(s, p->localScale);
    return s;
}

Vector3 Transform::TransformPoint(Vector3 local) const { return WorldOf(*this).Apply(local); }

Vector3 Transform::InverseTransformPoint(Vector3 world) const { return WorldOf(*this).Inverse().Apply(world); }

Vector3 Transform::TransformVector(Vector3 local) const { return WorldOf(*this).ApplyVector(local); }

Transform* Transform::Parent() const {
    GameObject* p = Object().Parent();
    return p ? &p->GetTransform() : nullptr;
}

size_t Transform::ChildCount() const { return Object().ChildCount(); }

Transform* Transform::Child(size_t index) const {
    GameObject* c = Object().Child(index);
    return c ? &c->GetTransform() : nullptr;
}

}  // namespace Engine
