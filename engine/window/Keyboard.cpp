/*
 * Remembers which keys are held and when each went down, in one table for the whole process.
 * Press() stamps the record with the loop's serial and frame count, and WentDown() compares that
 * stamp with the current loop, so it turns false by itself on the next frame.
 */
#include "engine/window/Keyboard.h"

#include <array>

#include "engine/core/MainLoop.h"

namespace Engine {
namespace {

struct KeyRecord {
    bool held = false;
    uint64_t loopSerial = 0;
    int64_t downFrame = -1;
};

std::array<KeyRecord, static_cast<size_t>(Key::Count)>& Keys() {
    static std::array<KeyRecord, static_cast<size_t>(Key::Count)> keys;
    return keys;
}

// Callers must rule out Key::Count first, as it would index one past the end.
KeyRecord& RecordOf(Key key) { return Keys()[static_cast<size_t>(key)]; }

}  // namespace

bool Keyboard::IsHeld(Key key) { return key != Key::Count && RecordOf(key).held; }

bool Keyboard::WentDown(Key key) {
    if (key == Key::Count) return false;
    auto* loop = MainLoop::CurrentOrNull();
    const KeyRecord& record = RecordOf(key);
    // The serial stops a press from an earlier loop matching when a new loop reaches the same
    // frame number.
    return loop && record.loopSerial == loop->Serial() && record.downFrame == loop->GetTime().FrameCount();
}

void Keyboard::Press(Key key) {
    if (key == Key::Count) return;
    KeyRecord& record = RecordOf(key);
    if (record.held) return;  // a key repeat is not a new press
    record.held = true;
    if (auto* loop = MainLoop::CurrentOrNull()) {
        record.loopSerial = loop->Serial();
        record.downFrame = loop->GetTime().FrameCount();
    }
}

void Keyboard::Release(Key key) {
    if (key != Key::Count) RecordOf(key).held = false;
}

void Keyboard::ReleaseAll() { Keys() = {}; }

}  // namespace Engine
