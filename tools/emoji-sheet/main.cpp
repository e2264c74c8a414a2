// hearthly-emoji-sheet CONTENT_DIR OUT_DIR [EMOJI_FONT]
// Renders every emoji the content's sprites use into OUT_DIR/emoji-sheet.png (+ .index), and the
// page's icons (icon-192.png, icon-512.png), with the desktop's SDL_ttf and colour emoji font.
// The browser build ships these instead of the font.
#include "Platform/Sdl/EmojiSheet.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace
{
using Hearthly::Platform::EmojiSheet;

// The page's icon: the game's house on its green, full bleed (the launcher rounds it).
constexpr const char* IconGlyph = "\xF0\x9F\x8F\xA1";

// Takes the glyph out of the finished sheet, scales it and lays it on a plain square. Returns
// false if the glyph is not in the sheet, a surface cannot be made, or scaling or saving fails.
bool WriteIcon(const EmojiSheet& sheet, int size, const std::string& path)
{
    auto glyph = sheet.Copy(IconGlyph);
    EmojiSheet::SurfacePtr icon(SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!glyph || !icon)
    {
        return false;
    }
    SDL_FillRect(icon.get(), nullptr, SDL_MapRGBA(icon->format, 0x9C, 0xCC, 0x65, 0xFF));
    // The glyph takes six tenths of the width, in whole pixels: 115 of 192 and 307 of 512. Its
    // height follows from the glyph's own proportions.
    const int side = size * 6 / 10;
    EmojiSheet::SurfacePtr scaled(SDL_CreateRGBSurfaceWithFormat(0, side, side * glyph->h / glyph->w, 32,
                                                                 SDL_PIXELFORMAT_ARGB8888));
    if (!scaled || SDL_SoftStretchLinear(glyph.get(), nullptr, scaled.get(), nullptr) != 0)
    {
        return false;
    }
    // Blending lets the green show through the clear parts of the glyph; a plain copy would
    // overwrite it there.
    SDL_SetSurfaceBlendMode(scaled.get(), SDL_BLENDMODE_BLEND);
    // Centres the glyph: (192 - 115) / 2 puts its left edge at 38.
    SDL_Rect place{(size - scaled->w) / 2, (size - scaled->h) / 2, scaled->w, scaled->h};
    SDL_BlitSurface(scaled.get(), nullptr, icon.get(), &place);
    return IMG_SavePNG(icon.get(), path.c_str()) == 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::cerr << "usage: hearthly-emoji-sheet CONTENT_DIR OUT_DIR [EMOJI_FONT]\n";
        // Wrong usage ends with 2, a failed run with 1, so a build script can tell them apart.
        return 2;
    }
    const std::filesystem::path content = argv[1];
    const std::filesystem::path out = argv[2];
    const std::string font = argc > 3 ? argv[3] : "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    // The house goes in first, so the sheet holds it for the icons even if no sprite uses it.
    std::vector<std::string> glyphs{IconGlyph};
    try
    {
        std::ifstream in(content / "sprites.json");
        // A missing file does not throw when opened; it fails here, as parsing finds no input, and
        // is reported below like broken JSON.
        const auto sprites = nlohmann::json::parse(in);
        for (const auto& sprite : sprites.at("Sprites"))
        {
            // Sprites without a glyph add nothing to the sheet.
            if (sprite.contains("Glyph"))
            {
                glyphs.push_back(sprite.at("Glyph").get<std::string>());
            }
        }
    }
    catch (const std::exception& e)
    {
        std::cerr << "hearthly-emoji-sheet: cannot read " << (content / "sprites.json").string() << ": " << e.what()
                  << "\n";
        return 1;
    }
    std::error_code error;
    std::filesystem::create_directories(out, error);
    // Zero starts no SDL subsystem, so the tool needs no display.
    if (SDL_Init(0) != 0 || TTF_Init() != 0)
    {
        std::cerr << "hearthly-emoji-sheet: SDL does not start: " << SDL_GetError() << "\n";
        return 1;
    }
    std::vector<std::string> problems;
    const std::string picture = (out / "emoji-sheet.png").string();
    const bool made = EmojiSheet::Make(font, glyphs, picture, problems);
    for (const auto& line : problems)
    {
        std::cerr << "hearthly-emoji-sheet: " << line << "\n";
    }
    std::string loadError;
    // The sheet is read back from the saved picture, so the icons also prove that the written
    // files can be loaded.
    auto sheet = made ? EmojiSheet::Load(picture, loadError) : nullptr;
    const bool icons = sheet && WriteIcon(*sheet, 192, (out / "icon-192.png").string()) &&
                       WriteIcon(*sheet, 512, (out / "icon-512.png").string());
    TTF_Quit();
    SDL_Quit();
    // A reported problem fails the run even when the picture was made. Past this point the sheet
    // is not null, since the icons need it.
    if (!made || !problems.empty() || !icons)
    {
        std::cerr << "hearthly-emoji-sheet: failed " << loadError << "\n";
        return 1;
    }
    std::cout << "Emoji sheet " << picture << ": " << sheet->Count() << " glyphs\n";
    return 0;
}
