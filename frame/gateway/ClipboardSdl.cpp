#include "frame/gateway/ClipboardSdl.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace Korvane::Gateway {

bool ClipboardSdl::SetText(const std::string& text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        Engine::Log::Warning("[Clipboard] No window system: the text was not copied");
        return false;
    }
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Engine::Log::Warning(std::string("[Clipboard] Copy failed: ") + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace Korvane::Gateway
