/*
 * Places text on the system clipboard through SDL, checking first that the video subsystem is
 * running. Each failure logs a warning and returns false, so the caller can react.
 */
#include "frame/gateway/ClipboardSdl.h"

#include <SDL.h>

#include "engine/core/TaggedLog.h"

namespace Korvane::Gateway {

namespace {
constexpr Engine::TaggedLog ClassLog{"Clipboard"};
}  // namespace

bool ClipboardSdl::SetText(const std::string& text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        ClassLog.Warning("No window system: the text was not copied");
        return false;
    }
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        ClassLog.Warning(std::string("Copy failed: ") + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace Korvane::Gateway
