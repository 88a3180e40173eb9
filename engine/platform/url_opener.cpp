/*
 * Passes an address to SDL_OpenURL, mapping its zero success code to true.
 */
#include "engine/platform/url_opener.h"

#include <SDL.h>

namespace engine {

bool UrlOpener::OpenWithSdl(const std::string& url) {
    return SDL_OpenURL(url.c_str()) == 0;
}

}  // namespace engine
