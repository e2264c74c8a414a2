/*
 * Holds the music source string and serves it read-only through the IAudiocConfig interface.
 */
#pragma once

#include "Config/IAudiocConfig.h"

namespace Hearthly::Merge::Config
{

class AudioConfig : public IAudiocConfig
{
public:
    std::string _musicSource;

    const std::string& MusicSource() const override { return _musicSource; }
};

} // namespace Hearthly::Merge::Config
