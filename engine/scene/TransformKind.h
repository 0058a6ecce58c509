#pragma once

namespace Engine {

// Which transform an object gets: a plain one (position, scale, z rotation) or a layout rectangle
// (anchors, pivot, size) for objects inside a canvas.
enum class TransformKind { Plain, Rect };

}  // namespace Engine
