#pragma once

#include "Config/ContentPack.h"

#include <string>
#include <vector>

namespace Hearthly::Platform
{
class IFontGlyphs;
}

namespace Hearthly::Merge::Config
{

// Checks the language tables against the English one: every English key has a text in every
// language (a counted key has every form the language needs), each text has the same
// placeholders ({0}, {N} ...) as its English text, no table holds keys English does not, and,
// when fonts are given, every character of every table has a glyph.
class TextsChecker
{
public:
    TextsChecker() = delete;

    static void Check(const ContentPack& pack, const Platform::IFontGlyphs* fonts, std::vector<std::string>& lines);
};

} // namespace Hearthly::Merge::Config
