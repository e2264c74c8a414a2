/*
 * Hands the text to SDL as a C string, ending at its first null character.
 */
#include "SdlClipboard.h"

#include <SDL.h>

namespace Hearthly::Merge::App
{

void SdlClipboard::SetText(const std::string& text)
{
    SDL_SetClipboardText(text.c_str());
}

} // namespace Hearthly::Merge::App
