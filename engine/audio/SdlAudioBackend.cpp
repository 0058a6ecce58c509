/*
 * Opens an SDL output device and feeds it by queueing blocks of float samples. Open has to succeed
 * before Submit has any effect, and the destructor undoes only the steps of Open that succeeded,
 * closing the device before the subsystem under it.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/core/TaggedLog.h"

namespace Engine {

namespace {

constexpr Engine::TaggedLog ClassLog{"Audio"};

constexpr double leadSeconds = 0.05;
constexpr double maxQueuedSeconds = 0.25;
}  // namespace

SdlAudioBackend::~SdlAudioBackend() {
    if (device) SDL_CloseAudioDevice(device);
    if (subsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::Open(int f, int c) {
    frequency = f;
    channels = c;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        ClassLog.Warning(std::string("No audio subsystem: ") + SDL_GetError());
        return false;
    }
    // Set before the device is tried, so the subsystem is still released when opening the device
    // fails.
    subsystemStarted = true;
    SDL_AudioSpec want{};
    want.freq = frequency;
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(channels);
    want.samples = 1024;
    want.callback = nullptr;  // queued from the main thread
    SDL_AudioSpec have{};
    // With no changes allowed, SDL converts to the hardware itself, so `have` need not be
    // consulted.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        ClassLog.Warning(std::string("No sound device: ") + SDL_GetError());
        return false;
    }
    // At 44100 Hz and 2 channels this is 2205 frames, or 4410 floats, queued while the device is
    // still paused.
    std::vector<float> silence(static_cast<size_t>(leadSeconds * frequency) * channels, 0.f);
    SDL_QueueAudio(device, silence.data(), static_cast<Uint32>(silence.size() * sizeof(float)));
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void SdlAudioBackend::Submit(std::span<const float> interleaved) {
    if (!device || interleaved.empty()) return;
    const auto bytesPerSecond = static_cast<Uint32>(frequency * channels * sizeof(float));
    // At 44100 Hz stereo the limit is 0.25 * 352800 = 88200 bytes; beyond it the whole block is
    // dropped.
    if (SDL_GetQueuedAudioSize(device) > static_cast<Uint32>(maxQueuedSeconds * bytesPerSecond)) return;
    SDL_QueueAudio(device, interleaved.data(), static_cast<Uint32>(interleaved.size_bytes()));
}

}  // namespace Engine
