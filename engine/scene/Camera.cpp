/*
 * Keeps a process-wide list of awoken cameras and picks out those that draw, in drawing order.
 * Awake enters a camera under the next sequence number, OnDestroy or the destructor takes it out,
 * and AllEnabled filters and sorts into a separate vector.
 */
#include "engine/scene/Camera.h"

#include <algorithm>

#include "engine/scene/Screen.h"

namespace Engine {
namespace {
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> cameras;
    return cameras;
}
uint64_t nextSequence = 1;
}  // namespace

Camera::~Camera() { std::erase(Registry(), this); }

void Camera::Awake() {
    sequence = nextSequence++;
    Registry().push_back(this);
}

void Camera::OnDestroy() { std::erase(Registry(), this); }

Rect Camera::PixelRect() const {
    return {0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

void Camera::AllEnabled(std::vector<Camera*>& out) {
    out.clear();
    for (Camera* c : Registry()) {
        if (c->IsActiveAndEnabled()) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        // Sequence numbers are given in Awake, so cameras of equal depth follow the order of
        // waking.
        return a->depth != b->depth ? a->depth < b->depth : a->sequence < b->sequence;
    });
}

std::vector<Camera*> Camera::AllEnabled() {
    std::vector<Camera*> out;
    AllEnabled(out);
    return out;
}

}  // namespace Engine
