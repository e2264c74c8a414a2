#pragma once

#include "Config/CharacterEmotions.h"
#include "Core/CharacterId.h"

#include <string>

namespace Hearthly::Merge::Config
{

// One phrase of a dialog: the speaker, the side, two lines by term key under "Dialogs/".
struct DialogPhrase
{
    Merge::CharacterId CharacterId = Merge::CharacterId::Sheriff;
    CharacterEmotions Emotion = CharacterEmotions::Idle;
    CharacterPositions Position = CharacterPositions::Left;
    std::string Line1Key;
    std::string Line1;
    std::string Line2Key;
    std::string Line2;
};

} // namespace Hearthly::Merge::Config
